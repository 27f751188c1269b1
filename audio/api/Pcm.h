#pragma once

#include <cstdint>
#include <vector>

// Sound as the rest of the program sees it: 32-bit float samples at one fixed rate.
namespace audio {

// Every song is read (resampled) to this rate, so times and sample indexes convert one way.
inline constexpr int SampleRate = 44100;

// Interleaved samples; `channels` is 2 for playing, 1 for analysis.
struct Pcm {
    int sampleRate = SampleRate;
    int channels = 2;
    std::vector<float> samples;

    std::int64_t frameCount() const { return channels > 0 ? std::int64_t(samples.size()) / channels : 0; }
    double durationMs() const { return sampleRate > 0 ? frameCount() * 1000.0 / sampleRate : 0.0; }
};

} // namespace audio
