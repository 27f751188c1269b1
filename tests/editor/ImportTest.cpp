/*
 * Tests importing glowshows from other pattern files and animations from GIF files, both from the
 * editor window and from the command line, along with the dialog that picks which glowshows to
 * import. filledGif builds animations in memory with the export encoder, and readBack decodes a
 * written pattern file for comparison. Command-line tests check the exit code, stdout and stderr,
 * and which files were written. Window tests queue file names in the fixture's dialogs lists
 * before triggering an action, then check the document, the undo history and any message boxes.
 */
#include "EditorFixture.h"

#include "CommandRun.h"

#include "editor/dialogs/ImportGlowshowsDialog.h"
#include "export/AnimationWriters.h"
#include "model/GlowFile.h"
#include "settings/EditorTexts.h"
#include "settings/LanguageFile.h"

#include <QAction>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using editor_test::EditorFixture;

namespace {

class ImportTest : public EditorFixture {
protected:
    // Gives a full path in the fixture's folder as a std::string, for command-line arguments and
    // message searches.
    std::string p(const char *name) const { return path(QString::fromLatin1(name)).toStdString(); }
    model::TDocument readBack(const char *name) const
    {
        // A fresh document each time, so nothing from an earlier read leaks into the comparison.
        model::TDocument doc;
        const QByteArray bytes = fileBytes(path(QString::fromLatin1(name)));
        model::DecodeGlowFile(doc, reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                              std::size_t(bytes.size()));
        return doc;
    }
};

// Pictures of the given sizes and fill colours, 100 ms each, as a GIF.
QByteArray filledGif(QSize size, const std::vector<QRgb> &colours)
{
    exporting::Animation animation;
    animation.size = size;
    for (const QRgb colour : colours) {
        // One picture per colour, each filling the whole canvas and lasting 100 ms, so the number
        // of frames equals the number of colours.
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        animation.frames.push_back({QRect(QPoint(), size), picture, 100});
    }
    return exporting::encodeGif(animation);
}

// The window tells in its status bar what an import made and where an export went.
TEST_F(ImportTest, StatusBarTellsTheImportedIdsAndTheExportedFile)
{
    // Only Id 1 is in use, so an imported animation takes Id 2.
    startWith(editor_test::documentOf({editor_test::normalGlowshow(1, {editor_test::frame(100, {})})}));
    const auto status = [this] { return widget<QStatusBar>("StatusBar")->currentMessage(); };

    // The queued name answers the import's file dialog. The status bar then shows the new Id as
    // two hex digits.
    dialogs.importNames << writeBytes("blue.gif", filledGif({4, 4}, {qRgb(0, 0, 255)}));
    trigger(action("AImportAnimation"));
    EXPECT_EQ(status(), QStringLiteral("Imported as Ids 02."));

    // A glowshow must be selected for the storyboard export to have something to write.
    widget<QListWidget>("ListBox1")->setCurrentRow(0);
    dialogs.exportNames = {path("show.png")};
    trigger(action("AExportStoryboard"));
    // The message ends with the chosen path in native separators and a full stop, and starts with
    // the exported glowshow's label.
    EXPECT_TRUE(status().endsWith(QDir::toNativeSeparators(path("show.png")) + QLatin1Char('.'))) << status().toStdString();
    EXPECT_TRUE(status().startsWith(QStringLiteral("(01) "))) << status().toStdString();
}

} // namespace

TEST_F(ImportTest, CommandLineWritesTheGlowshowAloneOrAppended)
{
    // Ids 1 and 2 are taken in the base file, which --into appends to.
    const model::TDocument base =
        editor_test::documentOf({editor_test::normalGlowshow(1, {}), editor_test::normalGlowshow(2, {})});
    writePat("base.pat", base);
    // Two frames, red then blue, so the import yields two frames.
    writeBytes("red.gif", filledGif({4, 4}, {qRgb(255, 0, 0), qRgb(0, 0, 255)}));
    const std::string profile = "Motorola (All Models)"; // six full-colour elements

    // Without --into, the output holds only the new glowshow, with Id 1. Each frame gets one entry
    // per profile element: six here.
    const editor_test::CommandRun alone =
        editor_test::runCommand({"--import-animation", p("red.gif"), p("alone.pat"), "--profile", profile});
    ASSERT_EQ(alone.code, 0) << alone.err;
    const model::TDocument one = readBack("alone.pat");
    ASSERT_EQ(one.Glowshows.size(), 1u);
    EXPECT_EQ(one.Glowshows[0].Id, 1);
    ASSERT_EQ(one.Glowshows[0].Frames.size(), 2u);
    EXPECT_EQ(one.Glowshows[0].Frames[0].Entries.size(), 6u);
    // Element 1 in the red frame: the GIF's red of 255 is stored as level 15, with green and blue
    // at 0.
    EXPECT_EQ(one.Glowshows[0].Frames[0].Entries[0], (model::TFrameEntry{1, 15, 0, 0}));
    EXPECT_EQ(one.Glowshows[0].Frames[1].Duration, 100);

    // Appending to base.pat, where Ids 1 and 2 are taken, gives the new glowshow Id 3. The
    // reassignment is reported on stdout.
    const editor_test::CommandRun into = editor_test::runCommand(
        {"--import-animation", p("red.gif"), p("into.pat"), "--into", p("base.pat"), "--profile", profile});
    ASSERT_EQ(into.code, 0) << into.err;
    EXPECT_EQ(into.out, "Id 01 is in use: the new glowshow has Id 03\n");
    const model::TDocument appended = readBack("into.pat");
    ASSERT_EQ(appended.Glowshows.size(), 3u);
    // The base's glowshows come first and unchanged. The new one is identical to the stand-alone
    // import except for its Id.
    EXPECT_EQ(appended.Glowshows[0], readBack("base.pat").Glowshows[0]);
    model::TGlowshow expected = one.Glowshows[0];
    expected.Id = 3;
    EXPECT_EQ(appended.Glowshows[2], expected);
}

TEST_F(ImportTest, CommandLineErrorsNameTheFileExitOneAndWriteNothing)
{
    // i % 16 and i / 16 each step through 16 levels of 17, so every frame differs. For example, i
    // = 17 gives red 17 and green 17.
    std::vector<QRgb> many; // 256 different frames: red and green levels in turn
    for (int i = 0; i < 256; ++i)
        many.push_back(qRgb((i % 16) * 17, (i / 16) * 17, 0));
    const std::string tooMany = writeBytes("many.gif", filledGif({2, 2}, many)).toStdString();
    const std::string ok = writeBytes("ok.gif", filledGif({2, 2}, {qRgb(1, 2, 3)})).toStdString();
    const std::string picture = writeBytes("still.png", QByteArray::fromHex("89504e470d0a1a0a")).toStdString();
    const std::string notPat = writeBytes("gimp.pat", QByteArray::fromHex("0102000000")).toStdString();
    // The first 30 bytes of a valid two-frame GIF, so the file starts right but ends early.
    const std::string truncated =
        writeBytes("cut.gif", filledGif({8, 8}, {qRgb(9, 9, 9), qRgb(200, 1, 1)}).left(30)).toStdString();
    // Each case lists the arguments after --import-animation, the text its error must name, and
    // the words the error must contain.
    const struct {
        std::vector<std::string> args;
        std::string file; // named in the message
        const char *error;
    } cases[] = {
        {{p("absent.gif"), p("out.pat")}, p("absent.gif"), "File not found"},
        {{p(""), p("out.pat")}, p(""), "File access denied"},
        {{picture, p("out.pat")}, picture, "not a GIF or WebP animation"},
        {{notPat, p("out.pat")}, notPat, "not a GIF or WebP animation"},
        {{truncated, p("out.pat")}, truncated, "damaged"},
        {{tooMany, p("out.pat")}, tooMany, "more than 255 different frames"},
        {{ok, p("out.pat"), "--profile", "Nokia"}, "Nokia", "no profile"},
        {{ok, p("out.pat"), "--into", p("absent.pat")}, p("absent.pat"), "File not found"},
        {{ok, p("out.pat"), "--into", notPat}, notPat, "not a glowshow file"},
        {{ok, p("nofolder/out.pat")}, p("nofolder/out.pat"), "Invalid filename"},
        {{ok}, "--import-animation", "usage"},
    };
    // After each case, no out* file may exist. Any that does is removed, so a later case is not
    // blamed for it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "--import-animation");
        const editor_test::CommandRun r = editor_test::runCommand(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.file), std::string::npos) << r.err;
        // path({}) is the fixture's folder itself, which is also the input of the access-denied
        // case.
        const QStringList written = QDir(path({})).entryList({"out*"});
        EXPECT_TRUE(written.isEmpty());
        for (const QString &name : written)
            QFile::remove(path(name));
    }
}

TEST_F(ImportTest, DialogSaysWhichIdsChangeAndOffersOkOnlyForWhatFits)
{
    // The target holds Ids 1 and 2, so importing 1 clashes directly, and 3 clashes once 1 has been
    // moved to 3.
    const model::TDocument target =
        editor_test::documentOf({editor_test::normalGlowshow(1, {}), editor_test::normalGlowshow(2, {})});
    const std::vector<model::TGlowshow> other = {editor_test::normalGlowshow(1, {}), editor_test::normalGlowshow(3, {}),
                                                 editor_test::rhythmGlowshow(7, 1, {})};
    const auto label = [](const model::TGlowshow &g) {
        // The label is the Id as two hex digits, plus R for a rhythm glowshow.
        return QStringLiteral("(%1)%2").arg(g.Id, 2, 16, QLatin1Char('0')).arg(g.Kind == model::KindRhythm ? "R" : "");
    };
    const auto text = [](std::string_view key) {
        // Only ImportNewId gets a real format, so a renumbered line reads "old > new". Every other
        // key is shown as itself.
        return key == "ImportNewId" ? QStringLiteral("%1 > %2")
                                    : QString::fromLatin1(key.data(), qsizetype(key.size()));
    };
    editor::ImportGlowshowsDialog dialog(target, other, label, text);
    auto *list = dialog.findChild<QListWidget *>("ImportGlowshowsList");
    auto *ok = dialog.findChild<QDialogButtonBox *>("ImportGlowshowsButtons")->button(QDialogButtonBox::Ok);
    const auto shown = [list] {
        QStringList lines;
        for (int row = 0; row < list->count(); ++row)
            lines << list->item(row)->text() + (list->item(row)->checkState() == Qt::Checked ? "" : " -");
        return lines;
    };
    const auto ids = [&dialog] {
        std::vector<int> result;
        for (const model::TGlowshow &g : dialog.chosen())
            result.push_back(g.Id);
        return result;
    };

    // 1 becomes 3, the first Id free in the target. That pushes 3 on to 4. Rhythm 7 clashes with
    // nothing and keeps its Id.
    EXPECT_EQ(shown(), QStringList({"(01) > (03)", "(03) > (04)", "(07)R"}));
    EXPECT_EQ(ids(), std::vector<int>({3, 4, 7}));
    EXPECT_TRUE(ok->isEnabled());

    // With 1 left out, 3 no longer clashes, so its line loses the arrow. chosen() returns only
    // ticked glowshows, with their final Ids.
    list->item(0)->setCheckState(Qt::Unchecked); // (03) keeps its Id now
    EXPECT_EQ(shown(), QStringList({"(01) -", "(03)", "(07)R"}));
    EXPECT_EQ(ids(), std::vector<int>({3, 7}));

    for (int row = 1; row < 3; ++row)
        list->item(row)->setCheckState(Qt::Unchecked);
    // Nothing ticked means nothing to import, so OK is disabled.
    EXPECT_FALSE(ok->isEnabled());

    // 254 glowshows plus three imports would make 257, and the dialog refuses that with a note.
    // Unticking two leaves 255, which the test expects to fit.
    std::vector<model::TGlowshow> many(254, editor_test::normalGlowshow(9, {}));
    const model::TDocument nearlyFull = editor_test::documentOf(many);
    editor::ImportGlowshowsDialog tooMany(nearlyFull, other, label, text);
    EXPECT_FALSE(
        tooMany.findChild<QDialogButtonBox *>("ImportGlowshowsButtons")->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_FALSE(tooMany.findChild<QLabel *>("ImportGlowshowsNote")->text().isEmpty());
    tooMany.findChild<QListWidget *>("ImportGlowshowsList")->item(0)->setCheckState(Qt::Unchecked);
    tooMany.findChild<QListWidget *>("ImportGlowshowsList")->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(
        tooMany.findChild<QDialogButtonBox *>("ImportGlowshowsButtons")->button(QDialogButtonBox::Ok)->isEnabled());
}

// The lines are whole however long the labels and their new Ids; Select all and Select none
// tick or clear every line, and OK follows.
TEST_F(ImportTest, DialogShowsWholeLinesAndSelectsAllOrNone)
{
    const model::TDocument target =
        editor_test::documentOf({editor_test::normalGlowshow(1, {}), editor_test::normalGlowshow(2, {})});
    std::vector<model::TGlowshow> other;
    for (std::uint8_t id = 1; id <= 20; ++id)
        other.push_back(editor_test::normalGlowshow(id, {}));
    const auto label = [](const model::TGlowshow &g) {
        // Long labels, to show the list widens or wraps rather than cutting lines off.
        return QStringLiteral("(%1) A glowshow with a long name that a narrow dialog cuts")
            .arg(g.Id, 2, 16, QLatin1Char('0'));
    };
    // The built-in English texts, from empty language texts, so the real "in use" wording is
    // measured.
    const auto english = [](std::string_view key) { return editor::editorText(settings::LanguageTexts{}, key); };
    editor::ImportGlowshowsDialog dialog(target, other, label, english);
    // The dialog is shown and events are processed, so the list has its real laid-out widths
    // before measuring.
    dialog.show();
    processEvents();
    auto *list = dialog.findChild<QListWidget *>("ImportGlowshowsList");
    auto *ok = dialog.findChild<QDialogButtonBox *>("ImportGlowshowsButtons")->button(QDialogButtonBox::Ok);
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "no line runs past the list";
    for (int row = 0; row < list->count(); ++row)
        EXPECT_GE(list->viewport()->width(), list->sizeHintForIndex(list->model()->index(row, 0)).width())
            << list->item(row)->text().toStdString();
    EXPECT_TRUE(list->item(0)->text().contains(QStringLiteral("(in use: becomes"))) << "the longest kind of line";

    const struct {
        const char *button;
        int ticked;
        bool ok;
    } cases[] = {{"ImportSelectNone", 0, false}, {"ImportSelectAll", 20, true}, {"ImportSelectNone", 0, false}};
    for (const auto &c : cases) {
        QTest::mouseClick(dialog.findChild<QPushButton *>(QString::fromLatin1(c.button)), Qt::LeftButton);
        int ticked = 0;
        for (int row = 0; row < list->count(); ++row)
            ticked += list->item(row)->checkState() == Qt::Checked;
        EXPECT_EQ(ticked, c.ticked) << c.button;
        EXPECT_EQ(ok->isEnabled(), c.ok) << c.button;
        EXPECT_EQ(int(dialog.chosen().size()), c.ticked) << c.button;
    }
}

// Export and both imports start in the document's folder, and each kind then where its last
// file was chosen, while that folder exists.
TEST_F(ImportTest, FileDialogsStartInTheDocumentsFolderAndRememberTheLastOfEachKind)
{
    // Three folders: the document's, the export and import target, and one deleted partway
    // through.
    QDir(dir.path()).mkpath("docs");
    QDir(dir.path()).mkpath("out");
    QDir(dir.path()).mkpath("gone");
    const QString docs = path("docs"), out = path("out"), gone = path("gone");
    const QString gif = writeBytes("out/blue.gif", filledGif({4, 4}, {qRgb(0, 0, 255)}));
    const QString pat = writePat("out/other.pat", editor_test::documentOf({editor_test::normalGlowshow(7, {})}));
    // The document lives in docs, so docs is the document's folder that every kind starts from.
    startWith(editor_test::documentOf({editor_test::normalGlowshow(1, {editor_test::frame(100, {})})}),
              "docs/show.pat");
    widget<QListWidget>("ListBox1")->setCurrentRow(0);
    const struct {
        const char *action;
        QString chosen; // empty: cancelled
        // The folder that the file dialog is expected to open in.
        QString started;
    } steps[] = {
        {"AExportStoryboard", out + "/show.png", docs}, // nothing remembered yet
        {"AExportStoryboard", QString(), out},          // the last export's folder
        {"AImportAnimation", gif, docs},                // another kind: still the document's
        {"AImportGlowshows", QString(), docs},
        {"AImportAnimation", QString(), out},
        {"AExportStoryboard", gone + "/show.png", out}, // chosen, then the folder goes
        {"AExportStoryboard", QString(), docs},         // a folder that is gone is not offered
        {"AImportGlowshows", pat, docs},
        {"AImportGlowshows", QString(), out},
    };
    for (const auto &s : steps) {
        const std::string what = std::string(s.action) + " " + s.chosen.toStdString();
        if (std::string(s.action) == "AImportGlowshows") {
            // A glowshow import with a file chosen opens the import dialog modally, and it is
            // accepted. A cancelled one opens no dialog, so no answer is queued.
            dialogs.openNames << s.chosen;
            if (!s.chosen.isEmpty())
                answerNextModal([](QWidget *w) { qobject_cast<QDialog *>(w)->accept(); });
        } else if (std::string(s.action) == "AImportAnimation") {
            dialogs.importNames << s.chosen;
        } else {
            dialogs.exportNames << s.chosen;
        }
        // Cleared before each trigger, so exactly one recorded folder belongs to this step's
        // dialog.
        dialogs.folders.clear();
        trigger(action(s.action));
        ASSERT_EQ(dialogs.folders.size(), 1) << what;
        EXPECT_EQ(QDir(dialogs.folders[0]), QDir(s.started))
            << what << " started in " << dialogs.folders[0].toStdString();
        // The folder is deleted after being chosen, so the next export must fall back to the
        // document's folder.
        if (s.chosen.startsWith(gone))
            QDir(gone).removeRecursively();
    }
    // Every modal that appeared had an answer queued for it.
    EXPECT_TRUE(unexpectedModals.empty());
}

TEST_F(ImportTest, WindowAppendsAsOneUndoableStepAndChangesNothingOnAnError)
{
    // Whole documents are compared as encoded bytes, so any change anywhere fails the check.
    const auto bytesOf = [](model::TDocument doc) { return model::EncodeGlowFile(doc); };
    const model::TDocument start = editor_test::documentOf(
        {editor_test::normalGlowshow(1, {editor_test::frame(100, {})}), editor_test::normalGlowshow(2, {})});
    const model::TGlowshow normal = editor_test::normalGlowshow(1, {editor_test::frame(300, {})});
    const model::TGlowshow rhythm = editor_test::rhythmGlowshow(5, 1, {});
    // The other file holds a normal glowshow with Id 1, which clashes, and a rhythm glowshow with
    // Id 5.
    const QString other = writePat("other.pat", editor_test::documentOf({normal, rhythm}));
    startWith(start);
    // The document's bytes just after opening, the state every undo and every failed import must
    // return to.
    const std::vector<std::uint8_t> opened = bytesOf(form().Document);

    dialogs.openNames << other;
    answerNextModal([](QWidget *w) { qobject_cast<QDialog *>(w)->accept(); });
    trigger(action("AImportGlowshows"));
    ASSERT_EQ(form().Document.Glowshows.size(), 4u);
    // Id 1 was taken, and 2 as well, so the normal glowshow becomes 3. Its frames are kept as they
    // were.
    EXPECT_EQ(form().Document.Glowshows[2].Id, 3); // 1 was in use
    EXPECT_EQ(form().Document.Glowshows[2].Frames, normal.Frames);
    EXPECT_EQ(form().Document.Glowshows[3].Kind, model::KindRhythm);
    EXPECT_EQ(widget<QListWidget>("ListBox1")->count(), 4);
    // A single undo removes both imported glowshows, which shows the import was one step.
    trigger(action("AUndo"));
    EXPECT_EQ(bytesOf(form().Document), opened);
    EXPECT_EQ(widget<QListWidget>("ListBox1")->count(), 2);

    dialogs.importNames << writeBytes("blue.gif", filledGif({4, 4}, {qRgb(0, 0, 255)}));
    trigger(action("AImportAnimation"));
    // The animation also takes Id 3, because the undo freed it.
    ASSERT_EQ(form().Document.Glowshows.size(), 3u);
    EXPECT_EQ(form().Document.Glowshows[2].Id, 3);
    trigger(action("AUndo"));
    EXPECT_EQ(bytesOf(form().Document), opened);

    // Each failure must show one message box naming the error and the file in native separators,
    // and must leave the document's bytes unchanged.
    const struct {
        const char *action;
        QString file;
        const char *error;
    } failures[] = {
        {"AImportGlowshows", writeBytes("gimp.pat", QByteArray::fromHex("0102000000")), "not a glowshow file"},
        {"AImportGlowshows", path("absent.pat"), "File not found"},
        {"AImportAnimation", writeBytes("text.gif", "not a picture"), "is not a GIF or WebP animation"},
        {"AImportAnimation", path("absent.gif"), "File not found"},
    };
    for (const auto &f : failures) {
        SCOPED_TRACE(f.error);
        (std::string(f.action) == "AImportGlowshows" ? dialogs.openNames : dialogs.importNames) << f.file;
        // Answers the error box. modalsSeen must grow by exactly one, so no other modal appeared.
        acceptNextMessageBox();
        const std::size_t seen = modalsSeen.size();
        trigger(action(f.action));
        ASSERT_EQ(modalsSeen.size(), seen + 1);
        EXPECT_TRUE(modalsSeen.back().text.contains(QString::fromLatin1(f.error)))
            << modalsSeen.back().text.toStdString();
        EXPECT_TRUE(modalsSeen.back().text.contains(QDir::toNativeSeparators(f.file)));
        EXPECT_EQ(bytesOf(form().Document), opened);
    }
    EXPECT_TRUE(unexpectedModals.empty());
}
