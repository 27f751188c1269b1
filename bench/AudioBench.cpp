#include "BenchSupport.h"

#include "audio/Beats.h"
#include "audio/SongReader.h"
#include "audio/api/WaveformSummary.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace {

// A 4-minute stereo MP3 made once per run: a chord that swells twice a second with a click on
// every beat, so the encoder works as hard as on music rather than on a pure tone.
struct SongFile {
    std::string folder = bench::makeTempDir("audio");
    std::string path = folder + "/song.mp3";
    SongFile()
    {
        const std::string command =
            "ffmpeg -nostdin -loglevel error -y -f lavfi -i \"aevalsrc="
            "0.3*sin(2*PI*220*t)*(0.6+0.4*sin(2*PI*2*t))+0.1*sin(2*PI*277*t)+0.3*lt(mod(t\\,0.5)\\,0.005)|"
            "0.3*sin(2*PI*330*t)*(0.6+0.4*sin(2*PI*2*t))+0.1*sin(2*PI*415*t)+0.3*lt(mod(t\\,0.5)\\,0.005)"
            ":s=44100:d=240\" -c:a libmp3lame -b:a 192k " +
            path;
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("ffmpeg could not make the benchmark's MP3");
    }
    ~SongFile() { bench::removeTree(folder); }
};

const std::string &fourMinuteMp3()
{
    static const SongFile song;
    return song.path;
}

// The song read to stereo and mono PCM with its waveform summaries, against the ffmpeg command
// line decoding the same file to raw float PCM (process start included: it is what the floor
// costs a user too).
void BM_ReadMp3WithSummaries(benchmark::State &state)
{
    const std::string &file = fourMinuteMp3();
    const std::string floorCommand = "ffmpeg -nostdin -loglevel error -i " + file + " -f f32le - > /dev/null";
    bench::PathAndFloor timing;
    std::size_t pcmBytes = 0;
    std::size_t summaryBytes = 0;
    for (auto _ : state) {
        timing.project([&] {
            audio::Progress progress;
            const audio::Song song = audio::readSong(file, progress);
            const audio::WaveformSummary summary(song.mono);
            pcmBytes = song.mono.size() * sizeof(float);
            summaryBytes = summary.memoryBytes();
            benchmark::DoNotOptimize(summary.sampleCount());
        });
        timing.floor([&] {
            if (std::system(floorCommand.c_str()) != 0)
                state.SkipWithError("ffmpeg failed");
        });
    }
    timing.report(state, "read_per_ffmpeg");
    state.counters["summary_per_mono_pcm"] = double(summaryBytes) / double(pcmBytes);
    state.counters["summary_bytes"] = double(summaryBytes);
}
BENCHMARK(BM_ReadMp3WithSummaries)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with the song's beats, as the sound module reads a song with them: the onset strength
// worked out on a second thread while the song decodes, then the summaries beside the tracker.
void BM_ReadMp3WithSummariesAndBeats(benchmark::State &state)
{
    const std::string &file = fourMinuteMp3();
    const std::string floorCommand = "ffmpeg -nostdin -loglevel error -i " + file + " -f f32le - > /dev/null";
    bench::PathAndFloor timing;
    std::size_t beatCount = 0;
    for (auto _ : state) {
        timing.project([&] {
            audio::Progress progress;
            audio::BeatFinder finder;
            const audio::Song song = audio::readSong(file, progress, &finder);
            audio::WaveformSummary summary;
            std::thread summaries([&] { summary = audio::WaveformSummary(song.mono); });
            const audio::BeatResult beats = finder.finish(progress);
            summaries.join();
            beatCount = beats.beatsMs.size();
            benchmark::DoNotOptimize(summary.sampleCount());
        });
        timing.floor([&] {
            if (std::system(floorCommand.c_str()) != 0)
                state.SkipWithError("ffmpeg failed");
        });
    }
    timing.report(state, "read_per_ffmpeg");
    state.counters["beats"] = double(beatCount);
}
BENCHMARK(BM_ReadMp3WithSummariesAndBeats)->Unit(benchmark::kMillisecond)->Iterations(3);

// The summaries alone against one pass that only finds each 64-sample bucket's min and max.
void BM_SummaryOfFourMinutes(benchmark::State &state)
{
    std::vector<float> mono(std::size_t(audio::SampleRate) * 240);
    for (std::size_t i = 0; i < mono.size(); ++i)
        mono[i] = float((i * 2654435761u) % 65536) / 32768.0f - 1.0f;
    bench::PathAndFloor timing;
    for (auto _ : state) {
        timing.project([&] {
            const audio::WaveformSummary summary(mono);
            benchmark::DoNotOptimize(summary.sampleCount());
        });
        timing.floor([&] {
            std::vector<float> peaks;
            peaks.reserve(mono.size() / 32);
            for (std::size_t start = 0; start < mono.size(); start += 64) {
                float lo = mono[start], hi = mono[start];
                for (std::size_t i = start; i < std::min(start + 64, mono.size()); ++i) {
                    lo = std::min(lo, mono[i]);
                    hi = std::max(hi, mono[i]);
                }
                peaks.push_back(lo);
                peaks.push_back(hi);
            }
            benchmark::DoNotOptimize(peaks.data());
        });
    }
    timing.report(state, "summary_per_minmax_pass");
}
BENCHMARK(BM_SummaryOfFourMinutes)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
