#pragma once

#include "audio/RingtoneMelody.h"

#include <string>
#include <string_view>

// RTTTL ringtones (.rtttl, and .rtx with its style and loop keys): "name:d=4,o=6,b=63:8c#6.,p,...".
namespace audio {

// Beats every quarter note at b= BPM, a bar every four beats. Missing defaults are d=4, o=6,
// b=63; blanks and case do not matter; the name or the defaults section may be left out.
// Errors say "NAME: line N column M: why".
RingtoneMelody parseRtttl(std::string_view text, const std::string &name);

RingtoneMelody readRtttlFile(const std::string &path);

} // namespace audio
