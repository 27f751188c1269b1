#pragma once

#include "audio/api/TimeStretcher.h"

#include <memory>

namespace audio {

// Rubber Band in its real-time mode. `timeRatio` 2 plays at half speed. Processes at most
// `maxFrames` frames a call.
std::unique_ptr<TimeStretcher> openStretcher(int sampleRate, int channels, double timeRatio, std::size_t maxFrames);

} // namespace audio
