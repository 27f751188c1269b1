/*
 * Tests the timing helpers that work on a glowshow's frame durations: the timeline of frame
 * starts, the frame shown at a given time, song times shifted by an offset, and three edits that
 * fit frames to marks. Each edit function returns a TimingEdit that holds either a problem or an
 * edit object. The applied helper runs the edit's apply on a copy of the document, keeps glowshow
 * 0, then runs revert and requires the copy to equal the original again. Each frame carries its
 * index in its red value, so a test can tell which frame a copy came from.
 */
#include "model/Timing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace model;

// A normal glowshow whose frame k lights element 1 at red k % 16, so that copies can be told apart.
TGlowshow framesOf(std::vector<std::uint16_t> durations)
{
    TGlowshow g;
    g.Kind = KindNormal;
    for (std::size_t k = 0; k < durations.size(); ++k) {
        TFrame f;
        f.Duration = durations[k];
        // Element 1 gets red k % 16. With 16 or more frames the reds repeat, so the cases that
        // check reds use fewer frames than that.
        f.Entries.push_back({1, std::uint8_t(k % 16), 0, 0});
        f.EntryCount = 1;
        g.Frames.push_back(f);
    }
    g.FrameCount = std::uint8_t(durations.size());
    return g;
}

TDocument docOf(TGlowshow g)
{
    TDocument doc;
    doc.Glowshows.push_back(std::move(g));
    doc.GlowFile.GlowshowCount = 1;
    return doc;
}

std::vector<std::uint16_t> durationsOf(const TGlowshow &g)
{
    std::vector<std::uint16_t> d;
    for (const TFrame &f : g.Frames)
        d.push_back(f.Duration);
    return d;
}

std::vector<int> redsOf(const TGlowshow &g)
{
    std::vector<int> r;
    for (const TFrame &f : g.Frames)
        r.push_back(f.EntryCount ? f.Entries[0].Red : -1);
    return r;
}

// The edit applied to a copy; its revert must give the document back.
TGlowshow applied(const TDocument &doc, TimingEdit edit)
{
    EXPECT_EQ(edit.problem, TimingProblem::None) << timingProblemText(edit.problem);
    // With no edit object this returns a default glowshow, so the caller's comparisons fail
    // instead of dereferencing null.
    if (!edit.edit)
        return {};
    TDocument changed = doc;
    edit.edit->apply(changed);
    const TGlowshow result = changed.Glowshows[0];
    edit.edit->revert(changed);
    // The whole document is compared, so revert must restore every glowshow and its counts, not
    // only the durations.
    EXPECT_EQ(changed, doc);
    return result;
}

TEST(Timing, TimelineHoldsEachFrameStartAndTheEnd)
{
    TGlowshow g = framesOf({100, 0, 250, 50});
    // Starts are running sums, with one more entry than there are frames: 100, 0, 250, 50 give 0,
    // 100, 100, 350 and the end 400. A 0 ms frame shares its start with the next frame.
    EXPECT_EQ(timelineOf(g).starts, (std::vector<std::int32_t>{0, 100, 100, 350, 400}));
    g.FrameCount = 6; // frames the array lacks take no time, as the grid shows them
    EXPECT_EQ(timelineOf(g).starts, (std::vector<std::int32_t>{0, 100, 100, 350, 400, 400, 400}));
    g.Kind = KindRhythm;
    // A rhythm glowshow has no timeline frames, whatever its frames hold.
    EXPECT_EQ(timelineOf(g).frames(), 0);
}

TEST(Timing, FrameAtTimeSkipsZeroFramesAndLoopsOnlyARepeatingGlowshow)
{
    struct Case {
        std::int64_t t;
        bool repeating;
        int frame;
    } cases[] = {
        {-1, false, -1},      {0, false, 0},       {99, false, 0},     {100, false, 2}, // frame 1 lasts 0 ms
        {349, false, 2},      {350, false, 3},     {399, false, 3},    {400, false, -1},
        {400, true, 0},       {500, true, 2},      {799, true, 3},     {4000100, true, 2},
        {-1, true, -1},
    };
    // Repeating wraps the time by the 400 ms total: 500 becomes 100, which lands on frame 2
    // because frame 1 lasts 0 ms. 799 becomes 399, in frame 3. 4000100 becomes 100 again. A
    // negative time never wraps, and without repeating, 400 and later give -1.
    for (const Case &c : cases) {
        TGlowshow g = framesOf({100, 0, 250, 50});
        g.Repeating = c.repeating;
        g.RepeatDuration = 50; // not part of the timing
        EXPECT_EQ(frameAt(g, c.t), c.frame) << c.t << (c.repeating ? " repeating" : "");
    }
    // Frames that all last 0 ms give a total of 0, so even a repeating glowshow shows no frame at
    // time 0.
    TGlowshow silent = framesOf({0, 0});
    silent.Repeating = 1;
    EXPECT_EQ(frameAt(silent, 0), -1);
    EXPECT_EQ(frameAt(TGlowshow{}, 0), -1);
}

TEST(Timing, GlowshowTimesSubtractTheOffsetAndDropTimesBeforeTheStart)
{
    const std::vector<std::int32_t> song{500, 100, 100, 3000};
    // Each time loses the offset: 500, 100, 100, 3000 minus 200 give 300, -100, -100, 2800, and
    // the negative ones are dropped.
    EXPECT_EQ(glowshowTimes(song, 200), (std::vector<std::int32_t>{300, 2800}));
    // A negative offset adds: 550, 150, 150, 3050 come back sorted as 150, 550, 3050, with the
    // repeated 150 kept once.
    EXPECT_EQ(glowshowTimes(song, -50), (std::vector<std::int32_t>{150, 550, 3050}));
}

TEST(Timing, FramesOnMarks)
{
    struct Case {
        const char *what;
        std::vector<std::uint16_t> durations;
        int first, last;
        std::vector<std::int32_t> marks;
        int every, newFrames;
        std::vector<std::uint16_t> expected;
        std::vector<int> reds; // which frame each is a copy of (-1: an empty frame)
    } cases[] = {
        {"the frame before stretches to the first mark", {100, 100, 100, 100, 100}, 1, 3, {900, 400, 150, 650}, 1, 0,
         {150, 250, 250, 250, 100}, {0, 1, 2, 3, 4}},
        {"a range at frame 0 on a mark at 0", {100, 100}, 0, 1, {0, 300, 700}, 1, 0, {300, 400}, {0, 1}},
        {"an empty lead-in before a later first mark", {100, 100}, 0, 1, {480, 980, 1480}, 1, 0, {480, 500, 500},
         {-1, 0, 1}},
        {"every second mark", {100, 100, 100}, 0, 2, {0, 100, 200, 300, 400, 500, 600}, 2, 0, {200, 200, 200},
         {0, 1, 2}},
        {"marks run out: the last lasts one step, the rest keep theirs", {100, 100, 100, 100}, 0, 3, {0, 300}, 1, 0,
         {300, 300, 100, 100}, {0, 1, 2, 3}},
        {"new frames repeat the range while there are marks", {100, 100, 70}, 0, 1, {0, 500, 1000, 1500, 2000}, 1, 10,
         {500, 500, 500, 500, 500, 70}, {0, 1, 0, 1, 0, 2}},
        {"fewer new frames end on the next mark", {100, 100}, 0, 1, {0, 500, 1000, 1500, 2000}, 1, 1, {500, 500, 500},
         {0, 1, 0}},
        {"a gap longer than a duration holds is continued", {100, 100}, 0, 1, {0, 100000, 100500}, 1, 0,
         {50000, 50000, 500}, {0, 0, 1}},
        {"repeated marks count once", {100, 100}, 0, 1, {0, 0, 250, 250, 600}, 1, 0, {250, 350}, {0, 1}},
    };
    for (const Case &c : cases) {
        const TDocument doc = docOf(framesOf(c.durations));
        // Trace of the first case: the marks sort to 150, 400, 650, 900. Frame 0, before the
        // range, stretches from 0 to 150. Frames 1 to 3 start on 150, 400 and 650, and the last of
        // them ends on 900, so each lasts 250. Frame 4 keeps its 100 ms. In the gap case, 100000
        // ms is more than one 16-bit duration holds, so frame 0 is continued by a copy of itself,
        // each lasting 50000.
        const TGlowshow g = applied(doc, framesOnMarks(doc, 0, c.first, c.last, c.marks, c.every, c.newFrames));
        EXPECT_EQ(durationsOf(g), c.expected) << c.what;
        EXPECT_EQ(redsOf(g), c.reds) << c.what;
        EXPECT_EQ(g.FrameCount, g.Frames.size()) << c.what;
    }
}

TEST(Timing, FramesOnMarksRefusals)
{
    TDocument doc = docOf(framesOf({100, 100}));
    TGlowshow rhythm;
    rhythm.Kind = KindRhythm;
    doc.Glowshows.push_back(rhythm);
    // 255 frames of 10 ms each: any edit that needs even one more frame must be refused.
    TDocument full = docOf(framesOf(std::vector<std::uint16_t>(255, 10)));
    struct Case {
        const TDocument *doc;
        int glowshow, first, last;
        std::vector<std::int32_t> marks;
        int every, newFrames;
        TimingProblem problem;
    } cases[] = {
        {&doc, 1, 0, 0, {0}, 1, 0, TimingProblem::NotNormal},
        {&doc, 2, 0, 0, {0}, 1, 0, TimingProblem::NotNormal},
        {&doc, 0, 1, 2, {0}, 1, 0, TimingProblem::BadRange},
        {&doc, 0, 1, 0, {0}, 1, 0, TimingProblem::BadRange},
        {&doc, 0, 0, 1, {0}, 0, 0, TimingProblem::BadRange},
        {&doc, 0, 0, 1, {0}, 1, -1, TimingProblem::BadRange},
        {&doc, 0, 1, 1, {50, 99}, 1, 0, TimingProblem::NoMark},
        {&doc, 0, 0, 1, {}, 1, 0, TimingProblem::NoMark},
        {&doc, 0, 0, 1, {0, 100, 200}, 1, 0, TimingProblem::Unchanged},
        {&full, 0, 0, 0, {5, 20}, 1, 0, TimingProblem::TooManyFrames},            // the lead-in
        {&full, 0, 0, 0, {0, 70000}, 1, 0, TimingProblem::TooManyFrames},         // a continued frame
        {&full, 0, 0, 0, {0, 2'000'000'000}, 1, 0, TimingProblem::TooManyFrames}, // a great many continued
    };
    for (const Case &c : cases) {
        // In the NoMark case for frame 1, both marks fall before its current start at 100. In the
        // Unchanged case, the marks already sit on the starts 0, 100 and 200.
        const TimingEdit edit = framesOnMarks(*c.doc, c.glowshow, c.first, c.last, c.marks, c.every, c.newFrames);
        EXPECT_EQ(edit.problem, c.problem) << c.glowshow << " " << c.first << ".." << c.last;
        EXPECT_FALSE(edit.edit);
    }
}

TEST(Timing, FramesOnMarksOf255FramesStartOnTheirMarksWithoutError)
{
    // Tempos whose beats fall between milliseconds; each mark rounded on its own, as analysis
    // gives them, and taken through the offset.
    for (const double bpm : {128.0, 137.0, 99.7}) {
        const double beat = 60000.0 / bpm;
        std::vector<std::int32_t> song;
        for (int k = 0; k < 400; ++k)
            song.push_back(std::int32_t(std::llround(37.0 + k * beat)));
        const std::vector<std::int32_t> marks = glowshowTimes(song, 37);
        const TDocument doc = docOf(framesOf({100, 100}));
        // Asking for 255 new frames on top of a two-frame range goes past MaxCount. The edit is
        // still accepted, and the count stops at MaxCount, as the next assertion requires.
        const TGlowshow g = applied(doc, framesOnMarks(doc, 0, 0, 1, marks, 1, 255));
        ASSERT_EQ(g.FrameCount, MaxCount) << bpm;
        const Timeline timeline = timelineOf(g);
        for (int k = 0; k < MaxCount; ++k)
            ASSERT_LE(std::abs(timeline.starts[std::size_t(k)] - k * beat), 0.5) << bpm << " frame " << k;
    }
}

TEST(Timing, SplitFrameAtTheMarksInsideIt)
{
    struct Case {
        int frame;
        std::vector<std::int32_t> marks;
        std::vector<std::uint16_t> expected;
        TimingProblem problem;
    } cases[] = {
        {1, {50, 100, 150, 300, 300, 400, 500}, {100, 50, 150, 100, 100}, TimingProblem::None},
        {0, {99}, {99, 1, 300, 100}, TimingProblem::None},
        {1, {100, 400}, {}, TimingProblem::NoMark},
        {3, {1}, {}, TimingProblem::BadRange},
    };
    for (const Case &c : cases) {
        // Frame 1 runs from 100 to 400. Of the marks, 100 and 400 are its own boundaries, 50 and
        // 500 lie outside it, and the second 300 is a repeat. That leaves 150 and 300, so frame 1
        // becomes 50, 150 and 100 ms.
        const TDocument doc = docOf(framesOf({100, 300, 100}));
        const TimingEdit edit = splitFrameAtMarks(doc, 0, c.frame, c.marks);
        EXPECT_EQ(edit.problem, c.problem) << c.frame;
        if (c.problem == TimingProblem::None) {
            const TGlowshow g = applied(doc, edit);
            EXPECT_EQ(durationsOf(g), c.expected) << c.frame;
            EXPECT_EQ(g.Frames[std::size_t(c.frame) + 1].Entries, g.Frames[std::size_t(c.frame)].Entries);
        }
    }
    const TDocument full = docOf(framesOf(std::vector<std::uint16_t>(255, 10)));
    // A split adds at least one frame, and 255 frames leave no room for it.
    EXPECT_EQ(splitFrameAtMarks(full, 0, 0, {5}).problem, TimingProblem::TooManyFrames);
}

TEST(Timing, SnapFrameBoundariesToNearMarks)
{
    struct Case {
        const char *what;
        std::vector<std::uint16_t> durations;
        int first, last;
        std::vector<std::int32_t> marks;
        std::int32_t tolerance;
        std::vector<std::uint16_t> expected;
    } cases[] = {
        {"only marks within the tolerance", {100, 100, 100, 100}, 1, 3, {95, 212, 260, 402}, 10, {95, 105, 100, 102}},
        {"frame 0 starts at 0", {100, 100}, 0, 0, {8}, 10, {100, 100}},
        {"of two as near, the earlier", {100, 100}, 0, 0, {95, 105}, 5, {95, 100}},
        {"a boundary never passes the next one", {100, 10, 100}, 0, 2, {111}, 15, {100, 11, 99}},
        {"nor takes a mark the one before took", {100, 10, 100}, 0, 2, {108}, 10, {108, 2, 100}},
        {"0 ms frames move with their boundary", {100, 0, 100}, 0, 2, {105}, 10, {105, 0, 95}},
        {"the range's end shifts the frames after", {100, 100, 100}, 0, 0, {120}, 30, {120, 100, 100}},
        {"no frame grows past 65535 ms", {65530, 100}, 0, 0, {65522, 65536}, 20, {65522, 100}},
    };
    for (const Case &c : cases) {
        const TDocument doc = docOf(framesOf(c.durations));
        // Trace of the first case, with tolerance 10: the boundaries of range 1 to 3 are 100, 200
        // and 300, and its end is 400. 100 moves to 95 and 400 moves to 402, while 212 and 260 are
        // more than 10 away from 200 and 300. Frame 0, outside the range, shrinks to 95. In the
        // 65535 case, the nearer mark 65536 would make frame 0 too long, so 65522 is taken.
        const TimingEdit edit = snapToMarks(doc, 0, c.first, c.last, c.marks, c.tolerance);
        // An edit that would move nothing is refused as Unchanged.
        if (c.expected == c.durations) {
            EXPECT_EQ(edit.problem, TimingProblem::Unchanged) << c.what;
            continue;
        }
        EXPECT_EQ(durationsOf(applied(doc, edit)), c.expected) << c.what;
    }
    const TDocument doc = docOf(framesOf({100}));
    EXPECT_EQ(snapToMarks(doc, 0, 0, 0, {100}, -1).problem, TimingProblem::BadRange);
}

} // namespace
