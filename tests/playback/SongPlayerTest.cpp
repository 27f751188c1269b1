/*
 * Tests SongPlayer's static planClock, which turns a PlayRequest's frame, loop range and repeat
 * flag into the ClockPlan in r.sound.clock, copying speed and delay through unchanged. A second
 * part plays through a fake output whose reported position alone moves the shown frame. It records
 * the frameShown, playingChanged and playheadMoved signals and expects playback to stop at the
 * end. A last test pauses a player that has no output.
 */
#include "playback/SongPlayer.h"

#include "FakeSoundOutput.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using playback::PlayRequest;
using playback::SongPlayer;

namespace {

// Frames of 100, 200, 0, 300 ms: starts 0, 100, 300, 300, end 600.
model::Timeline fourFrames()
{
    // The start list holds one more entry than there are frames; the last entry is the glowshow's
    // end, 600.
    model::Timeline t;
    t.starts = {0, 100, 300, 300, 600};
    return t;
}

// loopFirst and loopLast of -1 mean no range; the last three fields are the expected clock plan.
struct PlanCase {
    const char *name;
    int fromFrame, loopFirst, loopLast;
    bool repeats;
    bool plays;
    std::int64_t startMs, loopFirstMs, loopEndMs;
};

// Frame 2 is 0 ms long (starts 300 to 300), so a range of only that frame has no time and falls
// back to the whole glowshow. A frame index of 9 is clamped to frame 3 at 300. Range 0 to 1 spans
// starts[0] to starts[2], so it runs from 0 to 300.
const std::vector<PlanCase> PlanCases = {
    {"FromTheCurrentFrame", 1, -1, -1, false, true, 100, 0, -1},
    {"RepeatingGlowshowLoopsWhole", 3, -1, -1, true, true, 300, 0, 600},
    {"RangeLoopsFromItsFirstFrame", 3, 0, 1, false, true, 0, 0, 300},
    {"RangeOfZeroMsFramesPlaysTheGlowshow", 1, 2, 2, false, true, 100, 0, -1},
    {"RangeBeyondTheFramesPlaysTheGlowshow", 0, 2, 9, false, true, 0, 0, -1},
    {"FrameBeyondTheEndIsTheLast", 9, -1, -1, false, true, 300, 0, -1},
};

class PlanTable : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanTable, StartAndLoop)
{
    const PlanCase &c = GetParam();
    PlayRequest r;
    r.timeline = fourFrames();
    r.fromFrame = c.fromFrame;
    r.loopFirst = c.loopFirst;
    r.loopLast = c.loopLast;
    r.repeats = c.repeats;
    // ASSERT ends the case early if planClock reports nothing to play, so the plan fields are read
    // only after a plan was made.
    ASSERT_EQ(SongPlayer::planClock(r, 0.75, 40), c.plays);
    EXPECT_EQ(r.sound.clock.startMs, c.startMs);
    EXPECT_EQ(r.sound.clock.loopFirstMs, c.loopFirstMs);
    EXPECT_EQ(r.sound.clock.loopEndMs, c.loopEndMs);
    EXPECT_EQ(r.sound.clock.speed, 0.75);
    EXPECT_EQ(r.sound.clock.soundDelayMs, 40);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlanTable, ::testing::ValuesIn(PlanCases),
                         [](const auto &info) { return std::string(info.param.name); });

// All starts are zero, so the glowshow has no length and planClock refuses it.
TEST(SongPlayer, NothingToPlayInAGlowshowWithoutTime)
{
    PlayRequest r;
    r.timeline.starts = {0, 0, 0};
    EXPECT_FALSE(SongPlayer::planClock(r, 1.0, 0));
}

// Collects each signal's arguments in the order they were emitted.
struct Played {
    std::vector<int> frames;
    std::vector<bool> playing;
    std::vector<qint64> playhead;
};

TEST(SongPlayer, ShowsTheFrameAtTheHeardPositionAndStopsAtTheEnd)
{
    auto output = std::make_unique<playback_test::FakeSoundOutput>();
    playback_test::FakeSoundOutput &device = *output;
    std::int64_t nowUs = 0;
    // The player takes ownership of the output, so the test keeps a reference to drive the fake
    // device afterwards.
    SongPlayer player(std::move(output), [&] { return nowUs; });
    Played seen;
    QObject::connect(&player, &SongPlayer::frameShown, [&](int f) { seen.frames.push_back(f); });
    QObject::connect(&player, &SongPlayer::playingChanged, [&](bool p) { seen.playing.push_back(p); });
    QObject::connect(&player, &SongPlayer::playheadMoved, [&](qint64 t) { seen.playhead.push_back(t); });
    PlayRequest r;
    r.timeline = fourFrames();
    ASSERT_TRUE(SongPlayer::planClock(r, 1.0, 0));
    player.play(std::move(r));
    ASSERT_NE(device.source, nullptr);
    // Heard position -> frame shown: the device's time alone moves the frames.
    const std::vector<std::pair<std::int64_t, int>> table = {
        {0, 0}, {0, 0}, {50, 0}, {99, 0}, {100, 1}, {299, 1}, {300, 3}, {599, 3}};
    // Heard 300 shows frame 3 because frame 2 has no length. Repeated polls at the same frame do
    // not re-emit frameShown, which leaves exactly {0, 1, 3}.
    for (const auto &[heardMs, frame] : table) {
        device.heard = heardMs * 1000;
        nowUs += 1000; // the system clock alone would not move it this far
        player.clock().poll();
        EXPECT_EQ(player.shownFrame(), frame) << "heard " << heardMs;
    }
    EXPECT_EQ(seen.frames, (std::vector<int>{0, 1, 3}));
    // A heard position of 600 reaches the end: playing turns false, the playhead ends at 600 and
    // the device is stopped once.
    device.heard = 600000;
    player.clock().poll();
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(seen.playing, (std::vector<bool>{true, false}));
    EXPECT_EQ(seen.playhead.back(), 600);
    EXPECT_EQ(device.stopCount, 1);
}

TEST(SongPlayer, PauseKeepsThePlayhead)
{
    std::int64_t nowUs = 0;
    // With no output the clock runs silent on the system clock. Starting at frame 1 (100 ms), 250
    // ms later the playhead is 350, which lies in frame 3 (300 to 600).
    SongPlayer player(nullptr, [&] { return nowUs; });
    PlayRequest r;
    r.timeline = fourFrames();
    r.fromFrame = 1;
    ASSERT_TRUE(SongPlayer::planClock(r, 1.0, 0));
    player.play(std::move(r));
    EXPECT_EQ(player.clock().reason(), playback::SongClock::Reason::Silent);
    nowUs = 250000;
    player.clock().poll();
    EXPECT_EQ(player.playheadMs(), 350);
    player.pause();
    nowUs = 900000;
    player.clock().poll();
    EXPECT_EQ(player.playheadMs(), 350);
    EXPECT_EQ(player.shownFrame(), 3);
    EXPECT_EQ(player.startFrame(), 1);
}

} // namespace
