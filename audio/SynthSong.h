#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What MIDI files and text ringtones become before the synthesizer plays them: timed channel
// messages, and the beats the file itself gives.
namespace audio {

// A synthesized song's time as its file states it; nothing here is detected.
struct SynthTiming {
    double bpm = 120.0;           // the first tempo the file names
    std::vector<double> beatsMs;  // ascending, from 0 up to (not at) durationMs
    std::vector<double> barsMs;   // the beats that start a bar; empty where the format has no metre
    double durationMs = 0.0;      // to the file's last event
};

// One channel message (status 0x80-0xEF) or a system exclusive message (status 0xF0).
struct SynthEvent {
    double ms = 0.0;
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    std::uint32_t sysex = 0; // index into SynthSong::sysex when status is 0xF0
};

struct SynthSong {
    std::vector<SynthEvent> events; // in time order
    std::vector<std::vector<std::uint8_t>> sysex; // without the leading 0xF0 and trailing 0xF7
    SynthTiming timing;
};

// Longer songs are refused: their PCM alone would take gigabytes.
inline constexpr double MaxSynthesizedMs = 30.0 * 60.0 * 1000.0;
// A tempo map that asks for more beats than this is broken, not fast.
inline constexpr std::size_t MaxSynthesizedBeats = 200000;
// Bigger files are not MIDI songs or ringtones.
inline constexpr std::size_t MaxSynthesizedFileBytes = 16u << 20;

// Beats every `beatMs` from 0 up to (not at) timing.durationMs, and a bar every `beatsPerBar`
// beats (none when 0).
void fillSteadyBeats(SynthTiming &timing, double beatMs, int beatsPerBar);

// The name errors give a file: its last path component.
std::string synthFileLabel(const std::string &path);

// The whole file; AudioError naming it when it cannot be read or exceeds MaxSynthesizedFileBytes.
std::string readSynthesizedFile(const std::string &path);

} // namespace audio
