/*
 * Exercises the glowshow model's lookups and size rules on small documents that three helpers
 * build: normal glowshows made of frames and entries, and rhythm glowshows made of channels and
 * steps. The cases cover lookups given stale indexes, counts that disagree with array lengths, and
 * kinds other than normal or rhythm. They also check how ComputeStoredSize turns these counts into
 * a 16-bit byte count.
 */
#include "model/Document.h"

#include <gtest/gtest.h>

using namespace model;

namespace {

// Every entry gets the given element and the colour values 1, 2, 3. EntryCount is set to match the
// array, so a test that wants a mismatch changes it afterwards.
TFrame frameWith(std::initializer_list<std::uint8_t> elements)
{
    TFrame f;
    for (std::uint8_t e : elements)
        f.Entries.push_back({e, 1, 2, 3});
    f.EntryCount = std::uint8_t(f.Entries.size());
    return f;
}

TGlowshow normalWith(std::vector<TFrame> frames, std::uint8_t repeating)
{
    TGlowshow g;
    g.Kind = KindNormal;
    g.Frames = std::move(frames);
    g.FrameCount = std::uint8_t(g.Frames.size());
    g.Repeating = repeating;
    return g;
}

// Channel i gets element 6 - i, so three channels hold elements 6, 5 and 4 in that order. Every
// channel gets the same step count, filled with default steps.
TGlowshow rhythmWith(std::uint8_t channels, std::uint8_t steps)
{
    TGlowshow g;
    g.Kind = KindRhythm;
    g.FrameCount = channels;
    g.StepCount = steps;
    for (std::uint8_t i = 0; i < channels; ++i) {
        TClubFrame c;
        c.Element = std::uint8_t(6 - i);
        c.StepCount = steps;
        c.Steps.resize(steps);
        g.Channels.push_back(c);
    }
    return g;
}

} // namespace

TEST(ScreenColor, WidensEachChannelAndPacksRedLowest)
{
    struct Case {
        std::uint8_t r, g, b;
        std::uint32_t expected;
    };
    // Each 4-bit channel is multiplied by 17 and red takes the low byte. For 1, 2, 3, red is 0x11,
    // green 0x22 and blue 0x33, giving 0x332211, which is 3351057.
    const Case cases[] = {
        {0, 0, 0, 0},
        {15, 0, 0, 255},
        {0, 15, 0, 65280},
        {0, 0, 15, 16711680},
        {1, 2, 3, 3351057},
        {8, 8, 8, 0x888888},
        {15, 15, 15, 0xFFFFFF},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ScreenColor(c.r, c.g, c.b), c.expected) << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

TEST(FindEntry, FindsElementInNormalFrame)
{
    TDocument doc;
    doc.Glowshows.push_back(normalWith({frameWith({2}), frameWith({3, 1})}, 0));
    struct Case {
        std::uint8_t element, frame, expected;
    };
    // Frame 0 holds element 2 and frame 1 holds 3 then 1. The expected value is the entry's index
    // within the named frame, and an element found only in the other frame counts as missing.
    const Case cases[] = {
        {1, 1, 1}, {3, 1, 0}, {2, 1, NoEntry}, {2, 0, 0}, {1, 0, NoEntry},
        {1, 2, NoEntry},   // frame past the end
        {1, 255, NoEntry}, // stale frame index
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindEntry(doc.Glowshows[0], c.element, c.frame), c.expected)
            << "element " << int(c.element) << " frame " << int(c.frame);
}

TEST(FindEntry, FindsTheFirstOfDuplicateEntries)
{
    TDocument doc;
    doc.Glowshows.push_back(normalWith({frameWith({4, 2, 4})}, 0));
    EXPECT_EQ(FindEntry(doc.Glowshows[0], 4, 0), 0);
}

TEST(FindEntry, IgnoresEntriesBeyondEntryCount)
{
    TDocument doc;
    TFrame f = frameWith({1, 2});
    f.EntryCount = 1;
    doc.Glowshows.push_back(normalWith({f}, 0));
    EXPECT_EQ(FindEntry(doc.Glowshows[0], 2, 0), NoEntry);
    // A count larger than the array must not read past it.
    doc.Glowshows[0].Frames[0].EntryCount = 200;
    // The search must stop at the shorter of EntryCount and the array, so element 2 at index 1 is
    // found again once the count exceeds 1.
    EXPECT_EQ(FindEntry(doc.Glowshows[0], 2, 0), 1);
    EXPECT_EQ(FindEntry(doc.Glowshows[0], 5, 0), NoEntry);
}

TEST(FindEntry, RhythmIgnoresTheFrameArgument)
{
    TDocument doc;
    doc.Glowshows.push_back(rhythmWith(3, 2)); // elements 6, 5, 4
    // The result is the channel index, whatever frame value is passed.
    for (int frame : {0, 1, 7, 255}) {
        EXPECT_EQ(FindEntry(doc.Glowshows[0], 6, std::uint8_t(frame)), 0);
        EXPECT_EQ(FindEntry(doc.Glowshows[0], 4, std::uint8_t(frame)), 2);
        EXPECT_EQ(FindEntry(doc.Glowshows[0], 1, std::uint8_t(frame)), NoEntry);
    }
}

TEST(FindEntry, ReturnsNoneForOtherKinds)
{
    TDocument doc;
    TGlowshow g = normalWith({frameWith({1})}, 0);
    g.Kind = 3;
    doc.Glowshows.push_back(g);
    EXPECT_EQ(FindEntry(doc.Glowshows[0], 1, 0), NoEntry);
}

TEST(ComputeStoredSize, CountsHeadersEntriesAndTail)
{
    struct Case {
        const char *name;
        TGlowshow glowshow;
        std::uint16_t expected;
    };
    // A normal glowshow counts 3 bytes per frame, 3 per entry and 3 for the repeat tail. Frames of
    // 1 and 3 entries give 6 + 12 = 18, or 21 when repeating. A rhythm glowshow counts 6 per
    // channel plus 3 per step, so 2 × (6 + 12) = 36. The last case is 255 × 771 = 196605, which
    // wraps to 65533 in 16 bits.
    const Case cases[] = {
        {"normal repeating", normalWith({frameWith({1}), frameWith({1, 2, 3})}, 1), 21},
        {"normal not repeating", normalWith({frameWith({1}), frameWith({1, 2, 3})}, 0), 18},
        {"normal empty", normalWith({}, 0), 0},
        {"normal empty repeating", normalWith({}, 1), 3},
        {"rhythm 2 channels 4 steps", rhythmWith(2, 4), 36},
        {"rhythm no steps", rhythmWith(3, 0), 18},
        {"rhythm wraps at 16 bits", rhythmWith(255, 255), std::uint16_t(255 * (6 + 3 * 255))},
    };
    for (const Case &c : cases) {
        TDocument doc;
        doc.Glowshows.push_back(c.glowshow);
        // The planted value matches no case, so each case proves that StoredSize is written rather
        // than left alone.
        doc.Glowshows[0].StoredSize = 999;
        doc.ComputeStoredSize(0);
        EXPECT_EQ(doc.Glowshows[0].StoredSize, c.expected) << c.name;
    }
}

TEST(ComputeStoredSize, OtherKindIsZeroAndStaleIndexIsIgnored)
{
    TDocument doc;
    TGlowshow g = normalWith({frameWith({1})}, 1);
    g.Kind = 3;
    g.StoredSize = 77;
    doc.Glowshows.push_back(g);
    doc.ComputeStoredSize(0);
    EXPECT_EQ(doc.Glowshows[0].StoredSize, 0);
    doc.ComputeStoredSize(5); // names no glowshow: nothing happens
    EXPECT_EQ(doc.Glowshows.size(), 1u);
}

TEST(ComputeStoredSize, FramesMissingFromTheArrayCountAsEmpty)
{
    TDocument doc;
    TGlowshow g = normalWith({frameWith({1, 2})}, 0);
    g.FrameCount = 3; // the array is shorter than the count
    doc.Glowshows.push_back(g);
    doc.ComputeStoredSize(0);
    // Only one frame exists, so the two missing frames add 3 bytes each and no entries: 9 + 6 =
    // 15.
    EXPECT_EQ(doc.Glowshows[0].StoredSize, 3 * 3 + 3 * 2);
}

TEST(ClearDocument, EmptiesGlowshowsButKeepsFileValuesAndTrailer)
{
    TDocument doc;
    doc.Glowshows.emplace_back();
    doc.GlowFile = {"a.pat", 12, 1};
    doc.HasTrailer = 1;
    doc.TrailerText1 = "x";
    doc.ClearDocument();
    EXPECT_TRUE(doc.Glowshows.empty());
    EXPECT_EQ(doc.GlowFile, (TGlowFile{"a.pat", 12, 1}));
    EXPECT_EQ(doc.HasTrailer, 1);
    EXPECT_EQ(doc.TrailerText1, "x");
}

TEST(CellAccess, EntryAndStepLookupsRejectStaleIndexes)
{
    TDocument doc;
    doc.Glowshows.push_back(normalWith({frameWith({1, 2})}, 0));
    const TGlowshow &normal = doc.Glowshows[0];
    // entryAt takes a frame index, then an entry index. The single frame holds two entries, so
    // entry 2 and frame 1 are both out of range.
    EXPECT_NE(entryAt(normal, 0, 1), nullptr);
    EXPECT_EQ(entryAt(normal, 0, 2), nullptr);
    EXPECT_EQ(entryAt(normal, 1, 0), nullptr);
    EXPECT_EQ(stepAt(normal, 0, 0), nullptr); // not a rhythm glowshow
    const TGlowshow rhythm = rhythmWith(2, 3);
    // stepAt takes a channel index, then a step index. With 2 channels of 3 steps, channel 2 and
    // step 3 are one past each end.
    EXPECT_NE(stepAt(rhythm, 1, 2), nullptr);
    EXPECT_EQ(stepAt(rhythm, 1, 3), nullptr);
    EXPECT_EQ(stepAt(rhythm, 2, 0), nullptr);
    EXPECT_EQ(entryAt(rhythm, 0, 0), nullptr);
    EXPECT_EQ(doc.glowshow(9), nullptr);
}
