// What every synthesized song's reader promises, whatever its input: checked by the MIDI,
// RTTTL and iMelody fuzz targets.
#pragma once

#include "Finding.h"
#include "audio/RingtoneMelody.h"
#include "audio/SynthSong.h"

#include <algorithm>
#include <cmath>

namespace fuzzing {

// The comparisons are written negated so that NaN also fails them, since any comparison with NaN
// is false.
inline void checkTiming(const char *target, const audio::SynthTiming &t)
{
    if (!(t.durationMs > 0.0) || t.durationMs > audio::MaxSynthesizedMs)
        finding(target, "duration outside (0, 30 minutes]");
    if (!(t.bpm > 0.0) || !std::isfinite(t.bpm))
        finding(target, "tempo not a positive number");
    if (t.beatsMs.empty() || t.beatsMs.front() != 0.0 || t.beatsMs.size() > audio::MaxSynthesizedBeats)
        finding(target, "beats do not start at 0 or are too many");
    for (std::size_t i = 1; i < t.beatsMs.size(); ++i)
        if (!(t.beatsMs[i] > t.beatsMs[i - 1]))
            finding(target, "beats not ascending");
    if (!(t.beatsMs.back() < t.durationMs))
        finding(target, "a beat at or after the end");
    // binary_search relies on beatsMs being ascending, which the loop above has just checked; each
    // bar must fall exactly on a beat.
    for (double bar : t.barsMs)
        if (!std::binary_search(t.beatsMs.begin(), t.beatsMs.end(), bar))
            finding(target, "a bar that is not a beat");
}

inline void checkEvents(const char *target, const audio::SynthSong &song)
{
    double last = 0.0;
    for (const audio::SynthEvent &e : song.events) {
        // Event times may never go back, and may pass the duration only by 1e-6 ms of rounding
        // slack.
        if (!(e.ms >= last) || e.ms > song.timing.durationMs + 1e-6)
            finding(target, "events out of order or after the end");
        last = e.ms;
        // Status must be 0x80 to 0xEF (channel messages) or 0xF0 (sysex), with data bytes within 7
        // bits: 0x90 passes, while 0xF8 fails.
        if (e.status < 0x80 || (e.status > 0xEF && e.status != 0xF0) || e.data1 > 0x7F || e.data2 > 0x7F)
            finding(target, "an event that is not a channel or sysex message");
        // For a sysex event, the sysex field indexes song.sysex and so must be below its size.
        if (e.status == 0xF0 && e.sysex >= song.sysex.size())
            finding(target, "a sysex event without its data");
    }
}

inline void checkMelody(const char *target, const audio::RingtoneMelody &melody)
{
    checkTiming(target, melody.timing);
    double end = 0.0;
    // end is where the previous note stopped; a note at 0 lasting 250 ms lets the next one start
    // no earlier than 250, less 1e-6.
    for (const audio::RingtoneNote &n : melody.notes) {
        if (n.key < 0 || n.key > 127 || n.velocity < 1 || n.velocity > 127)
            finding(target, "a note outside the MIDI ranges");
        if (!(n.startMs >= end - 1e-6) || !(n.durationMs > 0.0))
            finding(target, "notes overlap or have no length");
        end = n.startMs + n.durationMs;
    }
    if (end > melody.timing.durationMs + 1e-6)
        finding(target, "a note past the end");
    // The melody is also rendered through ringtoneSong, and the events it gives must pass the same
    // checks as parsed MIDI.
    checkEvents(target, audio::ringtoneSong(melody));
}

} // namespace fuzzing
