/*
 * SoundFrameClock ticks either from a SongClock that follows the sound output or from a
 * TimerClock. Once a sound plan is set, ticks follow the heard position and the timer stays
 * stopped. Without a plan the timer runs at the set interval and the output is never started. As
 * in playback, each tick sets the next frame's length.
 */
#include "playback/SoundFrameClock.h"
#include "playback/TimerClock.h"

#include "FakeSoundOutput.h"

#include <gtest/gtest.h>

#include <vector>

using playback::SoundFrameClock;

namespace {

// The preview's frames as playback sets them: each tick sets the next frame's length.
TEST(SoundFrameClock, WithASongTicksWhenTheSoundHeardReachesEachFrame)
{
    playback::TimerClock timer;
    auto output = std::make_unique<playback_test::FakeSoundOutput>();
    playback_test::FakeSoundOutput &device = *output;
    std::int64_t nowUs = 0;
    SoundFrameClock clock(timer, std::move(output), [&] { return nowUs; });
    const std::vector<int> lengths = {100, 200, 50, 300};
    std::vector<std::int64_t> tickedAt; // heard ms
    std::size_t frame = 0;
    // Records the heard ms at each tick and sets the next frame's length. The first tick comes
    // when the position leaves 0, and the lengths then place the next ticks at 100, 300, 350 and
    // 650.
    clock.setTickHandler([&] {
        tickedAt.push_back(device.heard / 1000);
        if (frame < lengths.size())
            clock.setInterval(lengths[frame++]);
    });
    clock.setInterval(100); // playback's first interval: with a song the first frame comes at once
    // Even an empty plan counts as a song, so withSound() turns true and the timer is not started.
    clock.setSound(playback::SourcePlan{});
    clock.setRunning(true);
    EXPECT_TRUE(clock.withSound());
    EXPECT_FALSE(timer.running());
    // Heard ms -> ticks so far.
    const std::vector<std::pair<std::int64_t, std::size_t>> table = {
        {0, 0}, {0, 0}, {1, 1}, {99, 1}, {100, 2}, {299, 2}, {300, 3}, {349, 3}, {350, 4}, {649, 4}, {650, 5}};
    for (const auto &[heardMs, ticks] : table) {
        device.heard = heardMs * 1000;
        nowUs += 1000;
        clock.songClock().poll();
        EXPECT_EQ(tickedAt.size(), ticks) << "heard " << heardMs;
    }
    // Stopping the clock stops the sound device exactly once.
    clock.setRunning(false);
    EXPECT_FALSE(clock.running());
    EXPECT_EQ(device.stopCount, 1);
}

TEST(SoundFrameClock, WithoutASongTheTimerRuns)
{
    playback::TimerClock timer;
    timer.setApplicationActive(true);
    auto output = std::make_unique<playback_test::FakeSoundOutput>();
    playback_test::FakeSoundOutput &device = *output;
    // No time function is passed here, unlike the song test.
    SoundFrameClock clock(timer, std::move(output));
    clock.setInterval(250);
    clock.setRunning(true);
    EXPECT_TRUE(timer.running());
    EXPECT_EQ(timer.interval(), 250);
    EXPECT_EQ(device.startCount, 0);
    clock.setRunning(false);
    EXPECT_FALSE(timer.running());
}

} // namespace
