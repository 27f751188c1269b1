#pragma once

#include "FrameClock.h"
#include "preview/FrameDrawing.h"
#include "model/Document.h"
#include "profiles/Profile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace playback {

// The window controls the preview reads and changes; the main window implements it.
class PreviewControls {
public:
    virtual ~PreviewControls() = default;
    // What the play button says: the profile's PlayCaption or StopCaption.
    virtual void setButton15Caption(const std::string &caption) = 0;
    // Tab1, Tab2, ListBox2 and the File menu File2, always together.
    virtual void setEditingEnabled(bool enabled) = 0;
    virtual int trackBar4Position() const = 0;
    virtual void showDXDraw() = 0;
    virtual bool documentLoaded() const = 0;
    // Ticked: playback starts again after the last frame until it is stopped.
    virtual bool repeatChecked() const { return false; }
};

// Milliseconds a frame stays: duration scaled by the speed position 0 (100 %) .. 100 (50 %).
int scaledInterval(std::uint16_t duration, int speedPosition);

// Index of the first label equal to `label` without regard to case, or -1.
int findLabel(const std::vector<std::string> &labels, const std::string &label);

// Answers the glowshow to play now, or nullptr when there is none; asked again at every tick,
// since the glowshow may change or vanish while it plays.
using CurrentGlowshow = std::function<const model::TGlowshow *()>;

// Plays the current glowshow on the surface, one frame per tick of its clock.
class Playback {
public:
    enum class State { Stopped, Playing };

    // The owner sends the clock's ticks to Timer1Timer.
    Playback(CurrentGlowshow current, profiles::TProfile &profile, preview::DrawingSurface &surface,
             PreviewControls &controls, FrameClock &clock);

    State state() const { return mState; }
    // Play when stopped (a loaded normal glowshow), stop when playing.
    void Button15Click();
    void Timer1Timer();
    void DXDrawInitializeSurface();

    // The frame the next tick draws.
    std::uint8_t PreviewFrame = 0;

private:
    // False when drawing failed; nothing was flipped then.
    bool drawFrame();
    void restart();
    void stop();
    void stopAtEnd();

    CurrentGlowshow mCurrent;
    profiles::TProfile &mProfile;
    preview::DrawingSurface &mSurface;
    PreviewControls &mControls;
    FrameClock &mClock;
    State mState = State::Stopped;
    // A frame whose drawing failed once; failing again skips it.
    int mFailedFrame = -1;
};

} // namespace playback
