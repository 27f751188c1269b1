/*
 * Puts the Rubber Band library's stretcher behind the TimeStretcher interface. openStretcher
 * builds it in real-time mode with high-consistency pitch handling, and each override passes
 * straight through to that one library object.
 */
#include "audio/Stretcher.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>

namespace audio {
namespace {

class RubberBandStretcher final : public TimeStretcher {
public:
    RubberBandStretcher(int sampleRate, int channels, double timeRatio, std::size_t maxFrames)
        : mStretcher(std::size_t(sampleRate), std::size_t(channels),
                     RubberBand::RubberBandStretcher::OptionProcessRealTime |
                         RubberBand::RubberBandStretcher::OptionPitchHighConsistency,
                     timeRatio)
    {
        // The library must be told the largest block it will be given. The preferred start pad may
        // arrive in one call, so the limit is at least that many frames.
        mStretcher.setMaxProcessSize(std::max(maxFrames, mStretcher.getPreferredStartPad()));
    }

    std::size_t startPad() const override { return mStretcher.getPreferredStartPad(); }
    std::size_t startDelay() const override { return mStretcher.getStartDelay(); }
    std::size_t samplesRequired() const override { return mStretcher.getSamplesRequired(); }
    // A negative count from the library becomes 0, so callers can use the result directly as a
    // size.
    std::size_t available() const override { return std::size_t(std::max(mStretcher.available(), 0)); }
    void process(const float *const *channels, std::size_t frames) override
    {
        // The final flag is always false, so the stretcher always expects more input to follow.
        mStretcher.process(channels, frames, false);
    }
    std::size_t retrieve(float *const *channels, std::size_t frames) override
    {
        return mStretcher.retrieve(channels, frames);
    }

private:
    RubberBand::RubberBandStretcher mStretcher;
};

} // namespace

std::unique_ptr<TimeStretcher> openStretcher(int sampleRate, int channels, double timeRatio, std::size_t maxFrames)
{
    return std::make_unique<RubberBandStretcher>(sampleRate, channels, timeRatio, maxFrames);
}

} // namespace audio
