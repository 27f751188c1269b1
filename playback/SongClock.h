#pragma once

#include "FrameClock.h"
#include "SoundOutput.h"

#include <QObject>

#include <cstdint>
#include <functional>

class QTimer;

namespace playback {

// Where a play starts and how glowshow time runs on from there.
struct ClockPlan {
    std::int64_t startMs = 0;     // glowshow time of the first sound
    std::int64_t loopFirstMs = 0; // a loop plays [loopFirstMs, loopEndMs) again and again
    std::int64_t loopEndMs = -1;  // none when not above loopFirstMs
    double speed = 1.0;           // glowshow milliseconds per millisecond heard
    std::int64_t soundDelayMs = 0; // the sound system is this late (the SongOffset setting)
    bool loops() const { return loopEndMs > loopFirstMs; }
};

// The glowshow time `streamMs` after the start, the loop folded in.
std::int64_t glowshowTimeAt(const ClockPlan &plan, double streamMs);

// Glowshow time from the sound device: the frame shown is the one at the position the device
// reports as heard. The device may tell late or stand still after the start: the start is held
// until its position moves, then followed (between its reports by the system clock, never
// further than a report's granularity ahead). A device that stays still past StallLimitMs, gives
// up, or is missing leaves the system clock to run the time, which `source()` tells.
class SongClock : public QObject, public FrameClock {
    Q_OBJECT
public:
    // Microseconds of a monotonic clock.
    using Now = std::function<std::int64_t()>;
    static constexpr int StallLimitMs = 1500;
    static constexpr int PollMs = 2;
    // How far the time runs on past the device's last report.
    static constexpr int MaxAheadMs = 60;

    // No output: always silent on the system clock.
    explicit SongClock(SoundOutput *output, Now now = {}, QObject *parent = nullptr);
    ~SongClock() override;

    enum class Source { Idle, Waiting, Device, System };
    enum class Reason { None, Silent, NoDevice, Stalled, DeviceLost };
    Source source() const { return mSource; }
    // Why the system clock runs the time.
    Reason reason() const { return mReason; }
    // The device's reason when it did not start.
    QString problem() const { return mProblem; }

    // Starts `sound` (null: silence) and the time of `plan`; ticks come every PollMs.
    void start(const ClockPlan &plan, SoundSource *sound);
    void stop();
    // Reads the device and ticks; the timer calls it, tests call it with their own time.
    void poll();
    // Glowshow time now; the start until the device's position moves.
    std::int64_t timeMs() const override;
    std::int64_t streamUs() const { return mStreamUs; }
    // The sound system's delay, changed while playing (the calibration moves it).
    void setSoundDelayMs(std::int64_t ms) { mPlan.soundDelayMs = ms; }
    const ClockPlan &plan() const { return mPlan; }

    void setInterval(int) override {}
    int interval() const override { return PollMs; }
    void setRunning(bool running) override;
    bool running() const override { return mSource != Source::Idle; }

signals:
    // The source or its reason changed.
    void sourceChanged();

private:
    void fallBack(Reason reason);
    void setSource(Source source, Reason reason);

    SoundOutput *mOutput;
    Now mNow;
    QTimer *mTimer;
    ClockPlan mPlan;
    Source mSource = Source::Idle;
    Reason mReason = Reason::None;
    bool mDeviceStarted = false;
    QString mProblem;
    std::int64_t mStartedAtUs = 0;
    std::int64_t mFirstHeardUs = -1;
    // The last report of the device and when it came; the system clock runs on from there.
    std::int64_t mAnchorHeardUs = 0;
    std::int64_t mAnchorAtUs = 0;
    std::int64_t mStreamUs = 0;
};

} // namespace playback
