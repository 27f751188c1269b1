#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace audio {

// WebM: VP9 and Opus. MP4: H.264 and AAC.
enum class VideoFormat { WebM, Mp4 };

struct VideoSpec {
    std::string path;
    VideoFormat format = VideoFormat::WebM;
    int width = 0, height = 0; // of the pictures given; the file's are scale× that, made even
    int scale = 1;
    int fps = 30;
    bool withSound = true; // false: no sound stream at all
};

// A video being written. Picture k starts at sample k·SampleRate/fps (rounded down) of the one
// sample clock the sound runs on, so picture and sound cannot drift; both start at 0. The file
// appears under its name only when finish() succeeds: until then it is written under a
// temporary name beside it, which a sink destroyed unfinished removes.
// Errors are AudioError naming the file.
class VideoSink {
public:
    virtual ~VideoSink() = default;

    // The next picture: width×height pixels, each a 32-bit 0xffRRGGBB in the machine's byte
    // order (QImage's RGB32), rows `strideBytes` apart.
    virtual void addPicture(const std::uint32_t *pixels, int strideBytes) = 0;
    // Interleaved stereo at SampleRate, continuing the sound given before.
    virtual void addSound(std::span<const float> stereo) = 0;
    // Flushes the encoders, closes the file and gives it its name.
    virtual void finish() = 0;
};

// Where picture `picture` starts, in samples of the sound.
inline std::int64_t pictureStart(std::int64_t picture, int fps, int sampleRate)
{
    return picture * sampleRate / fps;
}

} // namespace audio
