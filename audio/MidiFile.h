#pragma once

#include "audio/SynthSong.h"

#include <string>
#include <string_view>

// Standard MIDI files (formats 0 and 1, also inside a RIFF "RMID" wrapper): the channel
// messages in time order and the exact beats and bars of the file's tempo map.
namespace audio {

// `name` is what errors call the file ("song.mid: track 2 at byte 311: ...").
// Throws AudioError on anything malformed.
SynthSong parseMidi(std::string_view bytes, const std::string &name);

SynthSong readMidiFile(const std::string &path);

} // namespace audio
