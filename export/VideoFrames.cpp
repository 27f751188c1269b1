#include "export/VideoFrames.h"

namespace exporting {

GlowshowPictures::GlowshowPictures(const model::TGlowshow &glowshow, const profiles::TProfile &profile,
                                   const preview::ImageList &images, Speed speed, bool loop)
    : mGlowshow(glowshow), mProfile(profile), mLoop(loop)
{
    mSurface.images() = images;
    const model::Timeline plain = model::timelineOf(glowshow);
    // At another speed each frame lasts as the preview's timer makes it last.
    for (int i = 0; i < plain.frames(); ++i)
        mTimeline.starts.push_back(mTimeline.starts.back() +
                                   std::int32_t(frameMilliseconds(glowshow, std::size_t(i), speed)));
}

void GlowshowPictures::drawNext()
{
    if (++mDrawn == 0)
        mLit = {};
    preview::drawGlowshowFrame(mSurface, mProfile, mGlowshow, std::uint8_t(mDrawn), mLit);
}

const QImage &GlowshowPictures::at(std::int64_t ms)
{
    int frame = model::frameAt(mTimeline, ms, mLoop);
    if (frame >= 0) {
        // Every round begins unlit, so a later round is drawn from its own first frame.
        const std::int64_t round = mLoop ? ms / length() : 0;
        if (round > mRound) {
            mRound = round;
            mDrawn = -1;
        }
    } else {
        // Past the end: the last frame that shows stays, as the preview leaves it.
        frame = 0;
        for (int i = 0; i < mTimeline.frames(); ++i)
            if (mTimeline.starts[std::size_t(i + 1)] > mTimeline.starts[std::size_t(i)])
                frame = i;
    }
    while (mDrawn < frame)
        drawNext();
    return mSurface.backBuffer();
}

} // namespace exporting
