#pragma once

#include "FrameClock.h"
#include "FrameTimer.h"

#include <QObject>

namespace playback {

// The clock of a glowshow without sound: the frame timer Timer1. It runs only while it is
// running and the application is active, so a preview does not race on behind another window.
class TimerClock : public QObject, public FrameClock {
    Q_OBJECT
public:
    explicit TimerClock(QObject *parent = nullptr);

    void setInterval(int milliseconds) override;
    int interval() const override;
    void setRunning(bool running) override;
    bool running() const override { return mRunning; }

    FrameTimer *Timer1() const { return mTimer; }

    // Pauses the timer while another application is active; on return the next tick comes a
    // full interval later. Follows QGuiApplication::applicationStateChanged by itself.
    void setApplicationActive(bool active);

private:
    void updateTimer();

    FrameTimer *mTimer;
    bool mRunning = false;
    bool mApplicationActive = true;
};

} // namespace playback
