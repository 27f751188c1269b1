/*
 * Tests the song strip above the frame grids: whether it shows a song, a missing one or nothing;
 * finding a missing song; moving and deleting marks; drawing the play-head; sizing grid columns by
 * frame duration; dragging a frame's edge onto a mark; Clublight band meters; and playback through
 * a fake sound output. SetUp writes a two-second WAV, and openWithSong opens a four-frame glowshow
 * and links it to a song path with two mark lists. Songs load asynchronously, so tests poll with
 * waitFor or waitForShows before they check anything. Most edits are also checked to be exactly
 * one step on the undo stack.
 */
#include "GridFixture.h"

#include "../playback/FakeSoundOutput.h"
#include "editor/commands/SongPlayCommands.h"

#include "editor/grids/SongStrip.h"
#include "editor/window/Unit1.h"
#include "settings/SettingsStore.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStatusBar>
#include <QUndoStack>

#include <cmath>
#include <functional>
#include <numbers>

namespace editor_test {
namespace {

// A mono 16-bit WAV of `seconds`: a 440 Hz tone for the first second, then silence.
QByteArray toneThenSilence(int seconds)
{
    // At 44100 samples a second, each second of mono 16-bit audio takes 88200 data bytes, so two
    // seconds give 176400.
    constexpr int Rate = 44100;
    // le yields the low `bytes` bytes of value, least significant first, as WAV fields need; for
    // example le(16, 4) gives 10 00 00 00 in hex.
    const auto le = [](std::uint32_t value, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xFF);
        return out;
    };
    const auto dataBytes = std::uint32_t(seconds * Rate * 2);
    // The RIFF size is 36 + data bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the data
    // chunk header. The fmt fields are PCM (1), one channel, the rate, Rate * 2 bytes a second, 2
    // bytes a block and 16 bits.
    QByteArray wav = "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(Rate, 4) +
                     le(Rate * 2, 4) + le(2, 2) + le(16, 2) + "data" + le(dataBytes, 4);
    for (int i = 0; i < seconds * Rate; ++i) {
        // An amplitude of 16000 is about half of full 16-bit scale; every sample from index Rate
        // on is 0, which gives the silence.
        const double v = i < Rate ? 16000 * std::sin(2 * std::numbers::pi * 440 * i / Rate) : 0;
        // A negative sample goes through int16_t to uint16_t, so le writes its two's-complement
        // bytes.
        wav += le(std::uint16_t(std::int16_t(std::lround(v))), 2);
    }
    return wav;
}

// Four frames of 500 ms; the time scale at 100 % puts one every 100 px (5 ms a pixel).
class SongStripTest : public GridFixtureBase {
protected:
    void SetUp() override
    {
        GridFixtureBase::SetUp();
        // Set before any song is loaded, so that loading and playback use the module named by
        // GLOW_SOUND_MODULE.
        qputenv("GLOW_SOUND_MODULE", GLOW_SOUND_MODULE);
        // song keeps the full path that writeBytes returns; the test cases compare the strip's
        // songPath with it.
        song = writeBytes(QStringLiteral("song.wav"), toneThenSilence(2));
    }

    void openWithSong(const QString &songPath, std::optional<model::TGlowshow> glowshow = {})
    {
        // By default there are four 500 ms frames, each lighting element 1 in a different colour,
        // so frame starts fall at 0, 500, 1000 and 1500 ms.
        const model::TGlowshow g =
            glowshow ? *glowshow
                     : normalGlowshow(1, {frame(500, {entry(1, 15, 0, 0)}), frame(500, {entry(1, 0, 15, 0)}),
                                          frame(500, {entry(1, 0, 0, 15)}), frame(500, {entry(1, 15, 15, 0)})});
        openHere(documentOf({g}));
        form().resize(1200, 800);
        // The link is changed directly on the content behind the history, so setting it adds no
        // undo step; showSong is then called so the strip picks it up.
        model::SongLink &link = contentBehindHistory().Glowshows[0].Song;
        link.Path = songPath.toStdString();
        // Beats has one mark at each frame start and Taps one at 640 ms, so markCount is 5 when a
        // song path is set.
        link.Marks = {{"Beats", {0, 500, 1000, 1500}, {"", "", "", ""}, {}}, {"Taps", {640}, {""}, {}}};
        strip()->showSong();
        processEvents();
    }

    editor::SongStrip *strip() const { return widget<editor::SongStrip>("SongStrip"); }
    void timeScale(bool on)
    {
        // Triggering a checkable action flips it, so the action is triggered only when its state
        // differs from the one wanted.
        if (action("ATimeScale")->isChecked() != on)
            trigger(action("ATimeScale"));
        processEvents();
    }
    std::vector<std::int32_t> beats() const { return contentBehindHistory().Glowshows[0].Song.Marks[0].TimesMs; }
    QUndoStack &stack() { return form().history().stack(); }

    static void mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::KeyboardModifiers mods = {})
    {
        // Press and move events report the left button as held, and the release reports no button,
        // as a real mouse would.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, mods);
        QApplication::sendEvent(target, &event);
    }
    static void drag(QWidget *target, QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
    {
        mouse(target, QEvent::MouseButtonPress, from, mods);
        // The move to the midpoint lets the strip see motion before the final point.
        mouse(target, QEvent::MouseMove, (from + to) / 2, mods);
        mouse(target, QEvent::MouseMove, to, mods);
        mouse(target, QEvent::MouseButtonRelease, to, mods);
        processEvents();
    }

    // Lets events run until `done` holds, for at most 20 s.
    static bool waitFor(const std::function<bool()> &done)
    {
        QElapsedTimer timer;
        timer.start();
        // Each pass handles events for at most 20 ms; done is checked once more after the loop, so
        // a timeout returns false.
        while (!done() && timer.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
    bool waitForShows(editor::SongStrip::Shows shows)
    {
        return waitFor([&] { return strip()->shows() == shows; });
    }

    QString song;
};

TEST_F(SongStripTest, TheStripShowsTheSongAsItIsFoundAndNothingWithoutOne)
{
    using Shows = editor::SongStrip::Shows;
    const struct {
        const char *name;
        QString path;
        Shows shows;
        bool findSong;
        int marks;
    } cases[] = {
        {"no song", {}, Shows::Nothing, false, 0},
        {"a song that is gone", QStringLiteral("/nowhere/gone.wav"), Shows::Missing, true, 5},
        {"a song", QStringLiteral("song.wav"), Shows::Song, false, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The "song.wav" entry stands for the fixture's written song, so it is replaced by the
        // full path.
        const QString path = c.path == QLatin1String("song.wav") ? song : c.path;
        openWithSong(path);
        ASSERT_TRUE(waitForShows(c.shows));
        EXPECT_EQ(strip()->isVisible(), c.shows != Shows::Nothing);
        EXPECT_EQ(widget<QPushButton>("FindSong")->isVisible(), c.findSong);
        EXPECT_EQ(strip()->property("songPath").toString(), path);
        // markCount is 0 when the path is empty, even though openWithSong still sets both mark
        // lists.
        EXPECT_EQ(strip()->property("markCount").toInt(), path.isEmpty() ? 0 : c.marks);
    }
}

TEST_F(SongStripTest, FindSongTakesTheFileChosenAsOneStep)
{
    openWithSong(QStringLiteral("/nowhere/gone.wav"));
    ASSERT_TRUE(waitForShows(editor::SongStrip::Shows::Missing));
    // The next file dialog answers with the written song's path.
    dialogs.importNames << song;
    const int steps = stack().count();
    QTest::mouseClick(widget<QPushButton>("FindSong"), Qt::LeftButton);
    EXPECT_EQ(contentBehindHistory().Glowshows[0].Song.Path, song.toStdString());
    // Choosing a file must add exactly one undo step.
    EXPECT_EQ(stack().count(), steps + 1);
    ASSERT_TRUE(waitForShows(editor::SongStrip::Shows::Song));
    EXPECT_FALSE(widget<QPushButton>("FindSong")->isVisible());

    // Undo puts back the missing path and the strip returns to Missing; redo shows the song again.
    trigger(action("AUndo"));
    EXPECT_EQ(contentBehindHistory().Glowshows[0].Song.Path, "/nowhere/gone.wav");
    ASSERT_TRUE(waitForShows(editor::SongStrip::Shows::Missing));
    trigger(action("ARedo"));
    ASSERT_TRUE(waitForShows(editor::SongStrip::Shows::Song));
}

TEST_F(SongStripTest, MarksAreDraggedMovedAndDeletedOneStepEach)
{
    const std::vector<std::int32_t> before{0, 500, 1000, 1500};
    const struct {
        const char *name;
        int dragBy;                                                  // pixels, from the mark at 500 ms; 0: keys instead
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys; // pressed after choosing that mark
        std::vector<std::int32_t> after;
        int steps;
    } cases[] = {
        {"a drag of 20 px", 20, {}, {0, 600, 1000, 1500}, 1},
        {"a drag stops at the next mark", 200, {}, {0, 1000, 1000, 1500}, 1},
        {"Ctrl+Right twice: one step",
         0,
         {{Qt::Key_Right, Qt::ControlModifier}, {Qt::Key_Right, Qt::ControlModifier}},
         {0, 520, 1000, 1500},
         1},
        {"Delete", 0, {{Qt::Key_Delete, {}}}, {0, 1000, 1500}, 1},
        {"Right then Delete takes the next mark", 0, {{Qt::Key_Right, {}}, {Qt::Key_Delete, {}}}, {0, 500, 1500}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openWithSong(song);
        timeScale(true);
        ASSERT_TRUE(waitForShows(editor::SongStrip::Shows::Song));
        // xOfSongTime returns an optional that is dereferenced here, because the time scale was
        // just turned on.
        const int x = *strip()->xOfSongTime(500);
        EXPECT_EQ(x - *strip()->xOfSongTime(0), 100) << "5 ms a pixel";
        const int steps = stack().count();
        if (c.dragBy != 0) {
            drag(strip(), QPoint(x, 30), QPoint(x + c.dragBy, 30));
        } else {
            // A click 1 px right of the mark chooses it; chosenMark (0, 1) means list 0 (Beats),
            // mark 1.
            mouse(strip(), QEvent::MouseButtonPress, QPoint(x + 1, 30));
            mouse(strip(), QEvent::MouseButtonRelease, QPoint(x + 1, 30));
            EXPECT_EQ(strip()->chosenMark(), std::make_pair(0, 1));
            for (const auto &[key, mods] : c.keys)
                QTest::keyClick(strip(), key, mods);
        }
        EXPECT_EQ(beats(), c.after);
        EXPECT_EQ(stack().count(), steps + c.steps);
        trigger(action("AUndo"));
        EXPECT_EQ(beats(), before);
        trigger(action("ARedo"));
        EXPECT_EQ(beats(), c.after);
        // markCount is one more than the beats because the single Taps mark is counted too.
        EXPECT_EQ(strip()->property("markCount").toInt(), int(c.after.size()) + 1);
    }
}

TEST_F(SongStripTest, ThePlayheadIsDrawnWhereItsTimePlays)
{
    openWithSong(song);
    timeScale(true);
    ASSERT_TRUE(waitForShows(editor::SongStrip::Shows::Song));
    QSignalSpy moved(strip(), &editor::SongStrip::playheadChanged);
    QSignalSpy playing(strip(), &editor::SongStrip::playingChanged);
    const int origin = *strip()->xOfSongTime(0);
    // At 5 ms a pixel, 1250 ms is drawn 250 px right of time 0, and 1990 ms is 398 px right of it.
    for (const qint64 ms : {250, 1250, 1990}) {
        SCOPED_TRACE(ms);
        strip()->setProperty("playheadMs", ms);
        EXPECT_EQ(strip()->property("playheadMs").toLongLong(), ms);
        const QImage picture = strip()->grab().toImage();
        const int x = origin + int(ms / 5);
        EXPECT_EQ(picture.pixelColor(x, 40), QColor(0xff, 0x40, 0x40));
        // The pixel 3 px right of the line must differ, so the play-head is drawn narrower than
        // that.
        EXPECT_NE(picture.pixelColor(x + 3, 40), QColor(0xff, 0x40, 0x40));
    }
    // Each of the three setProperty calls emits playheadChanged once.
    EXPECT_EQ(moved.count(), 3);
    strip()->setProperty("playing", true);
    EXPECT_TRUE(strip()->property("playing").toBool());
    EXPECT_EQ(playing.count(), 1);
}

TEST_F(SongStripTest, TheTimeScaleMakesColumnsAsWideAsTheirFramesLast)
{
    // The frames last 100, 0, 500 and 250 ms; the zero-length frame shows how columns get a
    // minimum width.
    openWithSong(song, normalGlowshow(1, {frame(100, {entry(1, 15, 0, 0)}), frame(0, {entry(1, 0, 15, 0)}),
                                          frame(500, {entry(1, 0, 0, 15)}), frame(250, {entry(1, 15, 15, 0)})}));
    const struct {
        bool timeScale;
        bool zoomIn;
        QList<int> widths;
    } cases[] = {
        {true, false, {20, 6, 94, 50}},
        {true, true, {25, 6, 119, 63}}, // 125 %: 250 px a second
        {false, false, {36, 36, 36, 36}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.widths.front());
        action("AZoomReset")->trigger();
        timeScale(c.timeScale);
        if (c.zoomIn)
            action("AZoomIn")->trigger();
        processEvents();
        // Both grids are checked, so the frame numbers stay over the edit grid's columns.
        for (QTableView *grid : {static_cast<QTableView *>(editGrid()), static_cast<QTableView *>(frameGrid())}) {
            QList<int> widths;
            for (int col = 0; col < 4; ++col)
                widths << grid->horizontalHeader()->sectionSize(col);
            EXPECT_EQ(widths, c.widths) << grid->objectName().toStdString();
        }
        // The time scale choice is kept in the settings store's window group as "1" or "0".
        const auto kept =
            form().settingsStore().readText(QLatin1String(settings::WindowGroup), QStringLiteral("TimeScale"));
        EXPECT_EQ(kept.value_or(QString()).toStdString(), c.timeScale ? "1" : "0");
    }
}

TEST_F(SongStripTest, DraggingAFramesEdgeSetsItsDurationSnappingToAMark)
{
    const struct {
        int to;
        Qt::KeyboardModifiers mods;
        std::uint16_t duration;
    } cases[] = {
        {130, {}, 640},                // the Taps mark at 640 ms is 2 px away
        {130, Qt::ShiftModifier, 650}, // Shift: where the pointer is
        {150, {}, 750},                // no mark within 8 px
        {60, {}, 300},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to);
        openWithSong(song);
        timeScale(true);
        const int steps = stack().count();
        // The press at x = 100 is frame 0's right edge on the frame-number grid, which follows the
        // same time scale.
        drag(frameGrid()->viewport(), QPoint(100, 5), QPoint(c.to, 5), c.mods);
        EXPECT_EQ(contentBehindHistory().Glowshows[0].Frames[0].Duration, c.duration);
        EXPECT_EQ(stack().count(), steps + 1);
        trigger(action("AUndo"));
        // Undo restores the duration the frame was opened with, 500 ms.
        EXPECT_EQ(contentBehindHistory().Glowshows[0].Frames[0].Duration, 500);
    }
}

TEST_F(SongStripTest, AClublightStripMetersEachChannelsBandAtThePlayhead)
{
    // Element 1 listens to 300..600 Hz, where the tone is; element 2 to 5..8 kHz; element 3 has none.
    openWithSong(song, rhythmGlowshow(2, 2, {channel(1, 600, 300, {{}, {}}), channel(2, 8000, 5000, {{}, {}})}));
    ASSERT_TRUE(waitForShows(editor::SongStrip::Shows::Song));
    auto *meters = widget<editor::SlotGridView>("SlotGrid");
    strip()->setPlaying(true);
    strip()->setPlayhead(500);
    // Band levels are worked out asynchronously; -1 means no level, so the test waits until both
    // channels have one.
    ASSERT_TRUE(waitFor([&] { return strip()->channelLevels()[0] >= 0 && strip()->channelLevels()[1] >= 0; }));
    // Moving the play-head within the tone refreshes the meters from the levels now worked out.
    strip()->setPlayhead(501);
    const QList<float> tone = meters->levels();
    strip()->setPlayhead(1500);
    const QList<float> silence = meters->levels();
    // There is one level per element row, six in all.
    ASSERT_EQ(tone.size(), 6);
    EXPECT_GT(tone[0], 0.3f);
    EXPECT_LT(silence[0], 0.05f);
    // The 440 Hz tone lies far below element 2's 5 to 8 kHz band.
    EXPECT_LT(tone[1], tone[0] / 4) << "the tone is outside element 2's band";
    // An element with no channel reports -1.
    EXPECT_EQ(tone[2], -1.0f);

    // Screen readers hear the meter as each row's description.
    strip()->setPlayhead(501);
    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(meters)->tableInterface();
    ASSERT_TRUE(table);
    auto description = [&](int row) { return table->cellAt(row, 0)->text(QAccessible::Description); };
    const QRegularExpression level(QStringLiteral("^Band level (\\d+) %$"));
    const QRegularExpressionMatch heard = level.match(description(0));
    ASSERT_TRUE(heard.hasMatch()) << description(0).toStdString();
    // The spoken level is clamped to 1 and rounded to tenths, then shown as a percentage; for
    // example, a level of 0.73 gives round(7.3) = 7, heard as 70 %.
    EXPECT_EQ(heard.captured(1).toInt(), 10 * int(std::lround(10 * std::min(meters->levels()[0], 1.0f))));
    EXPECT_EQ(description(2), QString()) << "element 3 has no band";

    strip()->setPlaying(false);
    // Stopping clears every meter back to -1, and the descriptions become empty.
    EXPECT_EQ(meters->levels(), QList<float>(6, -1.0f));
    EXPECT_EQ(description(0), QString());
}

TEST_F(SongStripTest, PlayPlaysAClublightGlowshowsSongAndItsMetersFollowTheSoundHeard)
{
    // Only element 1 has a channel; its band is 300 to 600 Hz, where the tone lies.
    const model::TGlowshow rhythm = rhythmGlowshow(2, 2, {channel(1, 600, 300, {{}, {}})});
    openHere(documentOf({rhythm}));
    auto *commands = form().findChild<editor::SongPlayCommands *>(QStringLiteral("SongPlayCommands"));
    ASSERT_NE(commands, nullptr);
    // With no song linked, Play starts nothing and shows the ClublightNeedsSong status message.
    trigger(action("APlayPause"));
    EXPECT_FALSE(commands->player().playing()) << "a Clublight glowshow without a song has nothing to play";
    EXPECT_EQ(form().statusBar()->currentMessage(), form().uiText("ClublightNeedsSong"));

    openWithSong(song, rhythm);
    ASSERT_TRUE(waitForShows(editor::SongStrip::Shows::Song));
    // SongPlayCommands is looked up again after the document is reopened with the song.
    commands = form().findChild<editor::SongPlayCommands *>(QStringLiteral("SongPlayCommands"));
    auto output = std::make_unique<playback_test::FakeSoundOutput>();
    playback_test::FakeSoundOutput *device = output.get();
    std::int64_t nowUs = 0;
    // useSound puts in the fake device and a clock that reads nowUs, in microseconds.
    commands->useSound(std::move(output), [&nowUs] { return nowUs; });
    trigger(action("APlayPause"));
    ASSERT_TRUE(commands->player().playing());
    ASSERT_EQ(device->startCount, 1);
    // 4410 samples are the song's first 100 ms, which are all tone.
    const std::vector<float> first = device->pull(4410);
    EXPECT_GT(*std::max_element(first.begin(), first.end()), 0.3f) << "the song's tone goes to the device";
    EXPECT_TRUE(strip()->property("playing").toBool());

    auto *meters = widget<editor::SlotGridView>("SlotGrid");
    auto hear = [&](std::int64_t ms) {
        // heard is the device's played position in microseconds; the clock moves on 1 ms and is
        // polled, so the play-head takes the device's position.
        device->heard = ms * 1000;
        nowUs += 1000;
        commands->player().clock().poll();
        processEvents();
    };
    // The play-head and the meter follow what the device says it has played: the tone, then silence.
    hear(400);
    hear(500);
    ASSERT_TRUE(waitFor([&] { return meters->levels()[0] >= 0; })) << "the band's levels are worked out";
    hear(600);
    // The play-head may lag or lead the device position by up to 20 ms.
    EXPECT_NEAR(strip()->property("playheadMs").toLongLong(), 600, 20);
    EXPECT_GT(meters->levels()[0], 0.3f);
    hear(1500);
    EXPECT_NEAR(strip()->property("playheadMs").toLongLong(), 1500, 20);
    EXPECT_LT(meters->levels()[0], 0.05f);
    EXPECT_EQ(meters->levels()[1], -1.0f) << "element 2 has no channel";

    trigger(action("AStopSong"));
    EXPECT_FALSE(commands->player().playing());
    EXPECT_EQ(meters->levels(), QList<float>(6, -1.0f));
}

} // namespace
} // namespace editor_test
