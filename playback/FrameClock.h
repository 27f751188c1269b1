#pragma once

#include <cstdint>
#include <functional>

namespace playback {

// The time playback shows frames by: it calls the tick handler each time a frame's length has
// passed on this clock. The first clock is a timer; a song's clock ticks by the position the
// sound device reports as heard, so the lights follow what is heard.
class FrameClock {
public:
    virtual ~FrameClock() = default;

    // The length of the frames from now on, in milliseconds. An unchanged length keeps the
    // running schedule, so the time spent drawing a frame never adds to the next.
    virtual void setInterval(int milliseconds) = 0;
    virtual int interval() const = 0;
    // Stopped, no tick comes; started, the first comes one interval later.
    virtual void setRunning(bool running) = 0;
    virtual bool running() const = 0;

    // Glowshow time in milliseconds for a clock that tells time by itself (a song's, which
    // follows the sound heard); -1 for one that only ticks.
    virtual std::int64_t timeMs() const { return -1; }

    void setTickHandler(std::function<void()> handler) { mTick = std::move(handler); }

protected:
    void tick()
    {
        if (mTick)
            mTick();
    }

private:
    std::function<void()> mTick;
};

} // namespace playback
