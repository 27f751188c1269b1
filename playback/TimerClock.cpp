/*
 * Adapts a FrameTimer to FrameClock: its timeouts become tick(), and it runs only while running is
 * requested and the application is active, with both setters leading to updateTimer().
 */
#include "TimerClock.h"

#include <QGuiApplication>

namespace playback {

TimerClock::TimerClock(QObject *parent) : QObject(parent), mTimer(new FrameTimer(this))
{
    mTimer->setObjectName(QStringLiteral("Timer1"));
    connect(mTimer, &QTimer::timeout, this, [this] { tick(); });
    // Outside a QGuiApplication no state is followed and the clock counts as active.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        mApplicationActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { setApplicationActive(state == Qt::ApplicationActive); });
    }
}

void TimerClock::setInterval(int milliseconds) { mTimer->setFrameInterval(milliseconds); }

int TimerClock::interval() const { return mTimer->interval(); }

void TimerClock::setRunning(bool running)
{
    mRunning = running;
    updateTimer();
}

void TimerClock::setApplicationActive(bool active)
{
    if (active == mApplicationActive)
        return;
    mApplicationActive = active;
    updateTimer();
}

void TimerClock::updateTimer()
{
    // A timer that starts again counts a whole interval from now.
    if (mRunning && mApplicationActive) {
        // An active timer is left alone so a repeated setRunning(true) keeps its phase.
        if (!mTimer->isActive())
            mTimer->start();
    } else {
        mTimer->stop();
    }
}

} // namespace playback
