/*
 * Ticks frames from the borrowed FrameClock timer, or, when a sound plan was set before starting,
 * from a SongClock playing it: the song's tick handler calls tick() whenever the heard time passes
 * the next frame's due time. A set mSource marks the sound mode that running() and setInterval()
 * follow, and stopping clears it.
 */
#include "SoundFrameClock.h"

#include "DeviceSoundOutput.h"

namespace playback {

SoundFrameClock::SoundFrameClock(FrameClock &timer, std::unique_ptr<SoundOutput> output, SongClock::Now now,
                                 QObject *parent)
    : QObject(parent), mTimer(timer), mOutput(output ? std::move(output) : std::make_unique<DeviceSoundOutput>()),
      mSong(std::make_unique<SongClock>(mOutput.get(), std::move(now)))
{
    mSong->setTickHandler([this] { onSongTick(); });
    connect(mSong.get(), &SongClock::sourceChanged, this, &SoundFrameClock::soundChanged);
}

SoundFrameClock::~SoundFrameClock()
{
    // Blocked first so the stop does not emit soundChanged from an object being destroyed.
    blockSignals(true);
    mSong->stop();
}

void SoundFrameClock::setInterval(int milliseconds)
{
    mInterval = milliseconds;
    if (!mSource)
        mTimer.setInterval(milliseconds);
}

bool SoundFrameClock::running() const
{
    return mSource ? mSong->running() : mTimer.running();
}

void SoundFrameClock::setRunning(bool running)
{
    if (!running) {
        mSong->stop();
        mSource.reset();
        mTimer.setRunning(false);
        return;
    }
    if (this->running())
        return;
    if (!mNext) {
        mTimer.setInterval(mInterval);
        mTimer.setRunning(true);
        return;
    }
    // The first frame comes with the first sound, not an interval later.
    mNextDueMs = 0;
    const ClockPlan plan = mNext->clock;
    mSource = std::make_unique<SongSource>(*mNext);
    mSong->start(plan, mSource.get());
}

void SoundFrameClock::onSongTick()
{
    if (mSong->source() == SongClock::Source::Waiting)
        return;
    const double heardMs = double(mSong->streamUs()) / 1000.0 - double(mSong->plan().soundDelayMs);
    // A few at most: a frame that is due is shown even when the next is due too.
    for (int n = 0; n < 4 && mSource && heardMs >= mNextDueMs; ++n) {
        tick();
        // At least 1 ms so a zero interval still moves on; with 40 ms and a heard time of 85, the
        // frames due at 0, 40 and 80 tick and 120 is next.
        mNextDueMs += std::max(mInterval, 1);
    }
}

} // namespace playback
