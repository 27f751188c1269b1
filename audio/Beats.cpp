#include "audio/Beats.h"

#include "audio/BeatsAubio.h"
#include "audio/api/Pcm.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>
#include <thread>

// The tracker: a global tempo from the autocorrelation of an onset strength, then the beats
// by dynamic programming over that strength (Ellis, "Beat Tracking by Dynamic Programming",
// 2007), then the level of the metre checked against the onsets between and on the beats.
namespace audio {
namespace {

constexpr std::size_t Window = 1024;
constexpr std::size_t Hop = 256;
constexpr double FramesPerSecond = double(SampleRate) / Hop;
// Frame h holds the samples up to (h + 1) * Hop; the flux peaks that long after an attack.
constexpr double AttackLatencyMs = 11.0;
// Magnitudes are compressed as log(1 + Compression * |X|) before the flux, so that a soft
// hi-hat counts beside a loud bass note (a flux of plain magnitudes follows the bass alone).
constexpr float Compression = 10.0f;

double frameToMs(double frame)
{
    return (frame + 1) * 1000.0 / FramesPerSecond - AttackLatencyMs;
}

// The flux of log magnitudes below 200 Hz alone: bass drum and bass line, which mark the
// beat more often than they mark the notes between beats.
class LowBandFlux {
public:
    static constexpr std::size_t Bins = std::size_t(200.0 * Window / SampleRate) + 1;
    float operator()(const smpl_t *logMagnitudes)
    {
        float flux = 0;
        for (std::size_t k = 1; k < Bins; ++k) {
            flux += std::max<smpl_t>(0, logMagnitudes[k] - mPrevious[k]);
            mPrevious[k] = logMagnitudes[k];
        }
        return flux;
    }

private:
    smpl_t mPrevious[Bins] = {};
};

struct Strengths {
    std::vector<float> full;
    std::vector<float> low;
};

// Spectral flux of the log-compressed magnitudes for hops first..end-1. The flux of a hop
// depends on the window before it and on the previous spectrum, so a part that starts inside
// the song first works through `LeadHops` hops and drops them: its values are then exactly
// those of one pass from the start.
constexpr std::size_t LeadHops = Window / Hop + 2;

// The flux one hop at a time; every way of working it out goes through this.
class FluxSteps {
public:
    // Appends hop h's values to `s` unless h is a lead hop (below `first`).
    void step(const fvec_t *input, Strengths &s, bool keep)
    {
        cvec_copy(mSpectrum.next(input), mGrain.get());
        cvec_logmag(mGrain.get(), Compression);
        aubio_specdesc_do(mFlux.get(), mGrain.get(), mValue.get());
        const float low = mLowFlux(cvec_norm_get_data(mGrain.get()));
        if (!keep)
            return;
        s.full.push_back(fvec_get_sample(mValue.get(), 0));
        s.low.push_back(low);
    }

private:
    aubiox::Magnitudes mSpectrum{Window, Hop};
    aubiox::Cvec mGrain{new_cvec(Window)};
    aubiox::Specdesc mFlux{new_aubio_specdesc("specflux", Window)};
    aubiox::Fvec mValue{new_fvec(1)};
    LowBandFlux mLowFlux;
};

Strengths onsetStrengthIn(const std::vector<float> &mono, std::size_t first, std::size_t end, Progress &progress,
                          double from, double to, bool reports)
{
    FluxSteps steps;
    Strengths s;
    s.full.reserve(end - first);
    s.low.reserve(end - first);
    const std::size_t lead = std::min(first, LeadHops);
    aubiox::forEachHopIn(mono, Hop, first - lead, end, progress, from, to, reports,
                         [&](const fvec_t *input, std::size_t h) { steps.step(input, s, h >= first); });
    return s;
}

// One value a hop, the song's second half on a second thread when it is long enough to pay.
Strengths onsetStrength(const std::vector<float> &mono, Progress &progress, double from, double to,
                        bool twoThreads = true)
{
    const std::size_t hops = aubiox::hopCount(mono.size(), Hop, Window / Hop);
    if (!twoThreads || hops < 4 * LeadHops)
        return onsetStrengthIn(mono, 0, hops, progress, from, to, true);
    const std::size_t middle = hops / 2;
    Strengths second;
    std::exception_ptr failed;
    std::thread worker([&] {
        try {
            second = onsetStrengthIn(mono, middle, hops, progress, from, to, false);
        } catch (...) {
            failed = std::current_exception();
        }
    });
    Strengths s;
    try {
        s = onsetStrengthIn(mono, 0, middle, progress, from, to, true);
    } catch (...) {
        worker.join();
        throw;
    }
    worker.join();
    if (failed)
        std::rethrow_exception(failed);
    s.full.insert(s.full.end(), second.full.begin(), second.full.end());
    s.low.insert(s.low.end(), second.low.begin(), second.low.end());
    return s;
}

// The strength above its local mean, in units of its standard deviation: a steady pad or a
// noise floor then counts for nothing, and the tightness means the same for every song.
std::vector<float> normalised(const std::vector<float> &strength)
{
    const std::size_t n = strength.size();
    const std::size_t half = std::size_t(0.2 * FramesPerSecond);
    std::vector<double> prefix(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        prefix[i + 1] = prefix[i] + strength[i];
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t a = i > half ? i - half : 0;
        const std::size_t b = std::min(n, i + half + 1);
        out[i] = float(std::max(0.0, strength[i] - (prefix[b] - prefix[a]) / double(b - a)));
    }
    double sumSquares = 0;
    for (float v : out)
        sumSquares += double(v) * v;
    const double deviation = n > 0 ? std::sqrt(sumSquares / double(n)) : 0.0;
    if (deviation > 0)
        for (float &v : out)
            v = float(v / deviation);
    return out;
}

double lagOfBpm(double bpm)
{
    return 60.0 * FramesPerSecond / bpm;
}

// The beat period in frames: the lag whose multiples the onset strength repeats at best,
// weighed towards 120 BPM (a log-Gaussian of one octave), refined between whole frames.
double globalPeriod(const std::vector<float> &e, const BeatOptions &options)
{
    const auto shortest = std::size_t(std::floor(lagOfBpm(options.maxBpm * 1.03)));
    const auto longest = std::size_t(std::ceil(lagOfBpm(options.minBpm / 1.03)));
    // Up to four multiples, fewer in a clip too short to hold them twice (a ringtone).
    const std::size_t multiples = std::min<std::size_t>(4, e.size() / 2 / (longest + 1));
    if (multiples == 0 || shortest < 2)
        return lagOfBpm(120);
    const std::size_t maxLag = longest * multiples + multiples;
    std::vector<double> acf(maxLag + 1, 0.0);
    for (std::size_t lag = 0; lag <= maxLag; ++lag) {
        double sum = 0;
        for (std::size_t i = 0; i + lag < e.size(); ++i)
            sum += double(e[i]) * e[i + lag];
        acf[lag] = sum / double(e.size() - lag);
    }
    auto around = [&](std::size_t lag, std::size_t slack) {
        double best = 0;
        for (std::size_t l = lag - std::min(lag, slack); l <= std::min(maxLag, lag + slack); ++l)
            best = std::max(best, acf[l]);
        return best;
    };
    std::vector<double> score(longest + 2, 0.0);
    for (std::size_t lag = shortest; lag <= longest; ++lag) {
        double s = 0;
        for (std::size_t k = 1; k <= multiples; ++k)
            s += around(k * lag, k - 1);
        // A beat is divided: a lag whose half holds no onsets is a dotted value (3/2 of the beat).
        s += 0.5 * (acf[lag / 2] + acf[(lag + 1) / 2]) / 2;
        const double octaves = std::log2(lagOfBpm(120) / double(lag));
        score[lag] = s * std::exp(-0.5 * octaves * octaves);
    }
    const std::size_t best =
        std::size_t(std::max_element(score.begin() + shortest, score.begin() + longest + 1) - score.begin());
    double period = double(best);
    if (best > shortest && best < longest) {
        const double a = score[best - 1], b = score[best], c = score[best + 1];
        const double denominator = a - 2 * b + c;
        if (denominator < 0)
            period += 0.5 * (a - c) / denominator;
    }
    return period;
}

// The period around each frame: the lag near the global one that the onsets of the last and
// next few seconds repeat at best, so that a song that speeds up keeps its beat.
std::vector<double> localPeriods(const std::vector<float> &e, double period)
{
    const auto window = std::size_t(8 * FramesPerSecond);
    const auto step = std::size_t(FramesPerSecond);
    const auto shortest = std::size_t(std::floor(period / 1.5));
    const auto longest = std::size_t(std::ceil(period * 1.5));
    std::vector<double> centres, periods;
    for (std::size_t start = 0; start + window <= e.size(); start += step) {
        std::vector<double> score(2 * longest + 2, 0.0);
        auto acf = [&](std::size_t lag) {
            double sum = 0;
            for (std::size_t i = start; i + lag < start + window; ++i)
                sum += double(e[i]) * e[i + lag];
            return sum;
        };
        for (std::size_t lag = shortest; lag <= longest; ++lag) {
            const double octaves = std::log2(double(lag) / period) / 0.3;
            score[lag] = (acf(lag) + 0.5 * acf(2 * lag)) * std::exp(-0.5 * octaves * octaves);
        }
        const std::size_t best = std::size_t(
            std::max_element(score.begin() + std::ptrdiff_t(shortest), score.begin() + std::ptrdiff_t(longest) + 1) -
            score.begin());
        double local = double(best);
        if (best > shortest && best < longest) {
            const double a = score[best - 1], b = score[best], c = score[best + 1];
            if (a - 2 * b + c < 0)
                local += 0.5 * (a - c) / (a - 2 * b + c);
        }
        centres.push_back(double(start + window / 2));
        periods.push_back(local);
    }
    std::vector<double> perFrame(e.size(), period);
    if (periods.empty())
        return perFrame;
    // A median of three windows: one window fooled by a fill does not bend the beat.
    std::vector<double> smooth(periods);
    for (std::size_t i = 1; i + 1 < periods.size(); ++i) {
        double three[] = {periods[i - 1], periods[i], periods[i + 1]};
        std::sort(std::begin(three), std::end(three));
        smooth[i] = three[1];
    }
    std::size_t next = 0;
    for (std::size_t t = 0; t < e.size(); ++t) {
        while (next < centres.size() && centres[next] <= double(t))
            ++next;
        if (next == 0)
            perFrame[t] = smooth.front();
        else if (next == centres.size())
            perFrame[t] = smooth.back();
        else {
            const double f = (double(t) - centres[next - 1]) / (centres[next] - centres[next - 1]);
            perFrame[t] = smooth[next - 1] + f * (smooth[next] - smooth[next - 1]);
        }
    }
    return perFrame;
}

// Ellis' recursion: the best chain of beats ending at each frame, where each step from one
// beat to the next pays for how far its interval strays from the period there (in octaves).
std::vector<std::size_t> trackBeats(const std::vector<float> &e, const std::vector<double> &periods, double tightness)
{
    const std::size_t n = e.size();
    std::vector<double> chain(n, 0.0);
    std::vector<std::ptrdiff_t> previous(n, -1);
    const double longestPeriod = n > 0 ? *std::max_element(periods.begin(), periods.end()) : 1.0;
    std::vector<double> logOf(std::size_t(std::round(longestPeriod * 2)) + 2, 0.0);
    for (std::size_t d = 1; d < logOf.size(); ++d)
        logOf[d] = std::log(double(d));
    for (std::size_t t = 0; t < n; ++t) {
        const double logPeriod = std::log(periods[t]);
        const auto nearest = std::ptrdiff_t(std::round(periods[t] / 2));
        const auto farthest = std::ptrdiff_t(std::round(periods[t] * 2));
        double best = 0;
        std::ptrdiff_t from = -1;
        for (std::ptrdiff_t d = std::max<std::ptrdiff_t>(1, nearest); d <= farthest && d <= std::ptrdiff_t(t); ++d) {
            const std::size_t tau = t - std::size_t(d);
            const double octaves = logOf[std::size_t(d)] - logPeriod;
            const double candidate = chain[tau] - tightness * octaves * octaves;
            if (candidate > best) {
                best = candidate;
                from = std::ptrdiff_t(tau);
            }
        }
        chain[t] = e[t] + best;
        previous[t] = from;
    }
    std::vector<std::size_t> beats;
    if (n == 0)
        return beats;
    const std::size_t tail = std::min(n, std::size_t(std::round(periods.back() * 2)));
    std::ptrdiff_t at =
        std::ptrdiff_t(std::max_element(chain.end() - std::ptrdiff_t(tail), chain.end()) - chain.begin());
    for (; at >= 0; at = previous[std::size_t(at)])
        beats.push_back(std::size_t(at));
    std::reverse(beats.begin(), beats.end());
    return beats;
}

float peakNear(const std::vector<float> &e, double frame, double reach)
{
    const auto a = std::ptrdiff_t(std::floor(frame - reach));
    const auto b = std::ptrdiff_t(std::ceil(frame + reach));
    float best = 0;
    for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(0, a); i <= b && i < std::ptrdiff_t(e.size()); ++i)
        best = std::max(best, e[std::size_t(i)]);
    return best;
}

double mean(const std::vector<double> &values)
{
    return values.empty() ? 0.0 : std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

// Which level of the metre is the beat. e is the strength the decision is made on (the bass,
// where the song has one); the level stays inside the tempo range.
std::vector<double> settleMetre(std::vector<double> beats, const std::vector<float> &e, const BeatOptions &options)
{
    if (beats.size() < 4)
        return beats;
    std::vector<double> on, between;
    for (std::size_t i = 0; i + 1 < beats.size(); ++i) {
        on.push_back(peakNear(e, beats[i], 1));
        between.push_back(peakNear(e, (beats[i] + beats[i + 1]) / 2, 1));
    }
    const double bpm = 60.0 * FramesPerSecond / ((beats.back() - beats.front()) / double(beats.size() - 1));
    const double onMean = mean(on);
    if (onMean <= 0)
        return beats;
    // Onsets between nearly all beats, and about as strong as on them: the beat is twice as
    // fast. Both are needed: a syncopated bass fills half the gaps, as strongly as the beats.
    // Much stronger between than on is a different sound on the off-beat (a house bass under
    // the kick), not a faster beat.
    const auto filled = std::count_if(between.begin(), between.end(), [&](double b) { return b >= 0.3 * onMean; });
    const double ratio = mean(between) / onMean;
    if (bpm * 2 <= options.maxBpm * 1.03 && ratio >= 0.6 && ratio <= 1.4 &&
        double(filled) >= 0.85 * double(between.size())) {
        std::vector<double> doubled;
        for (std::size_t i = 0; i + 1 < beats.size(); ++i) {
            doubled.push_back(beats[i]);
            doubled.push_back((beats[i] + beats[i + 1]) / 2);
        }
        doubled.push_back(beats.back());
        return doubled;
    }
    // Every other beat on next to nothing: these are the eighths of a slower beat.
    std::vector<double> even, odd;
    for (std::size_t i = 0; i < on.size(); ++i)
        (i % 2 ? odd : even).push_back(on[i]);
    const double evenMean = mean(even), oddMean = mean(odd);
    if (bpm / 2 >= options.minBpm / 1.03 && std::min(evenMean, oddMean) < 0.25 * std::max(evenMean, oddMean)) {
        std::vector<double> halved;
        for (std::size_t i = evenMean >= oddMean ? 0 : 1; i < beats.size(); i += 2)
            halved.push_back(beats[i]);
        return halved;
    }
    return beats;
}

// Moves each beat to the top of the onset it sits on, between frames (a parabola through the
// peak and its neighbours), so that the error is not a whole hop.
double refined(const std::vector<float> &e, double frame)
{
    auto i = std::ptrdiff_t(std::round(frame));
    const auto last = std::ptrdiff_t(e.size()) - 1;
    if (i < 1 || i >= last)
        return frame;
    for (int step = 0; step < 2; ++step) {
        if (i > 1 && e[std::size_t(i - 1)] > e[std::size_t(i)])
            --i;
        else if (i + 1 < last && e[std::size_t(i + 1)] > e[std::size_t(i)])
            ++i;
    }
    const double a = e[std::size_t(i - 1)], b = e[std::size_t(i)], c = e[std::size_t(i + 1)];
    const double denominator = a - 2 * b + c;
    return denominator < 0 ? double(i) + 0.5 * (a - c) / denominator : double(i);
}

// The tracker keeps counting through silence, and doubling leaves no beat before the first
// or after the last: fits the beats to the frames from the first onset to the last.
void fitToSound(std::vector<double> &beats, const std::vector<float> &e)
{
    constexpr float Onset = 0.5f;
    constexpr double Reach = 2;
    std::size_t first = 0;
    while (first < e.size() && e[first] < Onset)
        ++first;
    std::size_t last = e.size();
    while (last > first && e[last - 1] < Onset)
        --last;
    std::erase_if(beats, [&](double b) { return b < double(first) - Reach || b > double(last) + Reach; });
    if (beats.size() < 2 || beats[1] <= beats[0] || beats.back() <= beats[beats.size() - 2])
        return;
    for (double b = beats.front() - (beats[1] - beats[0]); b >= double(first) - Reach && peakNear(e, b, Reach) >= Onset;
         b -= beats[1] - beats[0])
        beats.insert(beats.begin(), b);
    const double step = beats[beats.size() - 1] - beats[beats.size() - 2];
    for (double b = beats.back() + step; b <= double(last) + Reach && peakNear(e, b, Reach) >= Onset; b += step)
        beats.push_back(b);
}

} // namespace

double bpmOfBeats(const std::vector<double> &beatsMs)
{
    if (beatsMs.size() < 2)
        return 0;
    std::vector<double> intervals;
    for (std::size_t i = 1; i < beatsMs.size(); ++i)
        intervals.push_back(beatsMs[i] - beatsMs[i - 1]);
    const auto middle = intervals.begin() + std::ptrdiff_t(intervals.size() / 2);
    std::nth_element(intervals.begin(), middle, intervals.end());
    return *middle > 0 ? 60000.0 / *middle : 0.0;
}

static BeatResult beatsOfStrengths(const Strengths &strengths, Progress &progress, const BeatOptions &wanted)
{
    BeatOptions options = wanted;
    options.minBpm = std::clamp(options.minBpm, 20.0, 300.0);
    options.maxBpm = std::clamp(options.maxBpm, options.minBpm * 2, 600.0);
    options.tightness = std::max(0.0, options.tightness);
    const std::vector<float> e = normalised(strengths.full);
    if (progress.cancelled())
        throw Cancelled{};
    const double period = globalPeriod(e, options);
    const std::vector<double> periods = localPeriods(e, period);
    if (progress.cancelled())
        throw Cancelled{};
    const std::vector<std::size_t> tracked = trackBeats(e, periods, options.tightness);
    std::vector<double> beats(tracked.begin(), tracked.end());
    fitToSound(beats, e);
    // Where the song has a bass, its onsets say which level of the metre is the beat.
    const double lowShare = std::accumulate(strengths.low.begin(), strengths.low.end(), 0.0) /
                            std::max(1e-9, std::accumulate(strengths.full.begin(), strengths.full.end(), 0.0));
    beats = settleMetre(std::move(beats), lowShare > 0.001 ? normalised(strengths.low) : e, options);
    fitToSound(beats, e);
    BeatResult result;
    for (double b : beats)
        result.beatsMs.push_back(std::max(0.0, frameToMs(refined(e, b))));
    result.bpm = bpmOfBeats(result.beatsMs);
    progress.report(1.0);
    return result;
}


BeatResult findBeats(const std::vector<float> &mono, Progress &progress, const BeatOptions &options)
{
    return beatsOfStrengths(onsetStrength(mono, progress, 0.0, 0.9), progress, options);
}

struct BeatFinder::Stream {
    FluxSteps steps;
    Strengths strengths;
    aubiox::Fvec hop{new_fvec(Hop)};
    std::size_t filled = 0; // samples of the next hop so far

    void add(const float *mono, std::size_t count)
    {
        smpl_t *data = fvec_get_data(hop.get());
        while (count > 0) {
            const std::size_t take = std::min(count, Hop - filled);
            std::copy(mono, mono + take, data + filled);
            filled += take;
            mono += take;
            count -= take;
            if (filled == Hop) {
                steps.step(hop.get(), strengths, true);
                filled = 0;
            }
        }
    }
    // As forEachHop ends a song: its last hop filled with silence, then a window of silence.
    void end()
    {
        smpl_t *data = fvec_get_data(hop.get());
        if (filled > 0) {
            std::fill(data + filled, data + Hop, 0.0f);
            steps.step(hop.get(), strengths, true);
        }
        std::fill(data, data + Hop, 0.0f);
        for (std::size_t i = 0; i < Window / Hop; ++i)
            steps.step(hop.get(), strengths, true);
        filled = 0;
    }
};

BeatFinder::BeatFinder() : mStream(std::make_unique<Stream>())
{
    mWorker = std::thread([this] { work(); });
}

BeatFinder::~BeatFinder()
{
    stopWorker();
}

void BeatFinder::add(const float *mono, std::size_t count)
{
    {
        const std::lock_guard lock(mMutex);
        mPending.insert(mPending.end(), mono, mono + count);
    }
    mWake.notify_one();
}

void BeatFinder::work()
{
    std::vector<float> piece;
    for (;;) {
        {
            std::unique_lock lock(mMutex);
            mWake.wait(lock, [this] { return !mPending.empty() || mEnding; });
            if (mPending.empty())
                return;
            piece.swap(mPending);
        }
        mStream->add(piece.data(), piece.size());
        piece.clear();
    }
}

void BeatFinder::stopWorker()
{
    {
        const std::lock_guard lock(mMutex);
        mEnding = true;
    }
    mWake.notify_one();
    if (mWorker.joinable())
        mWorker.join();
}

BeatResult BeatFinder::finish(Progress &progress, const BeatOptions &options)
{
    stopWorker();
    if (progress.cancelled())
        throw Cancelled{};
    mStream->end();
    return beatsOfStrengths(mStream->strengths, progress, options);
}


std::vector<float> onsetStrength(const std::vector<float> &mono, bool twoThreads)
{
    Progress none;
    return onsetStrength(mono, none, 0.0, 1.0, twoThreads).full;
}

BeatResult findBeats(const std::vector<float> &mono, Progress &progress)
{
    return findBeats(mono, progress, BeatOptions{});
}

std::vector<double> findBars(const std::vector<float> &mono, const std::vector<double> &beatsMs, int beatsPerBar,
                             Progress &progress)
{
    std::vector<double> bars;
    if (beatsPerBar < 1 || beatsMs.empty())
        return bars;
    // Per beat: the bass onset on it, and how far the sound of the bar that would start there
    // differs from the bar before (log magnitudes below 2.7 kHz, where chords and bass lines
    // sit). A bar's length, not a beat's: a chord anticipated by an eighth (funk, a montuno)
    // then still changes the harmony at the bar.
    const auto perBar = std::size_t(beatsPerBar);
    constexpr std::size_t HarmonyBins = 64;
    static_assert(HarmonyBins + 1 >= LowBandFlux::Bins);
    LowBandFlux lowFlux;
    std::vector<float> low;
    // Each beat's log magnitudes, frame after frame.
    std::vector<std::vector<float>> spectra(beatsMs.size());
    std::size_t beat = 0;
    aubiox::Magnitudes spectrum(Window, Hop);
    smpl_t logMagnitudes[HarmonyBins + 1];
    aubiox::forEachHop(mono, Hop, Window / Hop, progress, 0.0, 1.0, [&](const fvec_t *input, std::size_t h) {
        const smpl_t *norm = cvec_norm_get_data(spectrum.next(input));
        for (std::size_t k = 0; k <= HarmonyBins; ++k)
            logMagnitudes[k] = std::log1p(Compression * norm[k]);
        low.push_back(lowFlux(logMagnitudes));
        const double ms = frameToMs(double(h));
        while (beat + 1 < beatsMs.size() && ms >= beatsMs[beat + 1])
            ++beat;
        if (ms >= beatsMs[beat])
            spectra[beat].insert(spectra[beat].end(), logMagnitudes + 1, logMagnitudes + HarmonyBins + 1);
    });
    // The median of each bin over beats [from, to): what sounds through them, not the drum hits.
    auto medianSpectrum = [&](std::size_t from, std::size_t to) {
        std::vector<float> median;
        std::vector<float> bin;
        for (std::size_t k = 0; k < HarmonyBins; ++k) {
            bin.clear();
            for (std::size_t i = from; i < to; ++i)
                for (std::size_t f = k; f < spectra[i].size(); f += HarmonyBins)
                    bin.push_back(spectra[i][f]);
            if (bin.empty())
                return std::vector<float>{};
            std::nth_element(bin.begin(), bin.begin() + std::ptrdiff_t(bin.size() / 2), bin.end());
            median.push_back(bin[bin.size() / 2]);
        }
        return median;
    };
    std::vector<double> bass(beatsMs.size(), 0.0), change(beatsMs.size(), 0.0);
    constexpr double ReachMs = 30;
    for (std::size_t i = 0; i < beatsMs.size(); ++i) {
        const double frame = (beatsMs[i] + AttackLatencyMs) * FramesPerSecond / 1000.0 - 1;
        bass[i] = peakNear(low, frame, ReachMs * FramesPerSecond / 1000.0);
        if (i < perBar || i + perBar > beatsMs.size())
            continue;
        const std::vector<float> before = medianSpectrum(i - perBar, i), after = medianSpectrum(i, i + perBar);
        if (!before.empty() && !after.empty())
            for (std::size_t k = 0; k < HarmonyBins; ++k)
                change[i] += std::abs(double(after[k]) - before[k]);
    }
    auto normalisedByMean = [](std::vector<double> &v) {
        const double m = mean(v);
        if (m > 0)
            for (double &x : v)
                x /= m;
    };
    normalisedByMean(bass);
    normalisedByMean(change);
    std::size_t best = 0;
    double bestScore = -1;
    for (std::size_t phase = 0; phase < perBar; ++phase) {
        std::vector<double> scores;
        for (std::size_t i = phase; i < beatsMs.size(); i += perBar)
            scores.push_back(bass[i] + change[i]);
        if (mean(scores) > bestScore) {
            bestScore = mean(scores);
            best = phase;
        }
    }
    for (std::size_t i = best; i < beatsMs.size(); i += perBar)
        bars.push_back(beatsMs[i]);
    return bars;
}

BeatResult findBeatsAubioDefault(const std::vector<float> &mono, Progress &progress)
{
    constexpr std::size_t AubioWindow = 1024, AubioHop = 512;
    const aubiox::Tempo tempo(new_aubio_tempo("default", AubioWindow, AubioHop, SampleRate));
    const aubiox::Fvec beat(new_fvec(1));
    BeatResult result;
    aubiox::forEachHop(mono, AubioHop, AubioWindow / AubioHop, progress, 0.0, 1.0,
                       [&](const fvec_t *input, std::size_t) {
                           aubio_tempo_do(tempo.get(), input, beat.get());
                           if (fvec_get_sample(beat.get(), 0) != 0)
                               result.beatsMs.push_back(aubio_tempo_get_last_ms(tempo.get()));
                       });
    result.bpm = aubio_tempo_get_bpm(tempo.get());
    return result;
}

} // namespace audio
