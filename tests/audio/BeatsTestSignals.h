#pragma once

#include <vector>

// Rhythms made in code, whose beats are known to the sample.
namespace beatstest {

enum class Rhythm { Clicks, RockGroove, FourOnTheFloor };

// `seconds` of mono at audio::SampleRate: clicks on every beat, or a drum groove (kick, snare,
// hi-hat eighths and a bass line) whose beats are the quarter notes. The first beat is at
// startMs.
std::vector<float> makeRhythm(Rhythm rhythm, double bpm, double seconds, double startMs = 500);

// Every beat of such a rhythm, in ms.
std::vector<double> rhythmBeats(double bpm, double seconds, double startMs = 500);

// A sine of `hz` at `amplitude`, sounding from fromMs to toMs inside `seconds` of silence.
std::vector<float> makeTone(double hz, double amplitude, double fromMs, double toMs, double seconds);

} // namespace beatstest
