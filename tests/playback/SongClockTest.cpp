/*
 * Table-driven tests run a SongClock against a FakeSoundOutput and a fake microsecond clock. Each
 * step sets the system time and the device's reported position, polls once, and checks the
 * glowshow time and its source. After the steps each case checks the final reason and that there
 * was one tick per poll. It also checks that stop() returns the clock to Idle and stops the device
 * once if it started. A separate test covers starting with no sound source at all.
 */
#include "playback/SongClock.h"

#include "FakeSoundOutput.h"

#include <gtest/gtest.h>

#include <vector>

using playback::ClockPlan;
using playback::SongClock;
using Source = SongClock::Source;
using Reason = SongClock::Reason;

namespace {

// One poll: the system time, what the device reports (ms, -1: nothing yet; -2: it gives up),
// then the glowshow time and source expected.
struct Step {
    std::int64_t nowMs;
    std::int64_t heardMs;
    std::int64_t timeMs;
    Source source;
};

struct ClockCase {
    const char *name;
    // When false the fake output refuses to start, and the clock is expected to run on the system
    // clock with Reason::NoDevice.
    bool deviceStarts;
    ClockPlan plan;
    std::vector<Step> steps;
    // Checked once, after every step has been polled.
    Reason finalReason;
};

// Every case without a loop keeps loopEnd at -1; speed 1 and delay 0 are the plain defaults.
ClockPlan plan(std::int64_t start, double speed = 1.0, std::int64_t delay = 0, std::int64_t loopFirst = 0,
               std::int64_t loopEnd = -1)
{
    ClockPlan p;
    p.startMs = start;
    p.speed = speed;
    p.soundDelayMs = delay;
    p.loopFirstMs = loopFirst;
    p.loopEndMs = loopEnd;
    return p;
}

// Example, LoopFoldsTheTime: with start 1500, heard 600 gives 2100, and the loop of 1000 to 2000
// folds it to 1100. Heard 1700 gives 3200, which folds to 1200. In HalfSpeed, heard 1000 adds only
// 500 to the start, giving 2500.
const std::vector<ClockCase> ClockCases = {
    {"StalledStartIsHeldUntilThePositionMoves", true, plan(1000),
     {{0, 140, 1000, Source::Waiting}, {500, 140, 1000, Source::Waiting}, {1000, 140, 1000, Source::Waiting},
      {1010, 150, 1150, Source::Device}, {1030, 170, 1170, Source::Device}},
     Reason::None},
    {"PositionArrivingLateIsWaitedFor", true, plan(0),
     {{0, -1, 0, Source::Waiting}, {300, -1, 0, Source::Waiting}, {310, 0, 0, Source::Waiting},
      {320, 10, 10, Source::Device}, {340, 30, 30, Source::Device}},
     Reason::None},
    {"BetweenReportsTheTimeRunsOnButNoFurtherThanTheLimit", true, plan(0),
     {{0, 0, 0, Source::Waiting}, {20, 20, 20, Source::Device}, {30, 20, 30, Source::Device},
      {20 + SongClock::MaxAheadMs + 50, 20, 20 + SongClock::MaxAheadMs, Source::Device},
      // A late report never takes the time back.
      {200, 70, 20 + SongClock::MaxAheadMs, Source::Device}, {210, 150, 150, Source::Device}},
     Reason::None},
    {"MissingDeviceRunsOnTheSystemClock", false, plan(500),
     {{0, -1, 500, Source::System}, {250, -1, 750, Source::System}, {1000, -1, 1500, Source::System}},
     Reason::NoDevice},
    {"StallPastTheLimitFallsBackToTheSystemClock", true, plan(0),
     {{0, 140, 0, Source::Waiting}, {SongClock::StallLimitMs, 140, 0, Source::Waiting},
      {SongClock::StallLimitMs + 1, 140, 0, Source::System}, {SongClock::StallLimitMs + 101, 140, 100, Source::System}},
     Reason::Stalled},
    {"DeviceGivingUpGoesOnFromWhereItWas", true, plan(0),
     {{0, 0, 0, Source::Waiting}, {100, 100, 100, Source::Device}, {110, -2, 100, Source::System},
      {160, -2, 150, Source::System}},
     Reason::DeviceLost},
    {"HalfSpeedRunsHalfAsFastAsTheSound", true, plan(2000, 0.5),
     {{0, 0, 2000, Source::Waiting}, {10, 10, 2005, Source::Device}, {1000, 1000, 2500, Source::Device}},
     Reason::None},
    {"QuarterSpeed", true, plan(0, 0.25),
     {{0, 0, 0, Source::Waiting}, {400, 400, 100, Source::Device}},
     Reason::None},
    {"SoundDelayHoldsTheLights", true, plan(1000, 1.0, 100),
     {{0, 0, 1000, Source::Waiting}, {50, 50, 1000, Source::Device}, {300, 300, 1200, Source::Device}},
     Reason::None},
    {"NegativeDelayPutsTheLightsAhead", true, plan(1000, 1.0, -100),
     {{0, 0, 1000, Source::Waiting}, {50, 50, 1150, Source::Device}},
     Reason::None},
    {"LoopFoldsTheTime", true, plan(1500, 1.0, 0, 1000, 2000),
     {{0, 0, 1500, Source::Waiting}, {10, 10, 1510, Source::Device}, {600, 600, 1100, Source::Device},
      {1700, 1700, 1200, Source::Device}},
     Reason::None},
    {"LoopAtHalfSpeed", true, plan(1000, 0.5, 0, 1000, 2000),
     {{0, 0, 1000, Source::Waiting}, {10, 10, 1005, Source::Device}, {2500, 2500, 1250, Source::Device}},
     Reason::None},
};

// Empty fixture that only carries a ClockCase to each test instance.
class SongClockTable : public ::testing::TestWithParam<ClockCase> {};

TEST_P(SongClockTable, FollowsTheHeardPosition)
{
    const ClockCase &c = GetParam();
    playback_test::FakeSoundOutput output;
    output.starts = c.deviceStarts;
    std::int64_t nowUs = 0;
    // The time function captures nowUs by reference, so whatever the loop assigns before poll() is
    // the system time the clock sees.
    SongClock clock(&output, [&] { return nowUs; });
    int ticks = 0;
    // Counting ticks lets the test require exactly one per poll, including polls that leave the
    // time unchanged.
    clock.setTickHandler([&] { ++ticks; });
    // A non-null source that reports every requested frame as read, so the clock tries to start
    // the device instead of running silent.
    struct Silence : playback::SoundSource {
        std::size_t read(float *, std::size_t frames) override { return frames; }
    } silence;
    clock.start(c.plan, &silence);
    for (const Step &s : c.steps) {
        nowUs = s.nowMs * 1000;
        // Both -1 and -2 reach the device as "no position"; -2 additionally marks it as having
        // given up.
        output.heard = s.heardMs >= 0 ? s.heardMs * 1000 : -1;
        output.gaveUp = s.heardMs == -2;
        clock.poll();
        EXPECT_EQ(clock.timeMs(), s.timeMs) << "at " << s.nowMs << " ms";
        EXPECT_EQ(clock.source(), s.source) << "at " << s.nowMs << " ms";
    }
    EXPECT_EQ(clock.reason(), c.finalReason);
    EXPECT_EQ(ticks, int(c.steps.size()));
    clock.stop();
    EXPECT_EQ(clock.source(), Source::Idle);
    // The device is stopped only when it actually started; with no device there is nothing to
    // stop.
    EXPECT_EQ(output.stopCount, c.deviceStarts ? 1 : 0);
}

// Each case's name becomes its test name, so the names must stay valid gtest identifiers and
// unique.
INSTANTIATE_TEST_SUITE_P(Cases, SongClockTable, ::testing::ValuesIn(ClockCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A null source means no sound. The output is never started, the reason is Silent, and after 40 ms
// the time is 300 + 40 = 340.
TEST(SongClock, WithoutSoundRunsSilentlyOnTheSystemClock)
{
    playback_test::FakeSoundOutput output;
    std::int64_t nowUs = 0;
    SongClock clock(&output, [&] { return nowUs; });
    clock.start(plan(300), nullptr);
    EXPECT_EQ(output.startCount, 0);
    EXPECT_EQ(clock.source(), Source::System);
    EXPECT_EQ(clock.reason(), Reason::Silent);
    nowUs = 40000;
    clock.poll();
    EXPECT_EQ(clock.timeMs(), 340);
}

} // namespace
