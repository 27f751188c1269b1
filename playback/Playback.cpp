#include "Playback.h"

#include "model/FrameOperations.h"

#include <QString>

#include <algorithm>
#include <exception>
#include <utility>

namespace playback {

using preview::BackgroundDeviceValue;
using preview::drawGlowshowFrame;

int scaledInterval(std::uint16_t duration, int speedPosition)
{
    return int(duration) * (speedPosition + 100) / 100;
}

int findLabel(const std::vector<std::string> &labels, const std::string &label)
{
    const QString wanted = QString::fromStdString(label);
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (QString::fromStdString(labels[i]).compare(wanted, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

Playback::Playback(CurrentGlowshow current, profiles::TProfile &profile, preview::DrawingSurface &surface,
                   PreviewControls &controls, FrameClock &clock)
    : mCurrent(std::move(current)), mProfile(profile), mSurface(surface), mControls(controls), mClock(clock)
{
}

void Playback::DXDrawInitializeSurface()
{
    mSurface.fill(BackgroundDeviceValue);
}

void Playback::Button15Click()
{
    mSurface.fill(BackgroundDeviceValue);
    mControls.showDXDraw();
    if (mState == State::Playing) {
        stop();
        return;
    }
    const model::TGlowshow *glowshow = mCurrent();
    if (mControls.documentLoaded() && glowshow && glowshow->Kind == model::KindNormal) {
        mState = State::Playing;
        mControls.setButton15Caption(mProfile.StopCaption);
        restart();
        mClock.setInterval(mControls.trackBar4Position() + 100);
        mClock.setRunning(true);
        mControls.setEditingEnabled(false);
    }
}

void Playback::restart()
{
    // Every start, and every round of a repeated glowshow, begins with the on/off elements unlit.
    for (int n = 1; n <= profiles::ElementCount; ++n)
        mProfile.ElementLit[n] = false;
    PreviewFrame = 0;
    mFailedFrame = -1;
}

void Playback::stop()
{
    mState = State::Stopped;
    mControls.setButton15Caption(mProfile.PlayCaption);
    mControls.setEditingEnabled(true);
    mClock.setRunning(false);
}

void Playback::stopAtEnd()
{
    // The press of Button15 that ends a glowshow, but always a stop, whatever the state says.
    mSurface.fill(BackgroundDeviceValue);
    mControls.showDXDraw();
    stop();
}

void Playback::Timer1Timer()
{
    const model::TGlowshow *glowshow = mCurrent();
    // A glowshow that vanished or is not a normal one has nothing more to play.
    const std::size_t frameCount = glowshow && glowshow->Kind == model::KindNormal
                                       ? std::min<std::size_t>(glowshow->FrameCount, glowshow->Frames.size())
                                       : 0;
    if (PreviewFrame >= frameCount) {
        if (frameCount == 0 || !mControls.repeatChecked()) {
            stopAtEnd();
            return;
        }
        restart();
    }
    if (!drawFrame()) {
        // The next tick draws the same frame again; a frame that fails twice is skipped so
        // that playback never stalls on it.
        if (mFailedFrame == PreviewFrame) {
            mFailedFrame = -1;
            ++PreviewFrame;
        } else {
            mFailedFrame = PreviewFrame;
        }
        return;
    }
    mFailedFrame = -1;
    const std::uint16_t duration = glowshow->Frames[PreviewFrame].Duration;
    if (duration != 0)
        mClock.setInterval(scaledInterval(duration, mControls.trackBar4Position()));
    ++PreviewFrame;
}

bool Playback::drawFrame()
{
    const model::TGlowshow *glowshow = mCurrent();
    if (!glowshow)
        return false;
    try {
        drawGlowshowFrame(mSurface, mProfile, *glowshow, PreviewFrame, mProfile.ElementLit);
        mSurface.flip();
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

} // namespace playback
