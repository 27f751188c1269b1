#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace model {

// Glowshow time t plays with song time t + offset.
inline constexpr std::int32_t MinSongOffsetMs = -5000;
inline constexpr std::int32_t MaxSongOffsetMs = 5000;

// A named list of times in the song, each with a label ("" when it has none): "Beats",
// "Bars", "Taps", or an imported label file's name. Labels holds one text per time; the edits
// refuse a track where they differ.
struct MarkTrack {
    std::string Name;
    std::vector<std::int32_t> TimesMs; // song time, in time order
    std::vector<std::string> Labels;
    std::string Extra; // keys of the songs file we do not know, as a JSON object's text
    bool operator==(const MarkTrack &) const = default;
};

// The song a glowshow plays with. Kept beside the .pat file, never in it.
struct SongLink {
    // UTF-8. Absolute once read from a songs file; a relative one is relative to the .pat's folder.
    std::string Path;
    std::int32_t OffsetMs = 0;
    std::vector<MarkTrack> Marks;
    std::string Extra; // keys of the songs file we do not know, as a JSON object's text
    bool operator==(const SongLink &) const = default;
    // Nothing to keep: no song, no offset, no marks, no unknown keys.
    bool empty() const { return Path.empty() && OffsetMs == 0 && Marks.empty() && Extra.empty(); }
};

// Index of the first track called `name`, or -1.
int markTrackNamed(const SongLink &song, const std::string &name);

} // namespace model
