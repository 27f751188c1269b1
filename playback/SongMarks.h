#pragma once

#include "audio/api/Progress.h"
#include "audio/api/SongInfo.h"
#include "model/SongLink.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace audio {
class SoundApi;
}

// A song's marks, for the window and the command line alike: what its file states, else what
// the analysis finds.
namespace playback {

enum class MarkKind { Beats, Bars, Onsets };
// The name a track of such marks goes by: "Beats", "Bars", "Onsets".
std::string markKindName(MarkKind kind);

inline constexpr int BeatsPerBar = 4;

// The marks the file states (MIDI, ringtones: bars every 4 beats when it gives no metre), in
// song ms; nullopt when the file states none of that kind (onsets never are).
std::optional<std::vector<double>> statedMarks(const audio::SongInfo &info, MarkKind kind);

// What the analysis finds in a song's mono mix: bars need the beats, so those come too.
struct DetectedMarks {
    double bpm = 0;
    std::vector<double> beatsMs; // empty for onsets
    std::vector<double> timesMs; // of the kind asked for
};
// `stage` hears "finding beats", "finding bars", "finding onsets" as each starts. Throws
// audio::Cancelled when `progress` asks.
DetectedMarks detectMarks(audio::SoundApi &api, const std::vector<float> &mono, MarkKind kind,
                          audio::Progress &progress, const std::function<void(const std::string &)> &stage = {});

// Song times rounded to whole ms, as marks are kept.
std::vector<std::int32_t> roundedMs(const std::vector<double> &timesMs);
// A track of unlabelled marks.
model::MarkTrack markTrack(std::string name, const std::vector<double> &timesMs);

} // namespace playback
