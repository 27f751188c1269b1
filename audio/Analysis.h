#pragma once

#include "audio/api/Progress.h"
#include "audio/api/SoundApi.h"

#include <vector>

// What the sound side finds in a song: its beats and tempo, its note onsets and the level of a
// frequency band over time.
namespace audio {

using BeatResult = BeatTimes;

// mono: samples at SampleRate. Throws Cancelled when progress.cancelled().
BeatResult findBeats(const std::vector<float> &mono, Progress &progress);
std::vector<double> findOnsets(const std::vector<float> &mono, Progress &progress);
// Level of the band [lowerHz, upperHz] in 10 ms steps, 0..1.
std::vector<float> bandLevels(const std::vector<float> &mono, double lowerHz, double upperHz, Progress &progress);

} // namespace audio
