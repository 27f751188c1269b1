#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace audio {

// The sound of a run of samples as a waveform draws it.
struct Peak {
    float min = 0;
    float max = 0;
    float rms = 0;
};

// Minimum, maximum and RMS per bucket of 64, 128, ... 65536 samples, so that a waveform at any
// zoom is drawn in time proportional to its pixels. Values are kept as 16-bit fractions of full
// scale (min rounded down, max up, so the drawn outline always holds the samples): all levels
// together take 3/64 of the bytes of the float samples they summarise.
class WaveformSummary {
public:
    static constexpr int FinestShift = 6;
    static constexpr int CoarsestShift = 16;

    WaveformSummary() = default;
    explicit WaveformSummary(std::span<const float> samples);

    std::int64_t sampleCount() const { return mSampleCount; }
    int levelCount() const { return int(mLevels.size()); }
    static std::int64_t bucketSize(int level) { return std::int64_t(1) << (FinestShift + level); }
    std::int64_t bucketCount(int level) const { return std::int64_t(mLevels[std::size_t(level)].size()); }
    Peak bucket(int level, std::int64_t index) const;

    // The coarsest level whose buckets are no wider than a pixel.
    int levelFor(double samplesPerPixel) const;
    // Over the samples [first, last) widened to whole buckets of `level`.
    Peak over(std::int64_t first, std::int64_t last, int level) const;
    // One peak per pixel column for the samples [first, last). Below a bucket per pixel the
    // samples themselves are read, when given.
    std::vector<Peak> columns(std::int64_t first, std::int64_t last, int pixels,
                              std::span<const float> samples = {}) const;

    std::size_t memoryBytes() const;

private:
    struct Stored {
        std::int16_t min;
        std::int16_t max;
        std::int16_t rms;
    };

    std::int64_t mSampleCount = 0;
    std::vector<std::vector<Stored>> mLevels;
};

} // namespace audio
