/*
 * Turns a MIDI or ringtone file into rendered sound. The lower-cased extension picks the format,
 * readSynthSong hands the file to the matching reader, and readSynthesizedSong renders that song
 * through a Synth on the found sound font, prefixing render errors with the file's label. The mono
 * track is derived from the stereo afterwards, and the song's timing moves into the result.
 */
#include "audio/Ringtone.h"

#include "audio/IMelody.h"
#include "audio/MidiFile.h"
#include "audio/Rtttl.h"
#include "audio/SoundFont.h"
#include "audio/Synth.h"
#include "audio/api/AudioError.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace audio {
namespace {

// Frame i is interleaved samples 2i and 2i+1; their mean is mono sample i.
Pcm monoMix(const Pcm &stereo)
{
    Pcm mono;
    mono.sampleRate = stereo.sampleRate;
    mono.channels = 1;
    mono.samples.resize(std::size_t(stereo.frameCount()));
    for (std::size_t i = 0; i < mono.samples.size(); ++i)
        mono.samples[i] = 0.5f * (stereo.samples[2 * i] + stereo.samples[2 * i + 1]);
    return mono;
}

} // namespace

std::string synthesizedFormat(const std::string &path)
{
    // The extension keeps its dot: "Tune.MID" becomes ".mid".
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (extension == ".mid" || extension == ".midi" || extension == ".kar" || extension == ".rmi")
        return "midi";
    if (extension == ".rtttl" || extension == ".rtx")
        return "rtttl";
    if (extension == ".imy")
        return "imelody";
    return {};
}

SynthSong readSynthSong(const std::string &path)
{
    const std::string format = synthesizedFormat(path);
    if (format == "midi")
        return readMidiFile(path);
    if (format == "rtttl")
        return ringtoneSong(readRtttlFile(path));
    if (format == "imelody")
        return ringtoneSong(readIMelodyFile(path));
    throw AudioError(synthFileLabel(path) + ": not a MIDI file or a ringtone");
}

SynthesizedSong readSynthesizedSong(const std::string &path, const std::string &soundFont, Progress *progress)
{
    // Read outside the try, so reader errors reach the caller without a second prefix.
    SynthSong song = readSynthSong(path);
    SynthesizedSong result;
    try {
        Synth synth(findSoundFont(soundFont));
        result.stereo = synth.render(song, progress);
    } catch (const AudioError &error) {
        throw AudioError(synthFileLabel(path) + ": " + error.what());
    }
    result.mono = monoMix(result.stereo);
    // Moved, since the song is not used after rendering.
    result.timing = std::move(song.timing);
    result.format = synthesizedFormat(path);
    return result;
}

} // namespace audio
