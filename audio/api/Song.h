#pragma once

#include "audio/api/Pcm.h"
#include "audio/api/SongInfo.h"

#include <vector>

namespace audio {

// A song read into memory: stereo to play, and the mono mix (at the same SampleRate) that the
// analysis and the waveform use.
struct Song {
    SongInfo info;
    Pcm stereo;
    std::vector<float> mono;
};

} // namespace audio
