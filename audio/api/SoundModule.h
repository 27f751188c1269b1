#pragma once

#include <string>

namespace audio {

class SoundApi;

// The sound module's file name, as the build puts it beside the executable.
#ifdef _WIN32
inline constexpr const char *SoundModuleName = "libglowsound.dll";
#else
inline constexpr const char *SoundModuleName = "libglowsound.so";
#endif

struct LoadedSoundModule {
    SoundApi *api = nullptr; // null when loading failed
    std::string error;       // why, for the user: names the module or the library it misses
};

// Loads the sound module once per path and keeps it for the life of the process (FFmpeg and
// FluidSynth do not expect to be unloaded). An empty path means SoundModuleName beside the
// executable. Safe to call from any thread.
LoadedSoundModule loadSoundModule(const std::string &path = {});

// The folder of the running executable; empty if the system does not say.
std::string executableFolder();

} // namespace audio
