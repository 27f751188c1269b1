/*
 * Checks that TimerClock's precise timer "Timer1" runs only while both the running flag and the
 * application-active flag are set, restarts with a full interval when the application becomes
 * active again, and calls the tick handler on each tick.
 */
#include "playback/TimerClock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

using playback::TimerClock;

TEST(TimerClock, TimerRunsOnlyWhileRunningAndApplicationActive)
{
    TimerClock s;
    QTimer *t = s.Timer1();
    EXPECT_EQ(t->objectName(), "Timer1");
    EXPECT_EQ(t->timerType(), Qt::PreciseTimer);
    EXPECT_FALSE(t->isActive());

    // Without a shown window the offscreen application may not count as active.
    s.setApplicationActive(true);
    s.setInterval(5000);
    s.setRunning(true);
    EXPECT_TRUE(t->isActive());
    // Losing activity stops the timer but keeps running() true, so coming back can restart it
    // without a new setRunning call.
    s.setApplicationActive(false);
    EXPECT_FALSE(t->isActive());
    EXPECT_TRUE(s.running());
    s.setApplicationActive(true);
    ASSERT_TRUE(t->isActive());
    // A full interval after the return.
    EXPECT_GT(t->remainingTime(), 4900);

    s.setRunning(false);
    s.setApplicationActive(false);
    // Setting running while inactive must not start the timer; the later activation alone starts
    // it.
    s.setRunning(true);
    EXPECT_FALSE(t->isActive());
    s.setApplicationActive(true);
    EXPECT_TRUE(t->isActive());
}

TEST(TimerClock, TimerTicksCallTheTickHandler)
{
    TimerClock s;
    int ticks = 0;
    s.setTickHandler([&] { ++ticks; });
    s.setApplicationActive(true);
    s.setInterval(1);
    s.setRunning(true);
    // The guard limits the wait to two seconds, so a timer that never ticks fails the test instead
    // of hanging it.
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(2000);
    while (ticks < 2 && guard.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GE(ticks, 2);
}

