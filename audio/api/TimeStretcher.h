#pragma once

#include <cstddef>

namespace audio {

// Sound slowed or sped up as it streams, keeping its pitch. Channels are planar. Feed it
// samplesRequired() frames at a time and take what is available(); the first startDelay()
// frames out belong to the startPad() frames of silence it should be primed with.
class TimeStretcher {
public:
    virtual ~TimeStretcher() = default;

    virtual std::size_t startPad() const = 0;
    virtual std::size_t startDelay() const = 0;
    virtual std::size_t samplesRequired() const = 0;
    virtual std::size_t available() const = 0;
    virtual void process(const float *const *channels, std::size_t frames) = 0;
    virtual std::size_t retrieve(float *const *channels, std::size_t frames) = 0;
};

} // namespace audio
