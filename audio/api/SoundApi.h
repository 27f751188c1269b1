#pragma once

#include "audio/api/Progress.h"
#include "audio/api/Song.h"
#include "audio/api/SongInfo.h"
#include "audio/api/TimeStretcher.h"
#include "audio/api/VideoSink.h"
#include "audio/api/WaveformSummary.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace audio {

struct BeatTimes {
    double bpm = 0;
    std::vector<double> beatsMs;
};

// The sound side as the program reaches it through the module loaded at run time (see
// SoundModule.h), so a start without a song loads none of FFmpeg, aubio and FluidSynth.
// Errors are AudioError naming the file; long work throws Cancelled when asked to stop.
// Only plain data crosses the boundary: the module and the program may free each other's objects.
class SoundApi {
public:
    virtual ~SoundApi() = default;

    // The whole song, decoded or rendered, with what its file says.
    virtual Song readSong(const std::string &path, Progress &progress) = 0;
    // The song with its beats and tempo in its info: the file's own where it states them, else
    // found while the song is decoded, for little more than the decoder's time.
    virtual Song readSongWithBeats(const std::string &path, Progress &progress)
    {
        Song song = readSong(path, progress);
        if (!song.info.beatsFromFile) {
            BeatTimes beats = findBeats(song.mono, progress);
            song.info.bpm = beats.bpm;
            song.info.beatsMs = std::move(beats.beatsMs);
        }
        return song;
    }
    // The file's facts from its headers, without decoding.
    virtual SongInfo songInfo(const std::string &path) = 0;
    virtual WaveformSummary summarize(std::span<const float> mono) = 0;

    // Times in ms; the input is a song's mono mix. Beats come with their tempo; bars are every
    // `beatsPerBar`-th beat, placed where the song's accents fall.
    virtual BeatTimes findBeats(const std::vector<float> &mono, Progress &progress) = 0;
    virtual std::vector<double> findBars(const std::vector<float> &mono, const std::vector<double> &beatsMs,
                                         int beatsPerBar, Progress &progress) = 0;
    virtual std::vector<double> findOnsets(const std::vector<float> &mono, Progress &progress) = 0;
    // The band's level in 10 ms steps, 0..1.
    virtual std::vector<float> bandLevels(const std::vector<float> &mono, double lowerHz, double upperHz,
                                          Progress &progress) = 0;

    // A stretcher for playing below or above full speed (see TimeStretcher).
    virtual std::unique_ptr<TimeStretcher> openStretcher(int sampleRate, int channels, double timeRatio,
                                                         std::size_t maxFrames) = 0;

    // A video file being written (see VideoSink); AudioError when it cannot be.
    virtual std::unique_ptr<VideoSink> openVideo(const VideoSpec &spec) = 0;
};

} // namespace audio

// The one symbol the module exports; its instance lives as long as the process.
extern "C" {
using GlowSoundApiFunction = audio::SoundApi *();
}
