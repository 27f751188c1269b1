// A glowshow's song and marks from the Glowshow menu, as a user gives them: each change one
// step, the searches in the background, the result dropped when its glowshow went meanwhile.
#include "SongFixture.h"

#include "model/AudacityLabels.h"
#include "model/SongEdits.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>

namespace editor_test {
namespace {

using SongCommandsTest = SongFixture;

// Glowshow 0 has four frames of 100 ms, the first with one entry; glowshow 1 has one empty frame
// and must keep no song throughout.
model::TDocument twoGlowshows()
{
    return documentOf({normalGlowshow(1, {frame(100, {entry(1, 15, 0, 0)}), frame(100, {}), frame(100, {}), frame(100, {})}),
                       normalGlowshow(2, {frame(100, {})})});
}

TEST_F(SongCommandsTest, ChoosingAndRemovingASongAreStepsThatUndoAndSurviveSaveAndOpen)
{
    openHere(twoGlowshows());
    const QString a = clicks(QStringLiteral("a.wav"), 1);
    const QString b = midi(QStringLiteral("b.mid"));
    // Run in order: choose a, choose b, remove, then a cancelled choice, which keeps the song
    // removed.
    const struct {
        const char *command;
        QString file;
        QString expected;
    } cases[] = {{"AChooseSong", a, a}, {"AChooseSong", b, b}, {"ARemoveSong", {}, {}}, {"AChooseSong", {}, {}}};
    std::vector<QString> after;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command + (" " + c.file).toStdString());
        if (QLatin1String(c.command) == QLatin1String("AChooseSong"))
            chooseSong(c.file); // an empty name: the dialog was cancelled
        else
            trigger(action(c.command));
        EXPECT_EQ(QString::fromStdString(songOf(0).Path), c.expected);
        EXPECT_TRUE(songOf(1).Path.empty());
        after.push_back(c.expected);
    }
    EXPECT_EQ(steps(), 3); // the cancelled dialog took none
    EXPECT_TRUE(form().history().isModified());
    // Three undos walk back through b, a and no song, which is where the file was opened, so it is
    // no longer modified.
    for (const QString &expected : {b, a, QString()}) {
        trigger(action("AUndo"));
        EXPECT_EQ(QString::fromStdString(songOf(0).Path), expected);
    }
    EXPECT_FALSE(form().history().isModified());
    // Two redos restore the choice of a and then b; the removal stays undone.
    trigger(action("ARedo"));
    trigger(action("ARedo"));
    EXPECT_EQ(QString::fromStdString(songOf(0).Path), b);

    // Saving and opening again must keep b as glowshow 0's song and start with an unmodified
    // history.
    trigger(action("ASave"));
    openThroughDialog(path(QStringLiteral("show.pat")));
    EXPECT_FALSE(form().history().isModified());
    EXPECT_EQ(QString::fromStdString(songOf(0).Path), b);
    EXPECT_TRUE(songOf(1).Path.empty());
    EXPECT_TRUE(unexpectedModals.empty());
}

TEST_F(SongCommandsTest, AMidiSongGivesItsOwnBeatsAndBarsAsOneStep)
{
    openHere(twoGlowshows());
    // The tune's tempo of 500000 µs a quarter is 120 beats a minute, so beats fall every 500 ms;
    // four beats a bar make bars every 2000 ms.
    chooseSong(midi(QStringLiteral("tune.mid")));
    const int before = steps();
    trigger(action("ADetectBeats"));
    // The search runs in the background, so this keeps the event loop running for up to 10 s until
    // both tracks arrive.
    QTRY_COMPARE_WITH_TIMEOUT(int(songOf(0).Marks.size()), 2, 10000);
    // Beats and bars come in together as a single step.
    EXPECT_EQ(steps(), before + 1);
    const model::MarkTrack &beats = songOf(0).Marks[0];
    const model::MarkTrack &bars = songOf(0).Marks[1];
    EXPECT_EQ(beats.Name, "Beats");
    EXPECT_EQ(bars.Name, "Bars");
    ASSERT_GE(beats.TimesMs.size(), 8u);
    EXPECT_EQ(std::vector<std::int32_t>(beats.TimesMs.begin(), beats.TimesMs.begin() + 8),
              (std::vector<std::int32_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 3500}));
    ASSERT_GE(bars.TimesMs.size(), 2u);
    EXPECT_EQ(bars.TimesMs[0], 0);
    EXPECT_EQ(bars.TimesMs[1], 2000);
    EXPECT_FALSE(widget<QProgressBar>("AnalysisProgress")->isVisible());
    // One undo removes both tracks.
    trigger(action("AUndo"));
    EXPECT_TRUE(songOf(0).Marks.empty());
    EXPECT_TRUE(unexpectedModals.empty());
}

TEST_F(SongCommandsTest, AFoundResultIsOneStepUnlessItsGlowshowOrSongChangedMeanwhile)
{
    const QString song = clicks(QStringLiteral("clicks.wav"), 3);
    // In each case glowshow 0 has the song before the search starts; only when nothing changed
    // meanwhile are the onsets applied.
    const struct {
        const char *meanwhile;
        bool applied;
    } cases[] = {{"nothing", true}, {"song removed", false}, {"glowshow deleted", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.meanwhile);
        openHere(twoGlowshows());
        chooseSong(song);
        const int before = steps();
        trigger(action("ADetectOnsets"));
        EXPECT_TRUE(widget<QProgressBar>("AnalysisProgress")->isVisible());
        EXPECT_FALSE(action("ADetectBeats")->isEnabled()); // one search at a time
        // Done before the event loop runs again: the result cannot have arrived yet.
        if (QLatin1String(c.meanwhile) == QLatin1String("song removed"))
            trigger(action("ARemoveSong"));
        else if (QLatin1String(c.meanwhile) == QLatin1String("glowshow deleted"))
            form().document().push(model::removeGlowshow(0), QStringLiteral("Delete"));
        // Taken after the change made meanwhile, so its own step is counted; the result adds one
        // more only when applied. The deletion leaves the former glowshow 1, which has no song, at
        // index 0.
        const int expectedSteps = steps() + (c.applied ? 1 : 0);
        QTRY_VERIFY_WITH_TIMEOUT(!widget<QProgressBar>("AnalysisProgress")->isVisible(), 30000);
        EXPECT_EQ(steps(), expectedSteps);
        // After a deletion this is the former glowshow 1, so no Onsets track can be there.
        const model::SongLink &link = songOf(0);
        EXPECT_EQ(model::markTrackNamed(link, "Onsets") >= 0, c.applied);
        // Three seconds of clicks every 500 ms give six; at least four must be found.
        if (c.applied) {
            const model::MarkTrack &onsets = link.Marks[std::size_t(model::markTrackNamed(link, "Onsets"))];
            EXPECT_GE(onsets.TimesMs.size(), 4u); // a click every 500 ms
            // before was taken after the song was chosen, so one undo removes the onsets and keeps
            // the song.
            trigger(action("AUndo"));
            EXPECT_EQ(steps(), before);
            EXPECT_TRUE(songOf(0).Marks.empty());
        } else {
            EXPECT_EQ(status(), form().uiText("MarksGlowshowGone"));
        }
        // The onsets command is enabled exactly when glowshow 0 now has a song.
        EXPECT_TRUE(action("ADetectOnsets")->isEnabled() == !songOf(0).Path.empty());
    }
    EXPECT_TRUE(unexpectedModals.empty());
}

TEST_F(SongCommandsTest, ACancelledSearchLeavesTheDocumentAsItWas)
{
    openHere(twoGlowshows());
    // Twenty seconds, so the search is still running when Cancel is clicked.
    chooseSong(clicks(QStringLiteral("long.wav"), 20));
    const model::TDocument before = form().content();
    const int stepsBefore = steps();
    trigger(action("ADetectBeats"));
    auto *cancel = widget<QPushButton>("ACancelAnalysis");
    ASSERT_TRUE(cancel->isVisible());
    EXPECT_FALSE(cancel->accessibleName().isEmpty());
    click(cancel);
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_EQ(status(), form().uiText("MarksCancelled"));
    // Gives a late result time to come in; the song and its marks must still equal the copy taken
    // before.
    QTest::qWait(300);
    EXPECT_TRUE(form().content().Glowshows[0].Song == before.Glowshows[0].Song);
    EXPECT_EQ(steps(), stepsBefore);
    EXPECT_TRUE(action("ADetectBeats")->isEnabled());
}

TEST_F(SongCommandsTest, LabelFilesComeInAsOneTrackAndGoOutAsTheyCame)
{
    // In the first file a comma is read as a decimal point, so 1,25 s is 1250 ms. In the second
    // the backslash line adds no mark, 0.001 s is 1 ms and sorts before the region, whose start
    // gives 2000, and the empty label is kept. The third has only two fields and is refused with a
    // message naming the file.
    const struct {
        const char *text;
        std::vector<std::int32_t> times; // empty: refused
        std::vector<std::string> labels;
    } cases[] = {
        {"0.5\t0.5\tone\n1,25\t1.25\ttwo\n", {500, 1250}, {"one", "two"}},
        {"2\t3\tregion\n\\ 100\t200\n0.001\t0.001\t\n", {1, 2000}, {"", "region"}},
        {"0.5\tzero\n", {}, {}},
    };
    openHere(twoGlowshows());
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString name = QStringLiteral("labels%1.txt").arg(++n);
        const QString file = writeBytes(name, c.text);
        const int before = steps();
        if (c.times.empty())
            acceptNextMessageBox();
        // Queues the name the next open dialog answers with.
        dialogs.importNames << file;
        trigger(action("AImportLabels"));
        if (c.times.empty()) {
            EXPECT_EQ(steps(), before);
            ASSERT_FALSE(modalsSeen.empty());
            EXPECT_TRUE(modalsSeen.back().text.contains(name)) << modalsSeen.back().text.toStdString();
            continue;
        }
        EXPECT_EQ(steps(), before + 1);
        const int track = model::markTrackNamed(songOf(0), name.toStdString());
        ASSERT_GE(track, 0);
        const model::MarkTrack imported = songOf(0).Marks[std::size_t(track)];
        EXPECT_EQ(imported.TimesMs, c.times);
        EXPECT_EQ(imported.Labels, c.labels);

        // Export writes the first track (there are no beats): keep only this one.
        while (songOf(0).Marks.size() > 1)
            form().document().push(*model::removeMarkTrack(form().content(), 0, 0), QStringLiteral("Remove"));
        // Only one track is left by now, and the export below must carry this file's marks, so the
        // imported track is the one kept.
        dialogs.exportNames << path(QStringLiteral("out.txt"));
        trigger(action("AExportLabels"));
        const QByteArray written = fileBytes(path(QStringLiteral("out.txt")));
        // Parses the exported bytes as a label file; the times and labels must match the ones
        // imported.
        const model::MarkTrack back = model::readAudacityLabels(written.toStdString(), "out.txt", "out");
        EXPECT_EQ(back.TimesMs, c.times);
        EXPECT_EQ(back.Labels, c.labels);
        EXPECT_TRUE(status().contains(QStringLiteral("out.txt")));
    }
    EXPECT_TRUE(unexpectedModals.empty());
}

TEST_F(SongCommandsTest, FramesOnMarksPutsTheRangeOnTheChosenMarksOrSaysWhyNot)
{
    // Seven beats 300 ms apart over four selected frames: every 1 gives 300 ms a frame, every 2
    // gives 600, and two new frames make six of 300. With an offset of 100 the 200 ms lead-in
    // matches 300 less the offset; an offset of 9000 lies past the last beat at 1800, so the
    // dialog reports TimingNoMark and the frames keep their 100 ms.
    const struct {
        int offsetMs;
        int every;
        int newFrames;
        std::vector<int> durations; // empty: refused with the problem's text
        const char *problem;
    } cases[] = {
        {0, 1, 0, {300, 300, 300, 300}, ""},
        {0, 2, 0, {600, 600, 600, 600}, ""},
        {0, 1, 2, {300, 300, 300, 300, 300, 300}, ""},
        // The first mark after the start: an empty frame leads in.
        {100, 1, 0, {200, 300, 300, 300, 300}, ""},
        {9000, 1, 0, {}, "TimingNoMark"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offsetMs << " every " << c.every << " new " << c.newFrames);
        openHere(twoGlowshows());
        // Seven beats 300 ms apart, each with an empty label.
        model::MarkTrack beats{"Beats", {0, 300, 600, 900, 1200, 1500, 1800}, std::vector<std::string>(7), ""};
        form().document().push(*model::setSong(form().content(), 0, "song.wav", c.offsetMs), QStringLiteral("Song"));
        // putMarkTrack yields a variant of edits; visit pushes whichever one it holds as a single
        // step.
        std::visit([&](auto edit) { form().document().push(edit, QStringLiteral("Marks")); },
                   *model::putMarkTrack(form().content(), 0, beats));
        // Cell 0,0 and three shift-right presses select frames 0 to 3, all four of glowshow 0.
        clickCell(0, 0);
        QTest::keyClick(editGrid(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(editGrid(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(editGrid(), Qt::Key_Right, Qt::ShiftModifier);
        processEvents();
        ASSERT_TRUE(action("AFramesOnMarks")->isEnabled());
        const int before = steps();
        QString shownProblem;
        // Runs when the dialog opens: checks that Beats is preselected, sets the choices and
        // presses OK; a refusal leaves the dialog open with its problem shown, so it is rejected
        // here to let the trigger return.
        answerNextModal([&](QWidget *w) {
            EXPECT_EQ(w->findChild<QComboBox *>(QStringLiteral("MarksTrack"))->currentText(), QStringLiteral("Beats"));
            w->findChild<QSpinBox *>(QStringLiteral("MarksEvery"))->setValue(c.every);
            w->findChild<QSpinBox *>(QStringLiteral("MarksNewFrames"))->setValue(c.newFrames);
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("MarksOk")), Qt::LeftButton);
            shownProblem = w->findChild<QLabel *>(QStringLiteral("MarksProblem"))->text();
            if (w->isVisible())
                static_cast<QDialog *>(w)->reject();
        });
        trigger(action("AFramesOnMarks"));
        std::vector<int> durations;
        for (const model::TFrame &f : form().content().Glowshows[0].Frames)
            durations.push_back(f.Duration);
        if (c.durations.empty()) {
            EXPECT_EQ(steps(), before);
            EXPECT_EQ(shownProblem, form().uiText(c.problem));
            EXPECT_EQ(durations, (std::vector<int>{100, 100, 100, 100}));
        } else {
            EXPECT_EQ(steps(), before + 1);
            EXPECT_EQ(durations, c.durations);
        }
    }
    EXPECT_TRUE(unexpectedModals.empty());
}

} // namespace
} // namespace editor_test
