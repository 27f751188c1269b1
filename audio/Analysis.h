#pragma once

#include "audio/api/Progress.h"

#include <span>
#include <vector>

// What the analysis finds in a song's mono mix (at audio::SampleRate). Each reports progress
// and throws Cancelled when asked to stop.
namespace audio {

// Beat times in ms, ascending.
std::vector<double> findBeats(std::span<const float> mono, Progress &progress);

// Note onset times in ms, ascending.
std::vector<double> findOnsets(std::span<const float> mono, Progress &progress);

// The level (RMS, linear full scale) of the band [lowerHz, upperHz] every 10 ms: element k
// covers [10k, 10k + 10) ms.
std::vector<float> bandLevels(std::span<const float> mono, double lowerHz, double upperHz, Progress &progress);

} // namespace audio
