/*
 * Tests the song-link edit records. Builders such as setSong, putMarkTrack and moveMark inspect a
 * document and return an optional record, which is empty when the request names nothing or changes
 * nothing. A record is applied to and reverted on a copy, and it reports the place and kind of
 * change it makes. For mark drags, a record can absorb a later move of the same mark. Every edit
 * targets glowshow 0 of a two-glowshow document, so glowshow 1 shows that nothing else changes.
 */
#include "model/GlowFile.h"
#include "model/SongEdits.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace model;

MarkTrack track(std::string name, std::vector<std::int32_t> times, std::vector<std::string> labels)
{
    return {std::move(name), std::move(times), std::move(labels), {}};
}

SongLink songOf(std::string path, std::int32_t offset, std::vector<MarkTrack> marks)
{
    return {std::move(path), offset, std::move(marks), {}};
}

// Beats has three marks with only the last one labelled. Taps has none, for inserts into an empty
// track.
const MarkTrack Beats = track("Beats", {0, 500, 1000}, {"", "", "x"});
const MarkTrack Taps = track("Taps", {}, {});

TDocument withSong()
{
    TDocument doc;
    doc.Glowshows.resize(2);
    doc.Glowshows[0].Song = songOf("/songs/ring.mp3", 40, {Beats, Taps});
    doc.GlowFile.GlowshowCount = 2;
    return doc;
}

// Applies, reverts and applies again: revert gives the document back, the second apply the
// same change as the first.
template <class E> TDocument appliedAndReverted(const TDocument &doc, std::optional<E> edit)
{
    EXPECT_TRUE(edit);
    if (!edit)
        return doc;
    TDocument d = doc;
    edit->apply(d);
    const TDocument after = d;
    // Every record built here targets glowshow 0, so its place and change are the same in all
    // cases.
    EXPECT_EQ(edit->place(), (EditPlace{0, -1, 0}));
    EXPECT_EQ(edit->change(), (EditChange{EditChange::Glowshow, 0}));
    edit->revert(d);
    EXPECT_EQ(d, doc);
    edit->apply(d);
    EXPECT_EQ(d, after);
    return after;
}

template <class... E> TDocument appliedAndReverted(const TDocument &doc, std::optional<std::variant<E...>> edit)
{
    EXPECT_TRUE(edit);
    // The variant form visits whichever record the builder returned and runs the same checks on
    // it.
    return edit ? std::visit([&](auto &e) { return appliedAndReverted(doc, std::optional(e)); }, *edit) : doc;
}

TEST(SongEdits, EachRecordChangesTheSongAndRevertGivesTheDocumentBack)
{
    using Build = std::function<TDocument(const TDocument &)>;
    // The table expects an offset of -9000 to be held at -5000, and a mark dragged past its
    // neighbour to stop at the neighbour's time. The last mark may go to any later time. A tap at
    // 500 lands after the existing mark at 500 and takes its label, or "" when none is given. A
    // track whose name is already in use is replaced in place.
    struct Case {
        const char *what;
        Build edit;
        SongLink expected;
    } cases[] = {
        {"choose a song", [](const TDocument &d) { return appliedAndReverted(d, setSong(d, 0, "/b.ogg", 40)); },
         songOf("/b.ogg", 40, {Beats, Taps})},
        {"remove the song, keeping the marks",
         [](const TDocument &d) { return appliedAndReverted(d, setSong(d, 0, "", 0)); }, songOf("", 0, {Beats, Taps})},
        {"an offset held to its range",
         [](const TDocument &d) { return appliedAndReverted(d, setSong(d, 0, "/songs/ring.mp3", -9000)); },
         songOf("/songs/ring.mp3", -5000, {Beats, Taps})},
        {"a track of a new name is added",
         [](const TDocument &d) { return appliedAndReverted(d, putMarkTrack(d, 0, track("Bars", {0}, {""}))); },
         songOf("/songs/ring.mp3", 40, {Beats, Taps, track("Bars", {0}, {""})})},
        {"a track of a name in use replaces it",
         [](const TDocument &d) { return appliedAndReverted(d, putMarkTrack(d, 0, track("Beats", {7}, {"a"}))); },
         songOf("/songs/ring.mp3", 40, {track("Beats", {7}, {"a"}), Taps})},
        {"remove a track", [](const TDocument &d) { return appliedAndReverted(d, removeMarkTrack(d, 0, 0)); },
         songOf("/songs/ring.mp3", 40, {Taps})},
        {"move a mark", [](const TDocument &d) { return appliedAndReverted(d, moveMark(d, 0, 0, 1, 600)); },
         songOf("/songs/ring.mp3", 40, {track("Beats", {0, 600, 1000}, {"", "", "x"}), Taps})},
        {"a mark stops at its neighbour", [](const TDocument &d) { return appliedAndReverted(d, moveMark(d, 0, 0, 1, 2000)); },
         songOf("/songs/ring.mp3", 40, {track("Beats", {0, 1000, 1000}, {"", "", "x"}), Taps})},
        {"the last mark moves on freely",
         [](const TDocument &d) { return appliedAndReverted(d, moveMark(d, 0, 0, 2, 99999)); },
         songOf("/songs/ring.mp3", 40, {track("Beats", {0, 500, 99999}, {"", "", "x"}), Taps})},
        {"delete a mark and its label", [](const TDocument &d) { return appliedAndReverted(d, deleteMark(d, 0, 0, 2)); },
         songOf("/songs/ring.mp3", 40, {track("Beats", {0, 500}, {"", ""}), Taps})},
        {"a tap goes after the marks of its time",
         [](const TDocument &d) { return appliedAndReverted(d, tapMark(d, 0, 0, 500, "t")); },
         songOf("/songs/ring.mp3", 40, {track("Beats", {0, 500, 500, 1000}, {"", "", "t", "x"}), Taps})},
        {"a tap into an empty track", [](const TDocument &d) { return appliedAndReverted(d, tapMark(d, 0, 1, 250)); },
         songOf("/songs/ring.mp3", 40, {Beats, track("Taps", {250}, {""})})},
    };
    const TDocument doc = withSong();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TDocument after = c.edit(doc);
        EXPECT_EQ(after.Glowshows[0].Song, c.expected);
        // The record must leave glowshow 1 exactly as it was.
        EXPECT_EQ(after.Glowshows[1], doc.Glowshows[1]);
    }
}

TEST(SongEdits, BuildersRefuseWhatNamesNothingOrChangesNothing)
{
    TDocument doc = withSong();
    // Uneven has two times but one label, so every builder aimed at track 2 refuses.
    doc.Glowshows[0].Song.Marks.push_back(track("Uneven", {1, 2}, {""}));
    // The same song and offset would change nothing.
    EXPECT_FALSE(setSong(doc, 0, "/songs/ring.mp3", 40));
    // A document of two glowshows has no index 2.
    EXPECT_FALSE(setSong(doc, 2, "/a.mp3", 0));
    // An identical track would change nothing.
    EXPECT_FALSE(putMarkTrack(doc, 0, Beats));
    EXPECT_FALSE(putMarkTrack(doc, 0, track("Odd", {1}, {})));
    // The three tracks are Beats, Taps and Uneven, so index 3 names none.
    EXPECT_FALSE(removeMarkTrack(doc, 0, 3));
    EXPECT_FALSE(moveMark(doc, 0, 0, 3, 10));
    EXPECT_FALSE(moveMark(doc, 0, 0, 0, -10)); // already at 0, the earliest time
    EXPECT_FALSE(moveMark(doc, 0, 2, 0, 10));
    EXPECT_FALSE(tapMark(doc, 0, 2, 10));
    // A tap at a negative time is refused.
    EXPECT_FALSE(tapMark(doc, 0, 0, -1));
    // Glowshow 1 has no song tracks, so track 0 names nothing.
    EXPECT_FALSE(tapMark(doc, 1, 0, 10));
    // Taps is empty, so mark 0 names nothing.
    EXPECT_FALSE(deleteMark(doc, 0, 1, 0));
}

TEST(SongEdits, ADragOfOneMarkMergesAndComesBack)
{
    const TDocument doc = withSong();
    TDocument d = doc;
    // run moves mark 1 from 500 to 600, and next moves it from 600 back to 500.
    MoveMark run = *moveMark(doc, 0, 0, 1, 600);
    run.apply(d);
    const MoveMark next = *moveMark(d, 0, 0, 1, 500);
    // A later move of the same mark is absorbed; a move of another mark is not.
    EXPECT_TRUE(run.absorbs(next));
    EXPECT_FALSE(run.absorbs(*moveMark(d, 0, 0, 2, 1200)));
    MoveMark back = next;
    back.apply(d);
    EXPECT_EQ(d, doc);
    // The merged step keeps the first record, which now holds where the drag started.
    EXPECT_FALSE(run.changes(d));
}

TEST(SongEdits, TheSongIsNeverPartOfThePatBytesAndGoesWithACopy)
{
    TDocument plain = withSong();
    plain.Glowshows[0].Song = {};
    TDocument linked = withSong();
    // The song link must add no bytes and change none.
    EXPECT_EQ(EncodeGlowFile(linked), EncodeGlowFile(plain));

    TGlowshow copy;
    // CopyGlowshow is expected to carry the song link into the copy.
    CopyGlowshow(withSong().Glowshows[0], copy);
    EXPECT_EQ(copy.Song, withSong().Glowshows[0].Song);
}

} // namespace
