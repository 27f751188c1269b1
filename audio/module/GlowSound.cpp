// The sound module: the program loads it when a song is first needed (audio/api/SoundModule.h).
#include "audio/Analysis.h"
#include "audio/Beats.h"
#include "audio/Ringtone.h"
#include "audio/SongReader.h"
#include "audio/Stretcher.h"
#include "audio/VideoWriter.h"
#include "audio/api/SoundApi.h"

#include <cmath>

namespace audio {
namespace {

// A MIDI file or a ringtone: rendered, and its beats and bars as the file states them.
SongInfo synthesizedInfo(const std::string &format, const SynthTiming &timing)
{
    SongInfo info;
    info.format = format;
    info.codec = format;
    info.durationMs = std::int64_t(std::llround(timing.durationMs));
    info.sampleRate = SampleRate;
    info.channels = 2;
    info.bpm = timing.bpm;
    info.beatsMs = timing.beatsMs;
    info.barsMs = timing.barsMs;
    info.beatsFromFile = true;
    return info;
}

// Implements SoundApi by forwarding each call to the matching audio function. Paths that
// isSynthesizedSong accepts are rendered by the synthesized-song reader instead of decoded, and
// they take their beats from the file rather than from analysis.
class GlowSound final : public SoundApi {
public:
    Song readSong(const std::string &path, Progress &progress) override
    {
        // Decoded songs come back from audio::readSong with no beat finder attached, so they carry
        // no beats here.
        if (!isSynthesizedSong(path))
            return audio::readSong(path, progress);
        // The rendered stereo and mono buffers are moved into the Song rather than copied; only
        // the mono part's samples are kept.
        SynthesizedSong synthesized = readSynthesizedSong(path, {}, &progress);
        Song song;
        song.info = synthesizedInfo(synthesized.format, synthesized.timing);
        song.stereo = std::move(synthesized.stereo);
        song.mono = std::move(synthesized.mono.samples);
        return song;
    }
    Song readSongWithBeats(const std::string &path, Progress &progress) override
    {
        // Synthesized songs already hold their tempo, beats and bars from the file, so analysing
        // them would only replace stated timing with guessed timing.
        if (isSynthesizedSong(path))
            return readSong(path, progress);
        BeatFinder finder;
        // The finder is handed to the decoder so that it sees the samples as they decode; finish
        // must come after readSong returns, once every sample has been fed.
        Song song = audio::readSong(path, progress, &finder);
        BeatTimes beats = finder.finish(progress);
        song.info.bpm = beats.bpm;
        // Only the tempo and beats are filled in; barsMs stays as readSong left it, and
        // beatsFromFile stays unset.
        song.info.beatsMs = std::move(beats.beatsMs);
        return song;
    }
    SongInfo songInfo(const std::string &path) override
    {
        if (!isSynthesizedSong(path))
            return readSongInfo(path);
        // Takes the timing from readSynthSong and the format from synthesizedFormat, then builds
        // the same SongInfo shape that readSong produces for these files.
        return synthesizedInfo(synthesizedFormat(path), readSynthSong(path).timing);
    }
    WaveformSummary summarize(std::span<const float> mono) override { return WaveformSummary(mono); }

    BeatTimes findBeats(const std::vector<float> &mono, Progress &progress) override
    {
        return audio::findBeats(mono, progress);
    }
    std::vector<double> findBars(const std::vector<float> &mono, const std::vector<double> &beatsMs, int beatsPerBar,
                                 Progress &progress) override
    {
        return audio::findBars(mono, beatsMs, beatsPerBar, progress);
    }
    std::vector<double> findOnsets(const std::vector<float> &mono, Progress &progress) override
    {
        return audio::findOnsets(mono, progress);
    }
    std::vector<float> bandLevels(const std::vector<float> &mono, double lowerHz, double upperHz,
                                  Progress &progress) override
    {
        return audio::bandLevels(mono, lowerHz, upperHz, progress);
    }
    std::unique_ptr<TimeStretcher> openStretcher(int sampleRate, int channels, double timeRatio,
                                                 std::size_t maxFrames) override
    {
        return audio::openStretcher(sampleRate, channels, timeRatio, maxFrames);
    }
    std::unique_ptr<VideoSink> openVideo(const VideoSpec &spec) override { return openVideoWriter(spec); }
};

} // namespace
} // namespace audio

#ifdef _WIN32
// Windows needs the entry point marked for export from the library; elsewhere it is given default
// visibility.
#define GLOW_SOUND_EXPORT __declspec(dllexport)
#else
#define GLOW_SOUND_EXPORT __attribute__((visibility("default")))
#endif

// extern "C" keeps the name unmangled, so the loader can find the entry point by the plain name
// glowSoundApi.
extern "C" GLOW_SOUND_EXPORT audio::SoundApi *glowSoundApi()
{
    // Function-local static: it is built on the first call and lives until the program exits.
    // Every call returns the same pointer, and the caller must not delete it.
    static audio::GlowSound api;
    return &api;
}
