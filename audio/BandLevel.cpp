#include "audio/Analysis.h"

#include "audio/BeatsAubio.h"
#include "audio/api/Pcm.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

constexpr std::size_t Window = 2048;
constexpr std::size_t Hop = SampleRate / 100;
// The level spans this many decibels below the band's loudest step...
constexpr double RangeDb = 48;
// ...and a band never louder than this (relative to a full-scale sine) stays dark.
constexpr double SilenceDb = -80;

} // namespace

// Each step is the energy of the FFT bins inside the band, in decibels; the loudest step of the
// song maps to 1 and RangeDb below it to 0, so a quiet band still moves its light through its
// whole range, while a band with nothing in it stays at 0.
std::vector<float> bandLevels(const std::vector<float> &mono, double lowerHz, double upperHz, Progress &progress)
{
    if (lowerHz > upperHz)
        std::swap(lowerHz, upperHz);
    const double binHz = double(SampleRate) / Window;
    const std::size_t bins = Window / 2 + 1;
    auto first = std::size_t(std::clamp(std::ceil(lowerHz / binHz), 0.0, double(bins - 1)));
    auto last = std::size_t(std::clamp(std::floor(upperHz / binHz), 0.0, double(bins - 1)));
    if (last < first) // a band narrower than a bin: the bin it falls in
        first = last = std::size_t(std::clamp(std::round((lowerHz + upperHz) / 2 / binHz), 0.0, double(bins - 1)));

    aubiox::Magnitudes spectrum(Window, Hop);
    // Window / 2 hops of latency: frame h is centred on sample (h + 1) * Hop - Window / 2.
    const std::size_t latencyHops = (Window / 2 + Hop - 1) / Hop;
    const std::size_t steps = (mono.size() + Hop - 1) / Hop;
    std::vector<double> db;
    db.reserve(steps + latencyHops);
    // A full-scale sine in one bin of a Hann window has magnitude Window / 4.
    const double fullScale = double(Window) * Window / 16.0;
    aubiox::forEachHop(mono, Hop, latencyHops, progress, 0.0, 0.95, [&](const fvec_t *input, std::size_t) {
        const smpl_t *norm = cvec_norm_get_data(spectrum.next(input));
        double energy = 0;
        for (std::size_t k = first; k <= last; ++k)
            energy += double(norm[k]) * norm[k];
        db.push_back(10 * std::log10(energy / fullScale + 1e-20));
    });
    db.erase(db.begin(), db.begin() + std::ptrdiff_t(std::min(db.size(), latencyHops - 1)));
    db.resize(steps);

    const double loudest = db.empty() ? SilenceDb : *std::max_element(db.begin(), db.end());
    const double floor = std::max(loudest - RangeDb, SilenceDb);
    std::vector<float> levels(db.size(), 0.0f);
    if (loudest > floor)
        for (std::size_t i = 0; i < db.size(); ++i)
            levels[i] = float(std::clamp((db[i] - floor) / (loudest - floor), 0.0, 1.0));
    progress.report(1.0);
    return levels;
}

} // namespace audio
