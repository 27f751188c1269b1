// The sound module: the program loads it when a song is first needed (audio/api/SoundModule.h).
#include "audio/Analysis.h"
#include "audio/SongReader.h"
#include "audio/api/SoundApi.h"

namespace audio {
namespace {

class GlowSound final : public SoundApi {
public:
    Song readSong(const std::string &path, Progress &progress) override { return audio::readSong(path, progress); }
    SongInfo songInfo(const std::string &path) override { return readSongInfo(path); }
    WaveformSummary summarize(std::span<const float> mono) override { return WaveformSummary(mono); }

    std::vector<double> findBeats(std::span<const float> mono, Progress &progress) override
    {
        return audio::findBeats(mono, progress);
    }
    std::vector<double> findOnsets(std::span<const float> mono, Progress &progress) override
    {
        return audio::findOnsets(mono, progress);
    }
    std::vector<float> bandLevels(std::span<const float> mono, double lowerHz, double upperHz,
                                  Progress &progress) override
    {
        return audio::bandLevels(mono, lowerHz, upperHz, progress);
    }
};

} // namespace
} // namespace audio

#ifdef _WIN32
#define GLOW_SOUND_EXPORT __declspec(dllexport)
#else
#define GLOW_SOUND_EXPORT __attribute__((visibility("default")))
#endif

extern "C" GLOW_SOUND_EXPORT audio::SoundApi *glowSoundApi()
{
    static audio::GlowSound api;
    return &api;
}
