#pragma once

#include "SongClock.h"
#include "SoundOutput.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace audio {
class TimeStretcher;
}

namespace playback {

struct LoadedSong;

// What to play: a song (or silence) from a glowshow time, the clicks of a mark track mixed in.
struct SourcePlan {
    ClockPlan clock;                         // start, loop and speed, in glowshow time
    std::shared_ptr<const LoadedSong> song;  // none: silence (the clicks still sound)
    std::int32_t songOffsetMs = 0;           // song time = glowshow time + this
    std::vector<std::int64_t> clicksMs;      // glowshow times, sorted
    float clickVolume = 0.5f;                // 0..1
};

// The song as the device asks for it, from the plan's start and round its loop; below full speed
// stretched as it streams by the sound module that read it, keeping the pitch (a song without
// one is silent then rather than out of time). Clicks are mixed in after the stretch, so each
// stays one sharp click at its time.
class SongSource : public SoundSource {
public:
    explicit SongSource(SourcePlan plan);
    ~SongSource() override;

    std::size_t read(float *interleaved, std::size_t frames) override;

    // A click's sound: a short decaying tone.
    static constexpr int ClickFrames = OutputRate / 100;
    static float clickSample(int frame);

private:
    // The song's frames from the input cursor on, the loop folded in (silence outside the song).
    void readSong(float *interleaved, std::size_t frames);
    void readStretched(float *interleaved, std::size_t frames);
    void mixClicks(float *interleaved, std::size_t frames);
    // The output frame of the next click, or -1.
    std::int64_t nextClick();

    SourcePlan mPlan;
    std::int64_t mInputFrame;      // song frame read next
    std::int64_t mLoopFirstFrame;  // song frames of the loop
    std::int64_t mLoopEndFrame;
    std::int64_t mOutputFrame = 0; // output frames written so far
    // Clicks: the next one in the list and the round of the loop it belongs to.
    std::size_t mClick = 0;
    std::int64_t mRound = 0;
    std::int64_t mPendingClick = -2;
    std::vector<std::int64_t> mSounding; // output frames where clicks still sounding began
    std::unique_ptr<audio::TimeStretcher> mStretcher;
    std::int64_t mStretchDelay = 0; // frames of the stretcher's own delay still to drop
    std::vector<float> mLeft, mRight, mInterleaved;
};

} // namespace playback
