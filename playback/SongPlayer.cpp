/*
 * Drives a play. planClock turns a request's frames into a ClockPlan. play hands that plan and an
 * optional SongSource to the SongClock. Each clock tick runs onTick, which maps the clock's time
 * to a frame and emits playhead and frame signals. pause, or reaching the end of a play that does
 * not loop, stops the clock and drops the source. mOutput is declared before mClock, so it is
 * destroyed after the clock that holds a raw pointer to it.
 */
#include "SongPlayer.h"

#include <algorithm>
#include <cstdlib>

namespace playback {

namespace {
// The play-head moves at least this often in glowshow time (a display's frame).
constexpr std::int64_t PlayheadStepMs = 15;
} // namespace

SongPlayer::SongPlayer(std::unique_ptr<SoundOutput> output, SongClock::Now now, QObject *parent)
    : QObject(parent), mOutput(std::move(output)), mClock(std::make_unique<SongClock>(mOutput.get(), std::move(now)))
{
    // Every clock tick lands in onTick, and the clock's source changes are passed on as
    // soundChanged.
    mClock->setTickHandler([this] { onTick(); });
    connect(mClock.get(), &SongClock::sourceChanged, this, &SongPlayer::soundChanged);
}

SongPlayer::~SongPlayer()
{
    // Whoever listens may be going down too: a player that goes says nothing more.
    blockSignals(true);
    mClock->stop();
}

bool SongPlayer::planClock(PlayRequest &request, double speed, std::int64_t soundDelayMs)
{
    const model::Timeline &t = request.timeline;
    // There is nothing to play when the timeline is empty or its frames add up to 0 ms.
    if (t.frames() <= 0 || t.length() <= 0)
        return false;
    ClockPlan &plan = request.sound.clock;
    // The plan is reset so that no loop from an earlier plan survives.
    plan = ClockPlan{};
    plan.speed = speed > 0.0 ? speed : 1.0;
    plan.soundDelayMs = soundDelayMs;
    // A range of 0 ms frames takes no time: the glowshow plays instead.
    const bool range = request.loopFirst >= 0 && request.loopLast >= request.loopFirst &&
                       request.loopLast < t.frames() &&
                       t.starts[std::size_t(request.loopLast) + 1] > t.starts[std::size_t(request.loopFirst)];
    // Example: frames starting at 0, 400, 900 and 1500 with loopFirst 1 and loopLast 2 loop [400,
    // 1500), and the play starts at frame 1 whatever fromFrame was.
    if (range) {
        plan.loopFirstMs = t.starts[std::size_t(request.loopFirst)];
        plan.loopEndMs = t.starts[std::size_t(request.loopLast) + 1];
        request.fromFrame = request.loopFirst;
    } else if (request.repeats) {
        plan.loopFirstMs = 0;
        plan.loopEndMs = t.length();
    }
    // Clamping keeps the starts index valid even for a fromFrame out of range.
    request.fromFrame = std::clamp(request.fromFrame, 0, t.frames() - 1);
    plan.startMs = t.starts[std::size_t(request.fromFrame)];
    // When there is no loop, a start at or past the end (only trailing 0 ms frames) would end the
    // play at once, so it starts from 0 instead.
    if (!plan.loops() && plan.startMs >= t.length())
        plan.startMs = 0;
    return true;
}

bool SongPlayer::play(PlayRequest request)
{
    mClock->stop();
    mTimeline = std::move(request.timeline);
    mLoops = request.sound.clock.loops();
    mStartFrame = request.fromFrame;
    mShownFrame = -1;
    mLastMovedMs = -1;
    mPlayheadMs = request.sound.clock.startMs;
    // The plan is copied before request.sound is moved into the source.
    const ClockPlan plan = request.sound.clock;
    // The old source goes only after stop() above. With withSound false it stays null and the
    // clock runs silently.
    mSource.reset();
    if (request.withSound)
        mSource = std::make_unique<SongSource>(std::move(request.sound));
    mClock->start(plan, mSource.get());
    setPlaying(true);
    // One tick at once emits the start frame and the playhead without waiting for the first poll.
    onTick();
    return true;
}

void SongPlayer::pause()
{
    if (!mPlaying)
        return;
    mClock->stop();
    // Dropping the source ends the sound; the next play builds a new one from its own plan.
    mSource.reset();
    setPlaying(false);
}

void SongPlayer::setPlaying(bool playing)
{
    if (playing == mPlaying)
        return;
    mPlaying = playing;
    emit playingChanged(playing);
}

void SongPlayer::onTick()
{
    if (!mPlaying)
        return;
    const std::int64_t t = mClock->timeMs();
    // Past the end of a play that does not loop, the playhead snaps to the length, is announced,
    // and pause stops everything.
    if (!mLoops && t >= mTimeline.length()) {
        mPlayheadMs = mTimeline.length();
        emit playheadMoved(mPlayheadMs);
        pause();
        return;
    }
    mPlayheadMs = t;
    const int frame = model::frameAt(mTimeline, t, mLoops);
    // frameAt may answer a negative frame; the shown frame then stays as it was.
    const bool newFrame = frame >= 0 && frame != mShownFrame;
    if (newFrame)
        mShownFrame = frame;
    // Playhead signals are thinned. One is sent on a new frame, on the first tick, or once t is 15
    // ms from the last one sent, in either direction because a loop jumps back. With ticks every 2
    // ms at speed 1, that is about every 16 ms.
    if (newFrame || mLastMovedMs < 0 || std::llabs(t - mLastMovedMs) >= PlayheadStepMs) {
        mLastMovedMs = t;
        emit playheadMoved(t);
    }
    if (newFrame)
        emit frameShown(frame);
}

} // namespace playback
