/*
 * Drives the song player through a scripted sound device and a clock the test sets by hand:
 * startPlaying builds one glowshow from frame durations and gives SongPlayCommands the device and
 * a time function that reads nowUs. Time moves only when the test sets nowUs or the device's heard
 * time and then polls the clock, which moves the live view, the song strip and the status bar. The
 * tests cover silent play, following the device and its stall, missing devices, taps as undoable
 * marks, kept settings, a new document ending play, and the calibration flash.
 */
#include "EditorFixture.h"

#include "../playback/FakeSoundOutput.h"
#include "editor/commands/SongPlayCommands.h"
#include "editor/document/EditHistory.h"
#include "editor/document/EditorDocument.h"
#include "editor/grids/EditGridView.h"
#include "editor/widgets/DXDraw.h"
#include "model/SongLink.h"

#include "settings/SettingsStore.h"

#include <QLabel>
#include <QStatusBar>

using namespace editor_test;

namespace {

// A window playing on a scripted device and the test's own time.
class SongPlayTest : public EditorFixture {
protected:
    // Each duration becomes a frame with one entry, so durations 100, 200, 300 place the frames at
    // 0, 100 and 300 ms.
    editor::TMForm &startPlaying(std::vector<std::uint16_t> durations)
    {
        std::vector<model::TFrame> frames;
        for (const std::uint16_t d : durations)
            frames.push_back(frame(d, {entry(1, 15, 0, 0)}));
        editor::TMForm &f = startWith(documentOf({normalGlowshow(1, frames)}));
        auto output = std::make_unique<playback_test::FakeSoundOutput>();
        // The pointer is taken before the device moves into useSound, so the test can still script
        // it.
        device = output.get();
        commands = f.findChild<editor::SongPlayCommands *>(QStringLiteral("SongPlayCommands"));
        EXPECT_NE(commands, nullptr);
        // The clock reads nowUs in microseconds and advances only when the test changes it.
        commands->useSound(std::move(output), [this] { return nowUs; });
        editGrid()->setCurrentIndex(editGrid()->model()->index(0, 0));
        return f;
    }
    // The device reports `heardMs` and the clock reads it.
    void hear(std::int64_t heardMs)
    {
        device->heard = heardMs * 1000;
        // One millisecond of clock time per call, so each poll sees time pass even when heardMs
        // repeats.
        nowUs += 1000;
        commands->player().clock().poll();
    }
    int shownFrame() { return widget<editor::DXDraw>("LiveView")->property("shownFrame").toInt(); }
    QString status() { return form().statusBar()->currentMessage(); }

    playback_test::FakeSoundOutput *device = nullptr;
    editor::SongPlayCommands *commands = nullptr;
    std::int64_t nowUs = 0;
};

TEST_F(SongPlayTest, LiveViewShowsTheFrameUnderThePlayheadAndStopReturns)
{
    startPlaying({100, 200, 300});
    // Frame 1 is selected, so play starts at its 100 ms start, as the first playhead report shows.
    editGrid()->setCurrentIndex(editGrid()->model()->index(0, 1));
    processEvents();
    ASSERT_EQ(shownFrame(), 1);
    // Without a song the same clock runs silently on the system's time.
    std::vector<bool> playing;
    std::vector<qint64> playhead;
    QObject::connect(commands, &editor::SongPlayCommands::playingChanged, [&](bool p) { playing.push_back(p); });
    QObject::connect(commands, &editor::SongPlayCommands::playheadMoved, [&](qint64 t) { playhead.push_back(t); });
    trigger(action("APlayPause"));
    EXPECT_TRUE(commands->player().playing());
    EXPECT_EQ(device->startCount, 0);
    EXPECT_EQ(status(), form().uiText("PlayingSilent"));
    // Clock time after the start against the expected frame: 50 ms puts the playhead at 150, in
    // frame 1 (100 to 300); 199 gives 299, still frame 1; 200 gives 300, the start of frame 2; 450
    // gives 550.
    const std::vector<std::pair<std::int64_t, int>> table = {{50, 1}, {199, 1}, {200, 2}, {450, 2}};
    for (const auto &[ms, expected] : table) {
        nowUs = ms * 1000;
        commands->player().clock().poll();
        EXPECT_EQ(shownFrame(), expected) << ms << " ms after the start";
    }
    EXPECT_TRUE(action("ATapMark")->isEnabled());
    // The song strip over the frames follows the same play-head.
    auto *strip = widget<QWidget>("SongStrip");
    EXPECT_TRUE(strip->property("playing").toBool());
    // The 100 ms start plus the last 450 ms of clock time.
    EXPECT_EQ(strip->property("playheadMs").toLongLong(), 550);
    trigger(action("AStopSong"));
    EXPECT_FALSE(strip->property("playing").toBool());
    EXPECT_FALSE(commands->player().playing());
    EXPECT_EQ(playing, (std::vector<bool>{true, false}));
    ASSERT_FALSE(playhead.empty());
    EXPECT_EQ(playhead.front(), 100);
    EXPECT_EQ(playhead.back(), 550);
    processEvents();
    // Stopping returns the view and the grid to frame 1, where play began.
    EXPECT_EQ(shownFrame(), 1);
    EXPECT_EQ(editGrid()->currentIndex().column(), 1);
    EXPECT_FALSE(action("AStopSong")->isEnabled());
    EXPECT_FALSE(action("ATapMark")->isEnabled());
}

TEST_F(SongPlayTest, WithASongTheFramesFollowTheDeviceAndAStallFallsBack)
{
    startPlaying({100, 200, 300});
    // The song is read already: the store answers it when asked.
    contentBehindHistory().Glowshows[0].Song.Path = "no such song.wav";
    trigger(action("APlayPause"));
    // A song that cannot be read plays silently and says why.
    EXPECT_TRUE(status().startsWith(form().uiText("PlayingSilentWhy").section(QLatin1Char('%'), 0, 0))) << status().toStdString();
    trigger(action("AStopSong"));

    action("AMetronome")->setChecked(true);
    contentBehindHistory().Glowshows[0].Song.Marks = {{"Beats", {0, 100, 300}, {"", "", ""}, {}}};
    trigger(action("APlayPause"));
    ASSERT_EQ(device->startCount, 1) << "clicks on marks play through the device";
    EXPECT_EQ(status(), form().uiText("PlayingWithSong"));
    // The same heard time twice keeps frame 0; at 150 the view moves to frame 1, which covers 100
    // to 300.
    hear(140);
    hear(140);
    EXPECT_EQ(shownFrame(), 0) << "held while the device stands still";
    hear(150);
    EXPECT_EQ(shownFrame(), 1);
    // A clock jump of exactly StallLimitMs while the device moves on to 320 is no stall: frame 2,
    // from 300, shows.
    nowUs += std::int64_t(playback::SongClock::StallLimitMs) * 1000;
    hear(320);
    EXPECT_EQ(shownFrame(), 2);
    trigger(action("AStopSong"));

    device->heard = -1;
    trigger(action("APlayPause"));
    hear(140);
    // One millisecond past the limit while the device stays at 140 marks the clock Stalled and the
    // status bar says so.
    nowUs += std::int64_t(playback::SongClock::StallLimitMs + 1) * 1000;
    hear(140);
    EXPECT_EQ(commands->player().clock().reason(), playback::SongClock::Reason::Stalled);
    EXPECT_EQ(status(), form().uiText("SoundStalled"));
}

TEST_F(SongPlayTest, NoDeviceSaysSoInTheStatusBar)
{
    startPlaying({100, 200});
    action("AMetronome")->setChecked(true);
    contentBehindHistory().Glowshows[0].Song.Marks = {{"Beats", {0, 100}, {"", ""}, {}}};
    // No device at all, or one that says why it does not play.
    const struct {
        QString failure;
        QString status;
    } cases[] = {
        {QString(), form().uiText("NoSoundDeviceAtAll")},
        {QStringLiteral("no device in this test"), form().uiText("NoSoundDevice").arg(QStringLiteral("no device in this test"))},
    };
    for (const auto &c : cases) {
        // The device refuses to start, yet play still goes on, so only the status bar tells the
        // reason.
        device->starts = false;
        device->failure = c.failure;
        trigger(action("APlayPause"));
        EXPECT_TRUE(commands->player().playing());
        EXPECT_EQ(status(), c.status);
        trigger(action("AStopSong"));
    }
    EXPECT_TRUE(unexpectedModals.empty());
}

TEST_F(SongPlayTest, TapsAddMarksToTheTapsTrackOneStepEach)
{
    startPlaying({1000, 1000});
    // With the song offset by 250 ms, a tap at clock time t lands at t + 250: 100 gives 350, 600
    // gives 850.
    contentBehindHistory().Glowshows[0].Song.OffsetMs = 250;
    trigger(action("APlayPause"));
    struct Tap {
        std::int64_t atMs;
        std::vector<std::int32_t> marks; // the Taps track afterwards, in song time
    };
    const std::vector<Tap> taps = {{100, {350}}, {600, {350, 850}}, {400, {350, 850}}};
    for (const Tap &t : taps) {
        nowUs = t.atMs * 1000;
        commands->player().clock().poll();
        trigger(action("ATapMark"));
    }
    const auto tapsNow = [this] {
        const model::SongLink &song = form().Document.Glowshows[0].Song;
        const int track = model::markTrackNamed(song, "Taps");
        return track < 0 ? std::vector<std::int32_t>{} : song.Marks[std::size_t(track)].TimesMs;
    };
    // The clock never goes back: a poll at an earlier time keeps the play-head, and its tap lands there too.
    EXPECT_EQ(tapsNow(), (std::vector<std::int32_t>{350, 850, 850}));
    // Each tap is its own step: one undo drops the repeated 850, two more empty the track, and a
    // redo brings back 350.
    form().history().stack().undo();
    EXPECT_EQ(tapsNow(), taps[1].marks);
    form().history().stack().undo();
    form().history().stack().undo();
    EXPECT_EQ(tapsNow(), std::vector<std::int32_t>{});
    form().history().stack().redo();
    EXPECT_EQ(tapsNow(), taps[0].marks);
}

TEST_F(SongPlayTest, SpeedAndOffsetAreKeptInTheSettings)
{
    startPlaying({100});
    const std::vector<std::pair<const char *, int>> speeds = {{"SongSpeed50", 50}, {"SongSpeed25", 25}, {"SongSpeed100", 100}};
    for (const auto &[name, percent] : speeds) {
        trigger(action(name));
        EXPECT_EQ(commands->speedPercent(), percent);
        EXPECT_TRUE(action(name)->isChecked());
    }
    // 75 percent is reached by Ctrl+2.
    EXPECT_EQ(action("SongSpeed75")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_2));
    commands->setSoundOffsetMs(900);
    // 900 is kept as 500.
    EXPECT_EQ(commands->soundOffsetMs(), 500);
    trigger(action("SongSpeed75"));
    // Both values are written as text under Options.
    EXPECT_EQ(form().settingsStore().readText("Options", "SongSpeed"), QStringLiteral("75"));
    EXPECT_EQ(form().settingsStore().readText("Options", "SongOffset"), QStringLiteral("500"));
}

} // namespace

namespace {

TEST_F(SongPlayTest, ANewDocumentEndsThePlay)
{
    startPlaying({100, 200});
    trigger(action("APlayPause"));
    ASSERT_TRUE(commands->player().playing());
    // Replacing the document stops play and disables Stop without any Stop command.
    form().document().replace(documentOf({normalGlowshow(2, {frame(50, {entry(2, 0, 15, 0)})})}));
    EXPECT_FALSE(commands->player().playing());
    EXPECT_FALSE(action("AStopSong")->isEnabled());
}

} // namespace

namespace {

TEST_F(SongPlayTest, CalibrationFlashesTheDevicePictureOnTheClicksAsHeard)
{
    startPlaying({100});
    const editor::CalibrateSoundDialog::DevicePictures pictures = commands->calibrationPictures();
    ASSERT_FALSE(pictures.lit.isNull());
    EXPECT_NE(pictures.lit, pictures.dark) << "the lit device differs from the dark one";

    auto output = std::make_unique<playback_test::FakeSoundOutput>();
    playback_test::FakeSoundOutput *sound = output.get();
    editor::CalibrateSoundDialog dialog(&form(), [this](std::string_view key) { return form().uiText(key); }, 0, 50,
                                        pictures, std::move(output));
    auto *flash = dialog.findChild<QLabel *>(QStringLiteral("CalibrateFlash"));
    ASSERT_NE(flash, nullptr);
    const struct {
        std::int64_t heardMs;
        bool lit;
    } table[] = {{0, false}, {20, true}, {200, false}, {510, true}, {600, false}};
    for (const auto &c : table) {
        sound->heard = c.heardMs * 1000;
        dialog.clock().poll();
        EXPECT_EQ(dialog.flashLit(), c.lit) << c.heardMs << " ms heard";
        // Both sides are converted to RGB32 so only the pixels are compared, not the image
        // formats.
        EXPECT_EQ(flash->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                  (c.lit ? pictures.lit : pictures.dark).convertToFormat(QImage::Format_RGB32))
            << c.heardMs << " ms heard";
    }
}

} // namespace
