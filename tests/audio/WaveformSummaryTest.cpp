#include "audio/api/WaveformSummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace audio;

namespace {

// One 16-bit step, the summary's resolution.
constexpr float Step = 1.0f / 32767;

std::vector<float> randomPcm(std::size_t n, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> amplitude(0.0f, 1.0f);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::vector<float> pcm(n);
    // Loud and quiet stretches, so the levels differ from bucket to bucket.
    float scale = 1;
    for (std::size_t i = 0; i < n; ++i) {
        if (i % 5000 == 0)
            scale = amplitude(generator);
        pcm[i] = scale * sample(generator);
    }
    return pcm;
}

Peak bruteForce(const std::vector<float> &pcm, std::int64_t first, std::int64_t last)
{
    Peak p{pcm[std::size_t(first)], pcm[std::size_t(first)], 0};
    double sum = 0;
    for (std::int64_t i = first; i < last; ++i) {
        p.min = std::min(p.min, pcm[std::size_t(i)]);
        p.max = std::max(p.max, pcm[std::size_t(i)]);
        sum += double(pcm[std::size_t(i)]) * pcm[std::size_t(i)];
    }
    p.rms = float(std::sqrt(sum / double(last - first)));
    return p;
}

void expectPeak(const Peak &got, const Peak &want)
{
    // The outline holds the samples and is at most a step wider.
    EXPECT_LE(got.min, want.min);
    EXPECT_GE(got.min, want.min - Step);
    EXPECT_GE(got.max, want.max);
    EXPECT_LE(got.max, want.max + Step);
    EXPECT_NEAR(got.rms, want.rms, 2 * Step);
}

// An odd length: every level ends on a part-filled bucket.
const std::vector<float> Pcm = randomPcm(1'000'003, 1);

TEST(WaveformSummaryTest, ARangeMatchesTheSamplesOfTheBucketsItTouchesAtEveryLevel)
{
    const WaveformSummary summary(Pcm);
    ASSERT_EQ(summary.levelCount(), 11);
    for (int level = 0; level < summary.levelCount(); ++level) {
        const std::int64_t size = WaveformSummary::bucketSize(level);
        ASSERT_EQ(summary.bucketCount(level), (std::int64_t(Pcm.size()) + size - 1) / size) << level;
    }
    const struct {
        std::int64_t first;
        std::int64_t last;
        int level;
    } cases[] = {
        {0, 64, 0},                    // the first bucket
        {64 * 100, 64 * 137, 0},       // a run of buckets
        {1'000'003 - 3, 1'000'003, 0}, // the last, part-filled bucket
        {999'872, 1'000'003, 0},       // two full buckets and the 3-sample one, weighted by length
        {0, 1'000'003, 0},             // everything
        {1024 * 7, 1024 * 9, 4},       // a middle level
        {65536, 65536 * 3, 10},        // the coarsest
        {65536 * 15, 1'000'003, 10},   // the coarsest level's part-filled bucket
        {131072, 262144, 9},           // a single bucket of a high level, built from 512 finest
        {100, 101, 0},                 // within a bucket: the whole bucket
        {63, 65, 0},                   // across a boundary: both buckets
        {5000, 70'000, 3},
        {999'999, 1'000'003, 10},
        {-50, 10, 2}, // before the start: clipped
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.first << ".." << c.last << " level " << c.level);
        const std::int64_t size = WaveformSummary::bucketSize(c.level);
        const std::int64_t first = std::max<std::int64_t>(c.first, 0) / size * size;
        const std::int64_t last = std::min<std::int64_t>((c.last + size - 1) / size * size, std::int64_t(Pcm.size()));
        expectPeak(summary.over(c.first, c.last, c.level), bruteForce(Pcm, first, last));
    }
}

TEST(WaveformSummaryTest, ColumnsUseTheCoarsestLevelWithABucketPerPixelAndHoldTheirSamples)
{
    const WaveformSummary summary(Pcm);
    const struct {
        std::int64_t first;
        std::int64_t last;
        int pixels;
        int level; // expected level
    } cases[] = {
        {0, 1'000'003, 800, 4},                 // 1250 samples a pixel: 1024-sample buckets
        {0, 1'000'003, 7, 10},                  // wider than the coarsest bucket a pixel
        {12'345, 112'345, 1000, 0},             // 100 a pixel: 64
        {500'000, 500'000 + 128 * 300, 300, 1}, // exactly 128 a pixel
        {3, 1003, 200, 0},                      // 5 a pixel: finer than any bucket
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.first << ".." << c.last << " in " << c.pixels);
        const double perPixel = double(c.last - c.first) / c.pixels;
        EXPECT_EQ(summary.levelFor(perPixel), c.level);
        const std::vector<Peak> columns = summary.columns(c.first, c.last, c.pixels);
        const std::vector<Peak> exact = summary.columns(c.first, c.last, c.pixels, Pcm);
        ASSERT_EQ(int(columns.size()), c.pixels);
        for (int x = 0; x < c.pixels; ++x) {
            const std::int64_t a = c.first + (c.last - c.first) * x / c.pixels;
            const std::int64_t b = c.first + (c.last - c.first) * (x + 1) / c.pixels;
            const Peak truth = bruteForce(Pcm, a, b);
            ASSERT_LE(columns[std::size_t(x)].min, truth.min) << x;
            ASSERT_GE(columns[std::size_t(x)].max, truth.max) << x;
            if (perPixel < 64) {
                // With the samples at hand, a fine zoom draws them exactly.
                ASSERT_EQ(exact[std::size_t(x)].min, truth.min) << x;
                ASSERT_EQ(exact[std::size_t(x)].max, truth.max) << x;
            }
        }
    }
}

TEST(WaveformSummaryTest, SummaryTakesAtMostASixteenthOfTheMonoPcm)
{
    const struct {
        std::size_t samples;
    } cases[] = {{44100 * 10}, {44100 * 240}};
    for (const auto &c : cases) {
        const std::vector<float> pcm(c.samples, 0.25f);
        const WaveformSummary summary(pcm);
        EXPECT_LE(summary.memoryBytes() * 16, c.samples * sizeof(float)) << c.samples;
    }
}

} // namespace
