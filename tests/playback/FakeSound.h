#pragma once

#include "audio/api/AudioError.h"
#include "audio/api/Progress.h"
#include "audio/api/SoundApi.h"

#include <atomic>
#include <functional>
#include <string>

namespace playback_test {

// A sound library without sound: "good*" reads as a second of silence and every other name is
// refused as a decoder would refuse it; "*.mid" states its beats in its header. The analysis
// answers fixed times, or waits until it is cancelled.
class FakeSound : public audio::SoundApi {
public:
    audio::Song readSong(const std::string &path, audio::Progress &progress) override
    {
        ++reads;
        progress.report(0.5);
        if (path.rfind("good", 0) != 0)
            throw audio::AudioError(path + ": not a song");
        audio::Song song;
        song.info = songInfo(path);
        song.mono.assign(audio::SampleRate, 0.0f);
        song.stereo.samples.assign(2 * audio::SampleRate, 0.0f);
        return song;
    }
    audio::SongInfo songInfo(const std::string &path) override
    {
        audio::SongInfo info;
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".mid") == 0) {
            info.beatsFromFile = true;
            info.beatsMs = {0, 500, 1000, 1500, 2000, 2500};
        }
        return info;
    }
    audio::WaveformSummary summarize(std::span<const float> mono) override { return audio::WaveformSummary(mono); }
    audio::BeatTimes findBeats(const std::vector<float> &, audio::Progress &progress) override
    {
        while (waitForCancel && !progress.cancelled())
            progress.report(0.5);
        if (progress.cancelled())
            throw audio::Cancelled();
        return {120, {100.4, 600.6, 1100}};
    }
    std::vector<double> findBars(const std::vector<float> &, const std::vector<double> &beats, int,
                                 audio::Progress &) override
    {
        return {beats.front()};
    }
    std::vector<double> findOnsets(const std::vector<float> &, audio::Progress &) override { return {50, 250}; }
    std::vector<float> bandLevels(const std::vector<float> &, double, double, audio::Progress &) override { return {}; }
    std::unique_ptr<audio::TimeStretcher> openStretcher(int, int, double, std::size_t) override { return nullptr; }
    std::unique_ptr<audio::VideoSink> openVideo(const audio::VideoSpec &) override { return nullptr; }

    std::atomic<int> reads{0};
    std::atomic<bool> waitForCancel{false};
};

} // namespace playback_test
