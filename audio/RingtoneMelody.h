#pragma once

#include "audio/SynthSong.h"

#include <string>
#include <vector>

// The one-voice melody a text ringtone (RTTTL, iMelody) describes.
namespace audio {

struct RingtoneNote {
    int key = 60;            // MIDI key number: 60 is middle C, 69 the A of 440 Hz
    double startMs = 0.0;
    double durationMs = 0.0; // as written; the sounding part is soundingFraction of it
    int velocity = 100;      // 1-127

    bool operator==(const RingtoneNote &) const = default;
};

struct RingtoneMelody {
    std::vector<RingtoneNote> notes;
    SynthTiming timing;
    double soundingFraction = 0.9; // the style: below 1 leaves a gap between repeated notes
};

// The General MIDI program melodies are played with: Lead 1 (square), as a phone's buzzer.
inline constexpr int RingtoneProgram = 80;

// A melody of `durationMs` at `bpm`: a beat every quarter note, a bar every `beatsPerBar`
// beats (none when 0). AudioError "NAME: no notes" when it lasts nothing.
void setRingtoneTiming(RingtoneMelody &melody, double bpm, double durationMs, int beatsPerBar, const std::string &name);

// Channel messages that play the melody on one channel with the given program.
SynthSong ringtoneSong(const RingtoneMelody &melody, int program = RingtoneProgram);

} // namespace audio
