/*
 * Makes the stereo sound the device pulls. read fills a block straight from the song's stereo PCM,
 * or through a time stretcher fed by that same reader, then mixes in clicks and advances the
 * output frame count. songFrame maps glowshow time plus the song offset to song frames, and the
 * loop wraps the input cursor. Clicks are placed in output frames, so nextClick converts their
 * glowshow times through the speed and the loop rounds. That click state and mOutputFrame carry
 * from block to block, so blocks must be read in order.
 */
#include "SongSource.h"

#include "SongStore.h"

#include "audio/api/SoundApi.h"

#include <algorithm>
#include <cmath>

namespace playback {

namespace {

// This caps the frames handed to the stretcher at once: it is opened with this size, and each
// refill is clamped to it.
constexpr std::size_t MaxProcessFrames = 4096;

std::int64_t songFrame(std::int64_t glowshowMs, std::int32_t songOffsetMs)
{
    // If OutputRate were 48000, glowshow 1000 ms with offset -200 would give frame 38400. Negative
    // frames fall before the song and play as silence.
    return std::llround(double(glowshowMs + songOffsetMs) * OutputRate / 1000.0);
}

} // namespace

float SongSource::clickSample(int frame)
{
    // Any offset outside the click's frames is silent, so mixClicks can ask for any frame.
    if (frame < 0 || frame >= ClickFrames)
        return 0.0f;
    const double t = double(frame) / OutputRate;
    // A 1500 Hz sine under a fade that falls by a factor of e every 2.5 ms, cut off after
    // ClickFrames, a hundredth of a second.
    return float(std::sin(2.0 * M_PI * 1500.0 * t) * std::exp(-t * 400.0));
}

SongSource::SongSource(SourcePlan plan)
    : mPlan(std::move(plan)), mInputFrame(songFrame(mPlan.clock.startMs, mPlan.songOffsetMs)),
      mLoopFirstFrame(songFrame(mPlan.clock.loopFirstMs, mPlan.songOffsetMs)),
      mLoopEndFrame(songFrame(mPlan.clock.loopEndMs, mPlan.songOffsetMs))
{
    // Sorting lets lower_bound and nextClick's rounds work. The first click is the first one at or
    // after startMs.
    std::sort(mPlan.clicksMs.begin(), mPlan.clicksMs.end());
    mClick = std::size_t(std::lower_bound(mPlan.clicksMs.begin(), mPlan.clicksMs.end(), mPlan.clock.startMs) -
                         mPlan.clicksMs.begin());
    // A speed that is not positive plays at full speed.
    if (mPlan.clock.speed <= 0.0)
        mPlan.clock.speed = 1.0;
    // Any speed other than 1 needs a stretcher with ratio 1/speed, so speed 0.5 stretches by 2.
    // Without one the song is dropped: readSong then gives silence, and clicks still sound.
    if (mPlan.clock.speed != 1.0 && mPlan.song) {
        if (mPlan.song->sound)
            mStretcher = mPlan.song->sound->openStretcher(OutputRate, 2, 1.0 / mPlan.clock.speed, MaxProcessFrames);
        if (!mStretcher) {
            mPlan.song = nullptr;
            return;
        }
        // Primed with silence, its own delay dropped, the first frame out is the first frame in.
        const std::size_t pad = mStretcher->startPad();
        // Both channels are primed with the same pad of zeros. The startDelay frames taken next
        // are dropped from the front of the output in readStretched.
        mLeft.assign(pad, 0.0f);
        const float *silence[2] = {mLeft.data(), mLeft.data()};
        mStretcher->process(silence, pad);
        mStretchDelay = std::int64_t(mStretcher->startDelay());
    }
}

SongSource::~SongSource() = default;

std::size_t SongSource::read(float *interleaved, std::size_t frames)
{
    if (mStretcher)
        readStretched(interleaved, frames);
    else
        readSong(interleaved, frames);
    mixClicks(interleaved, frames);
    mOutputFrame += std::int64_t(frames);
    // Every block is filled in full, with silence past the song, so the full count is always
    // answered.
    return frames;
}

void SongSource::readSong(float *interleaved, std::size_t frames)
{
    const audio::Pcm *pcm = mPlan.song ? &mPlan.song->song.stereo : nullptr;
    // Only two-channel PCM is read; anything else counts as 0 frames and plays silence.
    const std::int64_t songFrames = pcm && pcm->channels == 2 ? pcm->frameCount() : 0;
    // The loop is checked again in frames, since rounding could make it empty.
    const bool loops = mPlan.clock.loops() && mLoopEndFrame > mLoopFirstFrame;
    for (std::size_t i = 0; i < frames; ++i) {
        // The cursor wraps before reading, so the frame at mLoopEndFrame is never played: a loop
        // [100, 200) reads 199 and then 100.
        if (loops && mInputFrame >= mLoopEndFrame)
            mInputFrame = mLoopFirstFrame;
        // Before frame 0 and past the song's end the output is silent, but the cursor still
        // advances, so time keeps running.
        const bool inSong = mInputFrame >= 0 && mInputFrame < songFrames;
        interleaved[2 * i] = inSong ? pcm->samples[std::size_t(2 * mInputFrame)] : 0.0f;
        interleaved[2 * i + 1] = inSong ? pcm->samples[std::size_t(2 * mInputFrame + 1)] : 0.0f;
        ++mInputFrame;
    }
}

void SongSource::readStretched(float *interleaved, std::size_t frames)
{
    std::size_t done = 0;
    // Alternates between draining what the stretcher has and feeding it more song until the block
    // is full.
    while (done < frames) {
        const std::size_t available = mStretcher->available();
        if (available > 0) {
            const std::size_t want = std::min(available, frames - done);
            mLeft.resize(want);
            mRight.resize(want);
            float *out[2] = {mLeft.data(), mRight.data()};
            const std::size_t got = mStretcher->retrieve(out, want);
            // The stretcher's own delay is cut from the front of its output, so early retrievals
            // may fill fewer frames than they got.
            const std::size_t drop = std::size_t(std::min<std::int64_t>(mStretchDelay, std::int64_t(got)));
            mStretchDelay -= std::int64_t(drop);
            for (std::size_t i = drop; i < got; ++i, ++done) {
                interleaved[2 * done] = mLeft[i];
                interleaved[2 * done + 1] = mRight[i];
            }
            continue;
        }
        // At least 256 and at most MaxProcessFrames are fed, whatever the stretcher asks for. They
        // are read unstretched and split into the planar buffers it takes.
        const std::size_t need =
            std::clamp<std::size_t>(mStretcher->samplesRequired(), 256, MaxProcessFrames);
        mInterleaved.resize(need * 2);
        readSong(mInterleaved.data(), need);
        mLeft.resize(need);
        mRight.resize(need);
        for (std::size_t i = 0; i < need; ++i) {
            mLeft[i] = mInterleaved[2 * i];
            mRight[i] = mInterleaved[2 * i + 1];
        }
        const float *in[2] = {mLeft.data(), mRight.data()};
        mStretcher->process(in, need);
    }
}

// The sorted clicks are walked once per round. Round 0 covers clicks from startMs on; each later
// round covers the clicks in [loopFirstMs, loopEndMs).
std::int64_t SongSource::nextClick()
{
    const auto &clicks = mPlan.clicksMs;
    const ClockPlan &c = mPlan.clock;
    for (;;) {
        const bool inRound = mClick < clicks.size() && (!c.loops() || clicks[mClick] < c.loopEndMs);
        if (inRound) {
            // Output milliseconds from the start to this round's first glowshow time, then on.
            const double roundStartMs =
                mRound == 0 ? 0.0 : double(c.loopEndMs - c.startMs) + double(mRound - 1) * double(c.loopEndMs - c.loopFirstMs);
            // Example: start 500, loop [0, 2000), speed 0.5. A round 0 click at 800 gives
            // (0+800-500)/0.5 = 600 ms. Round 1 begins 1500 glowshow ms in, so its click at 100
            // gives (1500+100-0)/0.5 = 3200 ms.
            const double base = double(mRound == 0 ? c.startMs : c.loopFirstMs);
            const double ms = (roundStartMs + double(clicks[mClick]) - base) / c.speed;
            ++mClick;
            return std::llround(ms * OutputRate / 1000.0);
        }
        if (!c.loops())
            return -1;
        const auto first = std::lower_bound(clicks.begin(), clicks.end(), c.loopFirstMs);
        // With no click inside the loop there are no more clicks, so an empty loop cannot spin
        // forever.
        if (first == clicks.end() || *first >= c.loopEndMs)
            return -1;
        ++mRound;
        mClick = std::size_t(first - clicks.begin());
    }
}

void SongSource::mixClicks(float *interleaved, std::size_t frames)
{
    if (mPlan.clicksMs.empty() || mPlan.clickVolume <= 0.0f)
        return;
    const std::int64_t blockEnd = mOutputFrame + std::int64_t(frames);
    // -2 means not yet asked and -1 means no clicks are left.
    if (mPendingClick == -2)
        mPendingClick = nextClick();
    // Every click starting before this block's end joins the sounding list.
    while (mPendingClick >= 0 && mPendingClick < blockEnd) {
        mSounding.push_back(mPendingClick);
        mPendingClick = nextClick();
    }
    for (const std::int64_t start : mSounding) {
        // A click begun in an earlier block resumes where that block stopped and is cut at this
        // block's end.
        const std::int64_t from = std::max(start, mOutputFrame);
        const std::int64_t to = std::min(start + ClickFrames, blockEnd);
        for (std::int64_t f = from; f < to; ++f) {
            const float s = clickSample(int(f - start)) * mPlan.clickVolume;
            const std::size_t i = std::size_t(f - mOutputFrame);
            // The click is added on top of the song in both channels, with no limiting here.
            interleaved[2 * i] += s;
            interleaved[2 * i + 1] += s;
        }
    }
    // Clicks finished by the block's end are dropped; the rest carry into the next block.
    std::erase_if(mSounding, [blockEnd](std::int64_t start) { return start + ClickFrames <= blockEnd; });
}

} // namespace playback
