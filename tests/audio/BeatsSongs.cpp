#include "BeatsSongs.h"

#include "audio/api/Pcm.h"

#include <fluidsynth.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace beatstest {
namespace {

template <typename T, auto Delete> struct Deleter {
    void operator()(T *p) const { Delete(p); }
};
using Settings = std::unique_ptr<fluid_settings_t, Deleter<fluid_settings_t, delete_fluid_settings>>;
using Synth = std::unique_ptr<fluid_synth_t, Deleter<fluid_synth_t, delete_fluid_synth>>;
using Player = std::unique_ptr<fluid_player_t, Deleter<fluid_player_t, delete_fluid_player>>;

// Plays the file into memory: the player follows the samples written, not the wall clock.
std::vector<float> render(fluid_synth_t *synth, const std::string &path)
{
    fluid_synth_system_reset(synth);
    const Player player(new_fluid_player(synth));
    if (fluid_player_add(player.get(), path.c_str()) != FLUID_OK || fluid_player_play(player.get()) != FLUID_OK)
        throw std::runtime_error(path + ": FluidSynth does not play it");
    constexpr int Block = 1024;
    std::vector<float> left(Block), right(Block), mono;
    auto write = [&] {
        fluid_synth_write_float(synth, Block, left.data(), 0, 1, right.data(), 0, 1);
        for (int i = 0; i < Block; ++i)
            mono.push_back((left[std::size_t(i)] + right[std::size_t(i)]) / 2);
    };
    while (fluid_player_get_status(player.get()) == FLUID_PLAYER_PLAYING)
        write();
    for (int tail = 0; tail < audio::SampleRate / Block; ++tail) // the last notes ring out
        write();
    return mono;
}

std::vector<double> readBeats(const std::string &path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(path + ": missing");
    std::vector<double> beats;
    for (double seconds; in >> seconds;)
        beats.push_back(seconds * 1000);
    return beats;
}

} // namespace

std::vector<double> TestSong::barsMs() const
{
    std::vector<double> bars;
    for (std::size_t i = 0; i < beatsMs.size(); i += std::size_t(beatsPerBar))
        bars.push_back(beatsMs[i]);
    return bars;
}

std::vector<TestSong> renderTestSongs()
{
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        fluid_set_log_function(level, nullptr, nullptr);
    const Settings settings(new_fluid_settings());
    fluid_settings_setnum(settings.get(), "synth.sample-rate", audio::SampleRate);
    fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
    fluid_settings_setint(settings.get(), "synth.lock-memory", 0);
    const Synth synth(new_fluid_synth(settings.get()));
    if (fluid_synth_sfload(synth.get(), GLOW_SOUND_FONT, 1) == FLUID_FAILED)
        throw std::runtime_error(GLOW_SOUND_FONT ": cannot load the sound font");

    const std::string folder = GLOW_BEAT_SONGS;
    std::ifstream index(folder + "songs.txt");
    if (!index)
        throw std::runtime_error(folder + "songs.txt: missing");
    std::vector<TestSong> songs;
    for (std::string line; std::getline(index, line);) {
        TestSong song;
        std::istringstream fields(line);
        fields >> song.name >> song.bpm >> song.beatsPerBar >> std::ws;
        std::getline(fields, song.style);
        song.beatsMs = readBeats(folder + song.name + ".beats");
        song.mono = render(synth.get(), folder + song.name + ".mid");
        songs.push_back(std::move(song));
    }
    return songs;
}

} // namespace beatstest
