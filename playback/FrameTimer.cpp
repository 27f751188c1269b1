/*
 * A precise QTimer whose interval is left alone when it already runs at that length, keeping its
 * schedule.
 */
#include "playback/FrameTimer.h"

#include <algorithm>

namespace playback {

FrameTimer::FrameTimer(QObject *parent) : QTimer(parent)
{
    setTimerType(Qt::PreciseTimer);
}

void FrameTimer::setFrameInterval(int milliseconds)
{
    const int frame = std::max(milliseconds, 0);
    if (isActive() && interval() == frame)
        return;
    setInterval(frame);
}

} // namespace playback
