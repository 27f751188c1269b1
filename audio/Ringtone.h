#pragma once

#include "audio/SynthSong.h"
#include "audio/api/Pcm.h"
#include "audio/api/Progress.h"

#include <string>

// Songs the synthesizer plays: MIDI files and the text ringtones RTTTL and iMelody.
namespace audio {

// "midi" (.mid, .midi, .kar, .rmi), "rtttl" (.rtttl, .rtx), "imelody" (.imy), by extension in
// any case; empty for other files.
std::string synthesizedFormat(const std::string &path);

inline bool isSynthesizedSong(const std::string &path) { return !synthesizedFormat(path).empty(); }

struct SynthesizedSong {
    Pcm stereo;          // SampleRate, two channels; the release after timing.durationMs included
    Pcm mono;            // the same, the channels' mean
    SynthTiming timing;  // the file's own tempo, beats, bars and duration
    std::string format;  // as synthesizedFormat
};

// What the file says, without rendering: its channel messages and timing.
SynthSong readSynthSong(const std::string &path);

// Reads and renders through the sound font `soundFont` (empty: findSoundFont's choice).
// AudioError naming the file ("tune.imy: line 3 column 7: unknown note 'h'", "song.mid: no
// sound font found (...)"); Cancelled when `progress` asks.
SynthesizedSong readSynthesizedSong(const std::string &path, const std::string &soundFont = {},
                                    Progress *progress = nullptr);

} // namespace audio
