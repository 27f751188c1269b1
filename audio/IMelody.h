#pragma once

#include "audio/RingtoneMelody.h"

#include <string>
#include <string_view>

// iMelody ringtones (.imy): BEGIN:IMELODY, header lines (BEAT, STYLE, VOLUME, ...), and a
// MELODY line such as "*5c2d2#f3.r3(e3g3@2)ledon".
namespace audio {

// Beats every quarter note at BEAT (120 when absent); the format has no metre, so no bars.
// The octave prefix holds for the notes after it (*4, A = 880 Hz, until one is written).
// A repeat block "(...@N)" plays N times, and once when N is 0 ("forever": the phone loops the
// whole melody anyway). LED, vibration and backlight commands are read and ignored.
// Errors say "NAME: line N column M: why".
RingtoneMelody parseIMelody(std::string_view text, const std::string &name);

RingtoneMelody readIMelodyFile(const std::string &path);

} // namespace audio
