/*
 * Loads the beat-tracking test songs listed in the folder's songs.txt and renders each song's MIDI
 * file to mono with one shared synthesizer. Each index line gives a name, a tempo, beats per bar
 * and a free-text style, and the true beats are read from the matching .beats file.
 */
#include "BeatsSongs.h"

#include "audio/api/Pcm.h"

#include "audio/MidiFile.h"
#include "audio/Synth.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace beatstest {
namespace {

// Through the program's own MIDI reader and synthesizer, as a user's MIDI song is heard.
std::vector<float> render(audio::Synth &synth, const std::string &path)
{
    // Each stereo frame is two interleaved samples, left then right; their mean becomes one mono
    // sample.
    const audio::Pcm stereo = synth.render(audio::readMidiFile(path));
    std::vector<float> mono(std::size_t(stereo.frameCount()));
    for (std::size_t i = 0; i < mono.size(); ++i)
        mono[i] = (stereo.samples[2 * i] + stereo.samples[2 * i + 1]) / 2;
    return mono;
}

std::vector<double> readBeats(const std::string &path)
{
    // The .beats file holds whitespace-separated times in seconds; reading stops at the first
    // token that is not a number.
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(path + ": missing");
    std::vector<double> beats;
    for (double seconds; in >> seconds;)
        beats.push_back(seconds * 1000);
    return beats;
}

} // namespace

// Takes beat 0 and then every beatsPerBar-th beat, so with 3 beats to a bar the bars are beats 0,
// 3, 6 and so on.
std::vector<double> TestSong::barsMs() const
{
    std::vector<double> bars;
    for (std::size_t i = 0; i < beatsMs.size(); i += std::size_t(beatsPerBar))
        bars.push_back(beatsMs[i]);
    return bars;
}

std::vector<TestSong> renderTestSongs()
{
    // One synthesizer renders every song, so the sound font is loaded once.
    audio::Synth synth(GLOW_SOUND_FONT);

    const std::string folder = GLOW_BEAT_SONGS;
    std::ifstream index(folder + "songs.txt");
    if (!index)
        throw std::runtime_error(folder + "songs.txt: missing");
    std::vector<TestSong> songs;
    for (std::string line; std::getline(index, line);) {
        TestSong song;
        std::istringstream fields(line);
        // The rest of the line after the beats per bar, with leading spaces skipped, is the style,
        // so the style may contain spaces.
        fields >> song.name >> song.bpm >> song.beatsPerBar >> std::ws;
        std::getline(fields, song.style);
        song.beatsMs = readBeats(folder + song.name + ".beats");
        song.mono = render(synth, folder + song.name + ".mid");
        songs.push_back(std::move(song));
    }
    return songs;
}

} // namespace beatstest
