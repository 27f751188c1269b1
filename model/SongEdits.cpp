/*
 * Builds and applies the undoable edits of a glowshow's song link: its path and offset, whole mark
 * tracks, and single marks. The builder functions check that the glowshow, track and mark exist
 * and that a track's labels match its times. They return nullopt when nothing would change; the
 * edit structs then change the document in place. Swap-based edits keep the replaced value in the
 * struct, so a second apply restores it. Insert edits move the item between the struct and the
 * document, and holds records which side has it.
 */
#include "SongEdits.h"

#include <algorithm>
#include <utility>

namespace model {

// A linear scan, so among tracks of the same name the lowest index wins.
int markTrackNamed(const SongLink &song, const std::string &name)
{
    for (std::size_t i = 0; i < song.Marks.size(); ++i)
        if (song.Marks[i].Name == name)
            return int(i);
    return -1;
}

namespace {

// Null when the document has no glowshow at that index; every edit below then does nothing.
SongLink *songOf(TDocument &doc, int glowshow)
{
    TGlowshow *g = doc.glowshow(glowshow);
    return g ? &g->Song : nullptr;
}

const SongLink *songOf(const TDocument &doc, int glowshow)
{
    const TGlowshow *g = doc.glowshow(glowshow);
    return g ? &g->Song : nullptr;
}

// Labels and TimesMs are indexed with the same mark number, so a track is used only when both have
// the same length.
bool inStep(const MarkTrack &track)
{
    return track.Labels.size() == track.TimesMs.size();
}

// The track, when it exists and its labels go with its times.
template <class Doc> auto trackOf(Doc &doc, int glowshow, int track) -> decltype(&songOf(doc, 0)->Marks[0])
{
    // Doc may be const or not, and the return type follows it, giving a const or a mutable
    // MarkTrack pointer.
    auto *song = songOf(doc, glowshow);
    if (!song || track < 0 || std::size_t(track) >= song->Marks.size())
        return nullptr;
    auto *t = &song->Marks[std::size_t(track)];
    return inStep(*t) ? t : nullptr;
}

} // namespace

void SetSong::apply(TDocument &doc)
{
    if (SongLink *song = songOf(doc, glowshow)) {
        // Swapping leaves the document's old path and offset in the edit, which is why revert is
        // the same call as apply.
        std::swap(song->Path, path);
        std::swap(song->OffsetMs, offsetMs);
    }
}

bool SetSong::changes(const TDocument &doc) const
{
    const SongLink *song = songOf(doc, glowshow);
    return song && (song->Path != path || song->OffsetMs != offsetMs);
}

std::optional<SetSong> setSong(const TDocument &doc, int glowshow, std::string path, std::int32_t offsetMs)
{
    // The offset is clamped before the comparison, so asking for 9000 when the offset is already
    // 5000 and the path is the same yields no edit.
    SetSong edit{glowshow, std::move(path), std::clamp(offsetMs, MinSongOffsetMs, MaxSongOffsetMs)};
    return edit.changes(doc) ? std::optional(std::move(edit)) : std::nullopt;
}

void ReplaceMarkTrack::apply(TDocument &doc)
{
    SongLink *song = songOf(doc, glowshow);
    // There is no in-step check here; putMarkTrack makes it before building this edit.
    if (song && track >= 0 && std::size_t(track) < song->Marks.size())
        std::swap(song->Marks[std::size_t(track)], other);
}

void InsertMarkTrack::apply(TDocument &doc)
{
    SongLink *song = songOf(doc, glowshow);
    // An index equal to the size is allowed and appends. holds stops a second apply once the track
    // has been moved out of the struct.
    if (!holds || !song || track < 0 || std::size_t(track) > song->Marks.size())
        return;
    song->Marks.insert(song->Marks.begin() + track, std::move(markTrack));
    markTrack = {};
    holds = false;
}

void InsertMarkTrack::revert(TDocument &doc)
{
    SongLink *song = songOf(doc, glowshow);
    // Unlike apply, the index must name an existing track.
    if (holds || !song || track < 0 || std::size_t(track) >= song->Marks.size())
        return;
    markTrack = std::move(song->Marks[std::size_t(track)]);
    song->Marks.erase(song->Marks.begin() + track);
    holds = true;
}

std::optional<PutMarkTrack> putMarkTrack(const TDocument &doc, int glowshow, MarkTrack track)
{
    const SongLink *song = songOf(doc, glowshow);
    if (!song || !inStep(track))
        return std::nullopt;
    // An unknown name becomes an insert at the end, a known one replaces the first track of that
    // name, and an identical track gives no edit.
    const int named = markTrackNamed(*song, track.Name);
    if (named < 0)
        return PutMarkTrack{InsertMarkTrack{glowshow, int(song->Marks.size()), std::move(track)}};
    if (song->Marks[std::size_t(named)] == track)
        return std::nullopt;
    return PutMarkTrack{ReplaceMarkTrack{glowshow, named, std::move(track)}};
}

std::optional<RemoveMarkTrack> removeMarkTrack(const TDocument &doc, int glowshow, int track)
{
    const SongLink *song = songOf(doc, glowshow);
    if (!song || track < 0 || std::size_t(track) >= song->Marks.size())
        return std::nullopt;
    // holds starts false with an empty track, so only revert acts, moving the track out of the
    // document into the edit.
    return RemoveMarkTrack{InsertMarkTrack{glowshow, track, {}, false}};
}

void MoveMark::apply(TDocument &doc)
{
    MarkTrack *t = trackOf(doc, glowshow, track);
    if (t && mark >= 0 && std::size_t(mark) < t->TimesMs.size())
        std::swap(t->TimesMs[std::size_t(mark)], other);
}

bool MoveMark::changes(const TDocument &doc) const
{
    const MarkTrack *t = trackOf(doc, glowshow, track);
    return t && mark >= 0 && std::size_t(mark) < t->TimesMs.size() && t->TimesMs[std::size_t(mark)] != other;
}

std::optional<MoveMark> moveMark(const TDocument &doc, int glowshow, int track, int mark, std::int32_t timeMs)
{
    const MarkTrack *t = trackOf(doc, glowshow, track);
    if (!t || mark < 0 || std::size_t(mark) >= t->TimesMs.size())
        return std::nullopt;
    const auto at = std::size_t(mark);
    // With times {100, 300, 500}, mark 1 asked to 600 is held to 500 and mark 0 asked to -20 is
    // held to 0. The last mark's upper bound is the request itself, never below its neighbour, so
    // mark 2 asked to 50 stays at 300.
    const std::int32_t low = at > 0 ? t->TimesMs[at - 1] : 0;
    const std::int32_t high = at + 1 < t->TimesMs.size() ? t->TimesMs[at + 1] : std::max(timeMs, low);
    MoveMark edit{glowshow, track, mark, std::clamp(timeMs, low, std::max(low, high))};
    return edit.changes(doc) ? std::optional(edit) : std::nullopt;
}

void InsertMark::apply(TDocument &doc)
{
    MarkTrack *t = trackOf(doc, glowshow, track);
    if (!holds || !t || mark < 0 || std::size_t(mark) > t->TimesMs.size())
        return;
    // Time and label go in at the same index, keeping the track in step.
    t->TimesMs.insert(t->TimesMs.begin() + mark, timeMs);
    t->Labels.insert(t->Labels.begin() + mark, std::move(label));
    label.clear();
    holds = false;
}

void InsertMark::revert(TDocument &doc)
{
    MarkTrack *t = trackOf(doc, glowshow, track);
    if (holds || !t || mark < 0 || std::size_t(mark) >= t->TimesMs.size())
        return;
    timeMs = t->TimesMs[std::size_t(mark)];
    label = std::move(t->Labels[std::size_t(mark)]);
    t->TimesMs.erase(t->TimesMs.begin() + mark);
    t->Labels.erase(t->Labels.begin() + mark);
    holds = true;
}

std::optional<InsertMark> tapMark(const TDocument &doc, int glowshow, int track, std::int32_t timeMs, std::string label)
{
    const MarkTrack *t = trackOf(doc, glowshow, track);
    if (!t || timeMs < 0)
        return std::nullopt;
    // upper_bound puts the mark after all marks of equal time: tapping 200 into {100, 200, 200,
    // 300} gives index 3. There is no change check because an insert always changes the track.
    const auto at = std::upper_bound(t->TimesMs.begin(), t->TimesMs.end(), timeMs) - t->TimesMs.begin();
    return InsertMark{glowshow, track, int(at), timeMs, std::move(label)};
}

std::optional<DeleteMark> deleteMark(const TDocument &doc, int glowshow, int track, int mark)
{
    const MarkTrack *t = trackOf(doc, glowshow, track);
    if (!t || mark < 0 || std::size_t(mark) >= t->TimesMs.size())
        return std::nullopt;
    // holds false: the mark is in the document, and revert moves its time and label into the edit.
    return DeleteMark{InsertMark{glowshow, track, mark, 0, {}, false}};
}

} // namespace model
