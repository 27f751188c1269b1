#pragma once

#include "audio/api/VideoSink.h"

#include <memory>

namespace audio {

// Opens `spec.path` for writing as a video with Debian's FFmpeg libraries. Errors (no such
// encoder, a folder that cannot be written) are AudioError naming the file.
std::unique_ptr<VideoSink> openVideoWriter(const VideoSpec &spec);

// The encoders each format uses, as FFmpeg names them.
const char *videoEncoderName(VideoFormat format);
const char *soundEncoderName(VideoFormat format);

} // namespace audio
