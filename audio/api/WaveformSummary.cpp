/*
 * Builds and queries a pyramid of min, max and RMS over a run of mono samples. The constructor
 * reads the samples once, in buckets of 64. Each finished bucket is stored at its level and merged
 * into the pending bucket of the level above, which is stored once it holds two children, so a
 * bucket at level L covers 64·2^L samples. Values are kept as int16 fractions of Scale. bucket
 * decodes one entry, over merges a range of one level, and columns gives one Peak per pixel,
 * either from the raw samples or from over at levelFor's level.
 */
#include "audio/api/WaveformSummary.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

// Full scale 1.0 maps to 32767, and a stored value v reads back as v / 32767.
constexpr float Scale = 32767.0f;

// A bucket while it is built: exact sums, so a coarse level is not built from rounded values.
struct Accumulator {
    float min = 0;
    float max = 0;
    double sumSquares = 0;
    std::int64_t count = 0;
    // How many halves have been merged; emit stores the parent at two.
    int children = 0;

    void add(const Accumulator &child)
    {
        // The first child sets min and max outright, since a fresh accumulator's 0 would otherwise
        // bound them: an all-positive bucket would keep a min of 0.
        min = count ? std::min(min, child.min) : child.min;
        max = count ? std::max(max, child.max) : child.max;
        sumSquares += child.sumSquares;
        count += child.count;
        ++children;
    }
};

// `scaled` is already rounded the way its value needs.
std::int16_t stored(float scaled)
{
    if (std::isnan(scaled))
        return 0;
    // Out-of-range values such as 1.5 × Scale clamp to 32767 before the cast; NaN stores as 0.
    return std::int16_t(std::clamp(scaled, -Scale, Scale));
}

Accumulator gather(std::span<const float> samples)
{
    Accumulator bucket;
    if (samples.empty())
        return bucket;
    bucket.min = bucket.max = samples[0];
    for (const float s : samples) {
        bucket.min = std::min(bucket.min, s);
        bucket.max = std::max(bucket.max, s);
        bucket.sumSquares += double(s) * s;
    }
    bucket.count = std::int64_t(samples.size());
    return bucket;
}

Peak peakOf(std::span<const float> samples)
{
    const Accumulator bucket = gather(samples);
    if (bucket.count == 0)
        return {};
    return {bucket.min, bucket.max, float(std::sqrt(bucket.sumSquares / double(bucket.count)))};
}

} // namespace

WaveformSummary::WaveformSummary(std::span<const float> samples) : mSampleCount(std::int64_t(samples.size()))
{
    // 16 − 6 + 1 = 11 levels, with buckets of 64 up to 65536 samples.
    const int levels = CoarsestShift - FinestShift + 1;
    mLevels.resize(levels);
    for (int level = 0; level < levels; ++level)
        mLevels[std::size_t(level)].reserve(std::size_t((mSampleCount + bucketSize(level) - 1) / bucketSize(level)));

    // One pass: each finished bucket is stored and handed to the level above, which stores its
    // bucket once it has both halves.
    std::vector<Accumulator> pending(levels);
    const auto emit = [&](int level, Accumulator bucket) {
        for (;;) {
            mLevels[std::size_t(level)].push_back(
                {stored(std::floor(bucket.min * Scale)), stored(std::ceil(bucket.max * Scale)),
                 stored(std::round(float(std::sqrt(bucket.sumSquares / double(bucket.count))) * Scale))});
            if (++level == levels)
                return;
            Accumulator &parent = pending[std::size_t(level)];
            parent.add(bucket);
            // With only its first half the parent waits for the next bucket.
            if (parent.children < 2)
                return;
            // The full parent carries on as the bucket one level up, and its slot is cleared for
            // the next pair.
            bucket = parent;
            parent = {};
        }
    };

    const std::size_t finest = std::size_t(bucketSize(0));
    // The last level-0 bucket may be short: 100 samples give buckets of 64 and 36.
    for (std::size_t start = 0; start < samples.size(); start += finest)
        emit(0, gather(samples.subspan(start, std::min(finest, samples.size() - start))));
    // The last bucket of a level may have only its first half.
    for (int level = 1; level < levels; ++level)
        if (pending[std::size_t(level)].children > 0) {
            const Accumulator half = pending[std::size_t(level)];
            pending[std::size_t(level)] = {};
            emit(level, half);
        }
}

Peak WaveformSummary::bucket(int level, std::int64_t index) const
{
    // Unchecked: level and index must be within the built levels.
    const Stored &s = mLevels[std::size_t(level)][std::size_t(index)];
    return {s.min / Scale, s.max / Scale, s.rms / Scale};
}

int WaveformSummary::levelFor(double samplesPerPixel) const
{
    int level = 0;
    // For example, 300 samples per pixel passes 128 and 256 but stops before 512, giving level 2.
    while (level + 1 < levelCount() && double(bucketSize(level + 1)) <= samplesPerPixel)
        ++level;
    return level;
}

Peak WaveformSummary::over(std::int64_t first, std::int64_t last, int level) const
{
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, mSampleCount);
    if (first >= last || mLevels.empty())
        return {};
    const int shift = FinestShift + level;
    const std::int64_t size = bucketSize(level);
    // Shifting divides by the bucket size: at level 0, [100, 300) gives buckets 1 to 4, which
    // widen the range to [64, 320).
    const std::int64_t firstBucket = first >> shift;
    const std::int64_t lastBucket = (last - 1) >> shift;
    Peak result = bucket(level, firstBucket);
    double sumSquares = 0;
    std::int64_t count = 0;
    for (std::int64_t b = firstBucket; b <= lastBucket; ++b) {
        const Peak p = bucket(level, b);
        // The song's last bucket may be short, so its squares are weighted by its real length and
        // the RMS comes out as a mean over samples.
        const std::int64_t n = std::min(size, mSampleCount - b * size);
        result.min = std::min(result.min, p.min);
        result.max = std::max(result.max, p.max);
        sumSquares += double(p.rms) * p.rms * double(n);
        count += n;
    }
    result.rms = float(std::sqrt(sumSquares / double(count)));
    return result;
}

std::vector<Peak> WaveformSummary::columns(std::int64_t first, std::int64_t last, int pixels,
                                           std::span<const float> samples) const
{
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, mSampleCount);
    if (pixels <= 0 || first >= last)
        return {};
    const double samplesPerPixel = double(last - first) / pixels;
    // Raw samples are read only when a pixel spans fewer than 64 samples and the given samples
    // reach last.
    const bool exact = samplesPerPixel < double(bucketSize(0)) && std::int64_t(samples.size()) >= last;
    const int level = levelFor(samplesPerPixel);
    std::vector<Peak> result(static_cast<std::size_t>(pixels));
    for (int x = 0; x < pixels; ++x) {
        const std::int64_t a = first + (last - first) * x / pixels;
        // b is at least a + 1, so with more pixels than samples each column still covers one
        // sample. With 10 samples over 20 pixels, columns 0 and 1 both read sample 0.
        const std::int64_t b = std::max(a + 1, first + (last - first) * (x + 1) / pixels);
        result[std::size_t(x)] =
            exact ? peakOf(samples.subspan(std::size_t(a), std::size_t(std::min(b, last) - a))) : over(a, b, level);
    }
    return result;
}

std::size_t WaveformSummary::memoryBytes() const
{
    // Capacity counts reserved room, not only filled entries.
    std::size_t bytes = sizeof *this + mLevels.capacity() * sizeof(std::vector<Stored>);
    for (const auto &level : mLevels)
        bytes += level.capacity() * sizeof(Stored);
    return bytes;
}

} // namespace audio
