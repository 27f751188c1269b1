/*
 * Gives a parsed ringtone its timing and turns its notes into one channel's time-ordered program,
 * note-on and note-off messages.
 */
#include "audio/RingtoneMelody.h"

#include "audio/api/AudioError.h"

#include <algorithm>

namespace audio {

void setRingtoneTiming(RingtoneMelody &melody, double bpm, double durationMs, int beatsPerBar, const std::string &name)
{
    // Written negated so that a NaN length is rejected along with zero and negative ones.
    if (!(durationMs > 0.0))
        throw AudioError(name + ": no notes");
    melody.timing.bpm = bpm;
    melody.timing.durationMs = durationMs;
    // A beat per quarter note: 120 BPM gives 500 ms.
    fillSteadyBeats(melody.timing, 60000.0 / bpm, beatsPerBar);
}

SynthSong ringtoneSong(const RingtoneMelody &melody, int program)
{
    SynthSong song;
    song.timing = melody.timing;
    song.events.reserve(melody.notes.size() * 2 + 1);
    song.events.push_back({0.0, 0xC0, std::uint8_t(std::clamp(program, 0, 127)), 0, 0});
    for (const RingtoneNote &note : melody.notes) {
        const auto key = std::uint8_t(std::clamp(note.key, 0, 127));
        song.events.push_back({note.startMs, 0x90, key, std::uint8_t(std::clamp(note.velocity, 1, 127)), 0});
        // The note stops after soundingFraction of its written length: a 400 ms note at 0.9 ends
        // 360 ms after its start.
        song.events.push_back({note.startMs + note.durationMs * melody.soundingFraction, 0x80, key, 0, 0});
    }
    // A note's end can meet the next one's start; stable order keeps the end first.
    std::stable_sort(song.events.begin(), song.events.end(),
                     [](const SynthEvent &a, const SynthEvent &b) { return a.ms < b.ms; });
    return song;
}

} // namespace audio
