#pragma once

#include "export/Animation.h"
#include "model/Timing.h"
#include "preview/FrameDrawing.h"
#include "preview/QtDrawingSurface.h"

#include <QImage>

#include <cstdint>

namespace exporting {

// The device picture of a normal glowshow at any time, as the preview plays it: times are asked
// in order, and each frame is drawn once on the way, so the on/off states carry through the
// frames of 0 ms and begin unlit on every round, as playback's do.
class GlowshowPictures {
public:
    GlowshowPictures(const model::TGlowshow &glowshow, const profiles::TProfile &profile,
                     const preview::ImageList &images, Speed speed, bool loop);

    // One round, in milliseconds at the speed.
    std::int64_t length() const { return mTimeline.length(); }
    // The picture at glowshow time `ms` (never less than the time asked before): the frame
    // showing then; past the end of a glowshow that does not loop, its last frame that shows.
    // RGB32, valid until the next call.
    const QImage &at(std::int64_t ms);

private:
    void drawNext();

    const model::TGlowshow &mGlowshow;
    const profiles::TProfile &mProfile;
    model::Timeline mTimeline;
    bool mLoop;
    preview::QtDrawingSurface mSurface;
    preview::LitState mLit;
    int mDrawn = -1;         // the frame on the back buffer
    std::int64_t mRound = 0; // of that frame
};

} // namespace exporting
