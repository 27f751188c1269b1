/*
 * Tells glowshow time by the sound heard. start() starts the output and waits for it, or runs on
 * the system clock when there is no sound or device; poll() every PollMs moves to the device once
 * its heard time moves, or to the system clock on a stall or device failure, advances the stream
 * time without ever going back, and ticks. timeMs() maps stream time, less the sound delay,
 * through glowshowTimeAt.
 */
#include "SongClock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace playback {

// Example: startMs 1000, speed 1.5 and stream 2000 ms give 4000; looping 2000..3000 brings that to
// 2000 + 2000 % 1000 = 2000.
std::int64_t glowshowTimeAt(const ClockPlan &plan, double streamMs)
{
    const auto raw = plan.startMs + std::int64_t(std::floor(std::max(streamMs, 0.0) * plan.speed));
    if (!plan.loops() || raw < plan.loopEndMs)
        return raw;
    const std::int64_t length = plan.loopEndMs - plan.loopFirstMs;
    return plan.loopFirstMs + (raw - plan.loopFirstMs) % length;
}

namespace {

std::int64_t monotonicUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

SongClock::SongClock(SoundOutput *output, Now now, QObject *parent)
    : QObject(parent), mOutput(output), mNow(now ? std::move(now) : Now(monotonicUs)), mTimer(new QTimer(this))
{
    mTimer->setObjectName(QStringLiteral("SongClockTimer"));
    mTimer->setTimerType(Qt::PreciseTimer);
    mTimer->setInterval(PollMs);
    connect(mTimer, &QTimer::timeout, this, &SongClock::poll);
}

SongClock::~SongClock()
{
    if (mDeviceStarted)
        mOutput->stop();
}

void SongClock::start(const ClockPlan &plan, SoundSource *sound)
{
    stop();
    mPlan = plan;
    mStartedAtUs = mNow();
    mFirstHeardUs = -1;
    mStreamUs = 0;
    mAnchorHeardUs = 0;
    // The system clock counts from the start until the device answers.
    mAnchorAtUs = mStartedAtUs;
    mProblem.clear();
    if (!sound || !mOutput) {
        setSource(Source::System, Reason::Silent);
    } else if (!mOutput->start(*sound, mProblem)) {
        setSource(Source::System, Reason::NoDevice);
    } else {
        mDeviceStarted = true;
        setSource(Source::Waiting, Reason::None);
    }
    mTimer->start();
}

void SongClock::stop()
{
    mTimer->stop();
    if (mDeviceStarted)
        mOutput->stop();
    mDeviceStarted = false;
    if (mSource == Source::Idle)
        return;
    setSource(Source::Idle, Reason::None);
}

void SongClock::setRunning(bool running)
{
    if (!running)
        stop();
    else if (mSource == Source::Idle)
        start(mPlan, nullptr);
}

void SongClock::fallBack(Reason reason)
{
    // The time goes on from where it stands, so the lights never jump back.
    mAnchorHeardUs = mStreamUs;
    mAnchorAtUs = mNow();
    setSource(Source::System, reason);
}

void SongClock::setSource(Source source, Reason reason)
{
    // Emits only on a change.
    if (source == mSource && reason == mReason)
        return;
    mSource = source;
    mReason = reason;
    emit sourceChanged();
}

void SongClock::poll()
{
    if (mSource == Source::Idle)
        return;
    const std::int64_t now = mNow();
    if (mSource != Source::System && mOutput->failed())
        fallBack(Reason::DeviceLost);
    if (mSource == Source::Waiting) {
        const std::int64_t heard = mOutput->heardUs();
        // The first heard value is only noted: the device counts as playing once it changes, so 0,
        // 0, then 10000 anchors at 10000.
        if (heard >= 0 && mFirstHeardUs < 0) {
            mFirstHeardUs = heard;
        } else if (heard >= 0 && heard != mFirstHeardUs) {
            mAnchorHeardUs = heard;
            mAnchorAtUs = now;
            setSource(Source::Device, Reason::None);
        } else if (now - mStartedAtUs > std::int64_t(StallLimitMs) * 1000) {
            fallBack(Reason::Stalled);
        }
    } else if (mSource == Source::Device) {
        const std::int64_t heard = mOutput->heardUs();
        if (heard >= 0 && heard != mAnchorHeardUs) {
            mAnchorHeardUs = heard;
            mAnchorAtUs = now;
        }
    }
    if (mSource == Source::Device) {
        // Between reports the time runs on at most MaxAheadMs, so a device that stops reporting
        // halts it.
        const std::int64_t ahead = std::min<std::int64_t>(now - mAnchorAtUs, std::int64_t(MaxAheadMs) * 1000);
        // max keeps the time from going back when a report lags.
        mStreamUs = std::max(mStreamUs, mAnchorHeardUs + ahead);
    } else if (mSource == Source::System) {
        mStreamUs = std::max(mStreamUs, mAnchorHeardUs + (now - mAnchorAtUs));
    }
    tick();
}

std::int64_t SongClock::timeMs() const
{
    // Until the device answers, the plan's start.
    if (mSource == Source::Idle || mSource == Source::Waiting)
        return mPlan.startMs;
    return glowshowTimeAt(mPlan, double(mStreamUs) / 1000.0 - double(mPlan.soundDelayMs));
}

} // namespace playback
