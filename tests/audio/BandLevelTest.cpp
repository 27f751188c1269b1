#include "BeatsTestSignals.h"

#include "audio/Analysis.h"
#include "audio/api/Pcm.h"

#include <gtest/gtest.h>

namespace {

std::vector<float> mixed(std::vector<float> a, const std::vector<float> &b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        a[i] += b[i];
    return a;
}

// 100 Hz at half scale from 0.5 s to 1.5 s, at quarter scale from 2 s to 3 s; 3 kHz from 3.5 s to 4 s.
std::vector<float> song()
{
    return mixed(mixed(beatstest::makeTone(100, 0.5, 500, 1500, 4.5), beatstest::makeTone(100, 0.25, 2000, 3000, 4.5)),
                 beatstest::makeTone(3000, 0.5, 3500, 4000, 4.5));
}

TEST(BandLevel, LevelFollowsTheBandInTenMsStepsWith48DbBelowTheLoudestStep)
{
    const std::vector<float> mono = song();
    const struct {
        double lowerHz, upperHz;
        double atMs;
        float level;
    } cases[] = {
        {50, 150, 1000, 1.0f},      // the loudest step
        {50, 150, 2500, 0.875f},    // 6 dB lower: 1 - 6/48
        {50, 150, 250, 0.0f},       // silence
        {50, 150, 3750, 0.0f},      // the other band's tone
        {150, 50, 1000, 1.0f},      // bounds either way round
        {2000, 4000, 3750, 1.0f},   // the high tone in its band
        {2000, 4000, 1000, 0.0f},   // the low tone does not leak into it
        {95, 105, 1000, 1.0f},      // a band narrower than an FFT bin
        {30000, 40000, 1000, 0.0f}, // above what the rate holds
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.lowerHz << "-" << c.upperHz << " Hz at " << c.atMs << " ms");
        audio::Progress progress;
        const std::vector<float> levels = audio::bandLevels(mono, c.lowerHz, c.upperHz, progress);
        ASSERT_EQ(levels.size(), 450u);
        EXPECT_NEAR(levels[std::size_t(c.atMs / 10)], c.level, 0.02);
    }
}

TEST(BandLevel, StepsLineUpWithTheSound)
{
    audio::Progress progress;
    const std::vector<float> levels = audio::bandLevels(song(), 50, 150, progress);
    // The tone starts at 500 ms: dark two steps before, lit two steps after (the window is 46 ms).
    EXPECT_LT(levels[47], 0.3f);
    EXPECT_GT(levels[53], 0.7f);
    EXPECT_GT(levels[147], 0.7f);
    EXPECT_LT(levels[153], 0.3f);
}

} // namespace
