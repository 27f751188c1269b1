#pragma once

#include <string>

namespace audio {

// Where Debian's sound font packages install (fluid-soundfont-gm: FluidR3_GM.sf2).
inline constexpr const char *SoundFontFolder = "/usr/share/sounds/sf2";

// The General MIDI sound font to play with: `named` when given (the settings' choice; an error
// when it is not a readable file), else FluidR3_GM.sf2 in `folder`, else the first other *.sf2
// there by name. AudioError "no sound font found (...)" when there is none.
std::string findSoundFont(const std::string &named = {}, const std::string &folder = SoundFontFolder);

} // namespace audio
