#pragma once

#include "Edits.h"
#include "SongLink.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

// Edits of a glowshow's song, offset and mark tracks. Each reports EditChange::Glowshow for
// its glowshow. The builders answer nullopt where the glowshow, track or mark does not exist,
// a track's labels are out of step with its times, or nothing would change.
namespace model {

// The song's path and offset together: choosing a song, removing it (empty path), moving the
// offset. A run on one glowshow (dragging the offset) merges.
struct SetSong {
    int glowshow;
    std::string path;
    std::int32_t offsetMs;
    void apply(TDocument &doc);
    void revert(TDocument &doc) { apply(doc); }
    EditPlace place() const { return {glowshow, -1, 0}; }
    EditChange change() const { return {EditChange::Glowshow, glowshow}; }
    bool absorbs(const SetSong &next) const { return next.glowshow == glowshow; }
    bool changes(const TDocument &doc) const;
};
// The offset is held to MinSongOffsetMs..MaxSongOffsetMs.
std::optional<SetSong> setSong(const TDocument &doc, int glowshow, std::string path, std::int32_t offsetMs);

// Track `track` as a whole, replaced by another.
struct ReplaceMarkTrack {
    int glowshow;
    int track;
    MarkTrack other;
    void apply(TDocument &doc);
    void revert(TDocument &doc) { apply(doc); }
    EditPlace place() const { return {glowshow, -1, 0}; }
    EditChange change() const { return {EditChange::Glowshow, glowshow}; }
};

// A new track at `track`; reverted, it is taken out again.
struct InsertMarkTrack {
    int glowshow;
    int track;
    MarkTrack markTrack; // held here while the track is not in the document
    bool holds = true;   // false for a track that is in the document (a removal)
    void apply(TDocument &doc);
    void revert(TDocument &doc);
    EditPlace place() const { return {glowshow, -1, 0}; }
    EditChange change() const { return {EditChange::Glowshow, glowshow}; }
};
using RemoveMarkTrack = Reversed<InsertMarkTrack>;

// The track replaces the one of its name, or is added after the others: a record of either kind.
using PutMarkTrack = std::variant<ReplaceMarkTrack, InsertMarkTrack>;
std::optional<PutMarkTrack> putMarkTrack(const TDocument &doc, int glowshow, MarkTrack track);
std::optional<RemoveMarkTrack> removeMarkTrack(const TDocument &doc, int glowshow, int track);

// One mark's time. A drag of one mark merges.
struct MoveMark {
    int glowshow;
    int track;
    int mark;
    std::int32_t other;
    void apply(TDocument &doc);
    void revert(TDocument &doc) { apply(doc); }
    EditPlace place() const { return {glowshow, -1, 0}; }
    EditChange change() const { return {EditChange::Glowshow, glowshow}; }
    bool absorbs(const MoveMark &next) const
    {
        return next.glowshow == glowshow && next.track == track && next.mark == mark;
    }
    bool changes(const TDocument &doc) const;
};
// The mark moves no further than its neighbours, so the track stays in time order.
std::optional<MoveMark> moveMark(const TDocument &doc, int glowshow, int track, int mark, std::int32_t timeMs);

// A new mark at `mark` (a tap); reverted, it is taken out again.
struct InsertMark {
    int glowshow;
    int track;
    int mark;
    std::int32_t timeMs = 0;
    std::string label;
    bool holds = true; // false for a mark that is in the document (a deletion)
    void apply(TDocument &doc);
    void revert(TDocument &doc);
    EditPlace place() const { return {glowshow, -1, 0}; }
    EditChange change() const { return {EditChange::Glowshow, glowshow}; }
};
using DeleteMark = Reversed<InsertMark>;

// A mark at its place in time order, after the marks of the same time.
std::optional<InsertMark> tapMark(const TDocument &doc, int glowshow, int track, std::int32_t timeMs,
                                  std::string label = {});
std::optional<DeleteMark> deleteMark(const TDocument &doc, int glowshow, int track, int mark);

} // namespace model
