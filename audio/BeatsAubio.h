#pragma once

#include "audio/api/Progress.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

// aubio's objects with owners, and the loop that feeds a song to them one hop at a time.
namespace audio::aubiox {

template <typename T, void (*Delete)(T *)> struct Deleter {
    void operator()(T *p) const { Delete(p); }
};
using Fvec = std::unique_ptr<fvec_t, Deleter<fvec_t, del_fvec>>;
using Cvec = std::unique_ptr<cvec_t, Deleter<cvec_t, del_cvec>>;
using Specdesc = std::unique_ptr<aubio_specdesc_t, Deleter<aubio_specdesc_t, del_aubio_specdesc>>;
using Onset = std::unique_ptr<aubio_onset_t, Deleter<aubio_onset_t, del_aubio_onset>>;
using Tempo = std::unique_ptr<aubio_tempo_t, Deleter<aubio_tempo_t, del_aubio_tempo>>;
using Fft = std::unique_ptr<aubio_fft_t, Deleter<aubio_fft_t, del_aubio_fft>>;

// The magnitudes of a Hann-windowed FFT over the last `window` samples, one hop at a time, as
// aubio's phase vocoder gives them but without the phases: an arctangent per bin was half the
// analysis time, and nothing here uses them.
class Magnitudes {
public:
    Magnitudes(std::size_t window, std::size_t hop)
        : mHop(hop), mFft(new_aubio_fft(uint_t(window))),
          mWindow(new_aubio_window(const_cast<char_t *>("hanningz"), uint_t(window))),
          mSamples(new_fvec(uint_t(window))), mWeighted(new_fvec(uint_t(window))), mComplex(new_fvec(uint_t(window))),
          mMagnitudes(new_cvec(uint_t(window)))
    {
    }
    // hop: the next `hop` samples. The result lives until the next call.
    const cvec_t *next(const fvec_t *hop)
    {
        smpl_t *samples = fvec_get_data(mSamples.get());
        const std::size_t length = mSamples->length;
        std::copy(samples + mHop, samples + length, samples);
        std::copy(fvec_get_data(hop), fvec_get_data(hop) + mHop, samples + length - mHop);
        fvec_weighted_copy(mSamples.get(), mWindow.get(), mWeighted.get());
        aubio_fft_do_complex(mFft.get(), mWeighted.get(), mComplex.get());
        aubio_fft_get_norm(mComplex.get(), mMagnitudes.get());
        return mMagnitudes.get();
    }

private:
    std::size_t mHop;
    Fft mFft;
    Fvec mWindow, mSamples, mWeighted, mComplex;
    Cvec mMagnitudes;
};

// The number of hops forEachHop calls perHop for.
inline std::size_t hopCount(std::size_t samples, std::size_t hop, std::size_t flushHops)
{
    return (samples + hop - 1) / hop + flushHops;
}

// Calls perHop(hopInput, hopIndex) for hops firstHop..endHop-1 of mono, where the hops past its
// end are silence, so that the last window is analysed too. Samples that are not finite count
// as silence: aubio would spread a NaN over everything after it. Reports progress from `from`
// to `to`, unless `reports` is false (a second thread working on the same song).
template <typename PerHop>
void forEachHopIn(const std::vector<float> &mono, std::size_t hop, std::size_t firstHop, std::size_t endHop,
                  Progress &progress, double from, double to, bool reports, PerHop &&perHop)
{
    const Fvec input(new_fvec(static_cast<uint_t>(hop)));
    smpl_t *data = fvec_get_data(input.get());
    const std::size_t hops = endHop > firstHop ? endHop - firstHop : 0;
    // About a hundred progress steps, and a cancel check every few milliseconds of work.
    const std::size_t checkEvery = std::max<std::size_t>(1, std::min<std::size_t>(hops / 100, 256));
    for (std::size_t h = firstHop; h < endHop; ++h) {
        if ((h - firstHop) % checkEvery == 0) {
            if (progress.cancelled())
                throw Cancelled{};
            if (reports)
                progress.report(from + (to - from) * double(h - firstHop) / double(hops));
        }
        const std::size_t begin = h * hop;
        for (std::size_t i = 0; i < hop; ++i) {
            const float s = begin + i < mono.size() ? mono[begin + i] : 0.0f;
            data[i] = std::isfinite(s) ? s : 0.0f;
        }
        perHop(input.get(), h);
    }
    if (reports)
        progress.report(to);
}

// Every hop of mono, then `flushHops` hops of silence.
template <typename PerHop>
void forEachHop(const std::vector<float> &mono, std::size_t hop, std::size_t flushHops, Progress &progress, double from,
                double to, PerHop &&perHop)
{
    forEachHopIn(mono, hop, 0, hopCount(mono.size(), hop, flushHops), progress, from, to, true,
                 std::forward<PerHop>(perHop));
}

} // namespace audio::aubiox
