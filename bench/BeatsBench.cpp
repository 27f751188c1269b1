#include "BeatsTestSignals.h"
#include "BenchSupport.h"

#include "audio/Analysis.h"
#include "audio/Beats.h"

#include <functional>
#include <future>

namespace {

// Four minutes of a drum groove with a bass line: what a song costs to analyse does not depend
// on what it plays, only on its length (the beat search also on its tempo: 120 BPM, the middle).
const std::vector<float> &fourMinutes()
{
    static const std::vector<float> mono = beatstest::makeRhythm(beatstest::Rhythm::RockGroove, 120, 240);
    return mono;
}

// `analysis` on four minutes of sound against aubio's own tracker on the same samples.
void againstAubioTracker(benchmark::State &state, const char *ratio,
                         const std::function<void(const std::vector<float> &)> &analysis)
{
    const std::vector<float> &mono = fourMinutes();
    bench::PathAndFloor timing;
    for (auto _ : state) {
        timing.project([&] { analysis(mono); });
        timing.floor([&] {
            audio::Progress progress;
            benchmark::DoNotOptimize(audio::findBeatsAubioDefault(mono, progress));
        });
    }
    timing.report(state, ratio);
}

// Beats and onsets, each on its own core as the window runs them.
void BM_BeatsAndOnsets(benchmark::State &state)
{
    againstAubioTracker(state, "analysis_per_aubio_tracker", [](const std::vector<float> &mono) {
        audio::Progress beatsProgress, onsetsProgress;
        auto onsets = std::async(std::launch::async, [&] { return audio::findOnsets(mono, onsetsProgress); });
        benchmark::DoNotOptimize(audio::findBeats(mono, beatsProgress));
        benchmark::DoNotOptimize(onsets.get());
    });
}
BENCHMARK(BM_BeatsAndOnsets)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same on one core, to show what the second core buys.
void BM_BeatsThenOnsets(benchmark::State &state)
{
    againstAubioTracker(state, "analysis_per_aubio_tracker", [](const std::vector<float> &mono) {
        audio::Progress progress;
        benchmark::DoNotOptimize(audio::findBeats(mono, progress));
        benchmark::DoNotOptimize(audio::findOnsets(mono, progress));
    });
}
BENCHMARK(BM_BeatsThenOnsets)->Unit(benchmark::kMillisecond)->Iterations(3);

// Beats alone, what reading a song with its beats costs beside decoding it.
void BM_Beats(benchmark::State &state)
{
    againstAubioTracker(state, "beats_per_aubio_tracker", [](const std::vector<float> &mono) {
        audio::Progress progress;
        benchmark::DoNotOptimize(audio::findBeats(mono, progress));
    });
}
BENCHMARK(BM_Beats)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
