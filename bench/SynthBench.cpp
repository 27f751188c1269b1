// MIDI and ringtone rendering against real time: the floor is the song's own duration, and the
// counter x_real_time says how many times faster than that the song is read and rendered.
#include "BenchSupport.h"

#include "audio/Ringtone.h"
#include "audio/SoundFont.h"
#include "audio/Synth.h"
#include "tests/audio/MidiBytes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>

namespace {

constexpr std::uint32_t Quarter = 480;
constexpr int Bars = 30; // at 120 BPM in 4/4: 60 s

// Channel messages at absolute ticks, written out with their delta times.
class TimedTrack {
public:
    void note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity)
    {
        mEvents.emplace(tick, std::array<int, 3>{0x90 | channel, key, velocity});
        mEvents.emplace(tick + length - 1, std::array<int, 3>{0x80 | channel, key, 0});
    }
    // `start`: the channel's set-up message at tick 0.
    miditest::Track track(std::initializer_list<int> start) const
    {
        miditest::Track t;
        t.event(0, start);
        std::uint32_t last = 0;
        for (const auto &[tick, bytes] : mEvents) {
            t.event(tick - last, {bytes[0], bytes[1], bytes[2]});
            last = tick;
        }
        return t.end(Bars * 4 * Quarter - last);
    }

private:
    std::multimap<std::uint32_t, std::array<int, 3>> mEvents;
};

// A pop arrangement: drums, bass, piano chords, a string pad and an eighth-note lead over
// C Am F G, so several programs and a few dozen voices sound at once.
std::string sixtySecondSong()
{
    static const int roots[4] = {48, 45, 41, 43};
    static const int thirds[4] = {4, 3, 4, 4};
    static const int arpeggio[8] = {0, 1, 2, 3, 2, 1, 0, 2}; // root, third, fifth, octave
    TimedTrack drums, bass, piano, strings, lead;
    for (int bar = 0; bar < Bars; ++bar) {
        const std::uint32_t start = std::uint32_t(bar) * 4 * Quarter;
        const int root = roots[bar % 4], third = thirds[bar % 4];
        for (int beat = 0; beat < 4; ++beat) {
            const std::uint32_t t = start + std::uint32_t(beat) * Quarter;
            drums.note(t, Quarter / 2, 9, beat % 2 ? 38 : 36, 110);
            drums.note(t, Quarter / 2, 9, 42, 80);
            drums.note(t + Quarter / 2, Quarter / 2, 9, 42, 70);
            bass.note(t, Quarter, 1, root - 12, 100);
        }
        for (int half = 0; half < 2; ++half)
            for (int interval : {0, third, 7})
                piano.note(start + std::uint32_t(half) * 2 * Quarter, 2 * Quarter, 2, root + 12 + interval, 80);
        for (int interval : {0, third, 7, 12})
            strings.note(start, 4 * Quarter, 3, root + interval, 60);
        for (int eighth = 0; eighth < 8; ++eighth) {
            const int intervals[4] = {0, third, 7, 12};
            lead.note(start + std::uint32_t(eighth) * Quarter / 2, Quarter / 2, 4, root + 24 + intervals[arpeggio[eighth]], 90);
        }
    }
    return miditest::midiFile(1, Quarter,
                              {miditest::Track().tempo(0, 500000).metre(0, 4, 2).end(Bars * 4 * Quarter),
                               drums.track({0xB9, 7, 100}), bass.track({0xC1, 33}), piano.track({0xC2, 0}),
                               strings.track({0xC3, 48}), lead.track({0xC4, 80})});
}

// 240 eighth notes at 120 BPM: 60 s, as long as the longest ringtones.
std::string sixtySecondRtttl()
{
    std::string text = "long:d=8,o=5,b=120:";
    const char *notes[] = {"c", "e", "g", "c6", "g", "e", "d", "f", "a", "d6", "a", "f"};
    for (int i = 0; i < 240; ++i)
        text += std::string(notes[i % 12]) + (i + 1 < 240 ? "," : "");
    return text;
}

struct SongFile {
    std::string folder = bench::makeTempDir("synth");
    std::string path;
    SongFile(const std::string &name, const std::string &bytes)
        : path(folder + "/" + name)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    ~SongFile() { bench::removeTree(folder); }
};

double peak(const audio::Pcm &pcm)
{
    float p = 0;
    for (float s : pcm.samples)
        p = std::max(p, std::abs(s));
    return p;
}

// Read, render and mix down, as a song is opened: the sound font's loading included.
void readAndRender(benchmark::State &state, const char *name, const std::string &bytes)
{
    const SongFile file(name, bytes);
    double seconds = 0, level = 0;
    for (auto _ : state) {
        const audio::SynthesizedSong song = audio::readSynthesizedSong(file.path);
        seconds = song.timing.durationMs / 1000.0;
        level = peak(song.stereo);
        benchmark::DoNotOptimize(song.mono.samples.data());
    }
    state.counters["song_s"] = seconds;
    state.counters["x_real_time"] = benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak"] = level;
}

void BM_MidiSong(benchmark::State &state) { readAndRender(state, "song.mid", sixtySecondSong()); }
void BM_RtttlSong(benchmark::State &state) { readAndRender(state, "long.rtttl", sixtySecondRtttl()); }

// The synthesizer alone, the sound font already loaded: what rendering itself costs.
void BM_MidiRenderOnly(benchmark::State &state)
{
    const SongFile file("song.mid", sixtySecondSong());
    const audio::SynthSong song = audio::readSynthSong(file.path);
    audio::Synth synth(audio::findSoundFont());
    for (auto _ : state)
        benchmark::DoNotOptimize(synth.render(song).samples.data());
    state.counters["x_real_time"] =
        benchmark::Counter(song.timing.durationMs / 1000.0, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_MidiSong)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RtttlSong)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MidiRenderOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
