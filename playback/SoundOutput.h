#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace playback {

inline constexpr int OutputRate = 44100;

// What a sound output plays: interleaved stereo float frames at OutputRate, asked for as the
// device needs them (on the thread that started the output).
class SoundSource {
public:
    virtual ~SoundSource() = default;
    // Fills up to `frames` frames and answers how many it wrote; never fewer while it has more.
    virtual std::size_t read(float *interleaved, std::size_t frames) = 0;
};

// A sound device behind a seam, so that the clock can be tried against a scripted one.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts playing `source` from its first frame; false with the reason when no device plays.
    virtual bool start(SoundSource &source, QString &why) = 0;
    virtual void stop() = 0;
    // Microseconds of the source heard so far (consumed by the device minus what still waits in
    // its buffers); negative while the device has not told yet. It may stand still for a while
    // after the start.
    virtual std::int64_t heardUs() const = 0;
    // The device gave up while playing (it was unplugged, the server went away).
    virtual bool failed() const = 0;
};

} // namespace playback
