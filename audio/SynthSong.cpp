/*
 * Helpers shared by the MIDI and ringtone readers. One lays a steady beat and bar grid over a
 * song's timing, one gives the short file name used in error text, and one reads a whole file into
 * memory under a size cap, turning each failure into an AudioError naming the file.
 */
#include "audio/SynthSong.h"

#include "audio/api/AudioError.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace audio {

void fillSteadyBeats(SynthTiming &timing, double beatMs, int beatsPerBar)
{
    timing.beatsMs.clear();
    timing.barsMs.clear();
    // The negated test also catches NaN, zero and negative beats, which would repeat beat 0
    // forever; the lists stay empty then.
    if (!(beatMs > 0.0))
        return;
    // Multiplying rather than adding keeps beat k exact however many beats come before it.
    for (std::size_t k = 0;; ++k) {
        const double ms = double(k) * beatMs;
        // Whichever comes first ends the grid: with 500 ms beats and a 1000 ms song, beats 0 and
        // 500 are kept and 1000 is not.
        if (ms >= timing.durationMs || k >= MaxSynthesizedBeats)
            break;
        timing.beatsMs.push_back(ms);
        if (beatsPerBar > 0 && k % std::size_t(beatsPerBar) == 0)
            timing.barsMs.push_back(ms);
    }
}

std::string synthFileLabel(const std::string &path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    // A path ending in a separator has an empty file name, so the whole path is used instead.
    return name.empty() ? path : name;
}

std::string readSynthesizedFile(const std::string &path)
{
    // Streams read a folder until they throw; ask the file system first.
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw AudioError(synthFileLabel(path) + ": is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw AudioError(synthFileLabel(path) + ": cannot open (" + std::strerror(errno) + ")");
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > MaxSynthesizedFileBytes)
        throw AudioError(synthFileLabel(path) + ": too large for a MIDI file or a ringtone ("
                         + std::to_string(size) + " bytes)");
    std::string bytes;
    char buffer[65536];
    // The last partial read sets failbit, but gcount still holds its bytes, hence the second test.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, std::size_t(in.gcount()));
        if (bytes.size() > MaxSynthesizedFileBytes)
            throw AudioError(synthFileLabel(path) + ": too large for a MIDI file or a ringtone");
    }
    if (in.bad())
        throw AudioError(synthFileLabel(path) + ": read error");
    return bytes;
}

} // namespace audio
