/*
 * Tests CheckDocument on small hand-built documents. Each case gives the glowshows, optionally
 * which of the six elements the model has, and the exact findings expected in order. The helpers
 * build normal glowshows from frames of full-white entries and rhythm glowshows from banded
 * channels, keeping FrameCount, EntryCount and step counts equal to what is held. Each case also
 * checks that hasErrors is true exactly when an expected finding has Error severity.
 */
#include "model/CheckDocument.h"

#include <gtest/gtest.h>

using namespace model;

namespace {

TGlowshow normal(std::uint8_t id, std::vector<TFrame> frames)
{
    TGlowshow g;
    g.Id = id;
    g.Kind = KindNormal;
    g.FrameCount = std::uint8_t(frames.size());
    g.Frames = std::move(frames);
    return g;
}

TFrame frame(std::uint16_t duration, std::vector<std::uint8_t> elements)
{
    TFrame f;
    f.Duration = duration;
    for (std::uint8_t e : elements)
        f.Entries.push_back({e, 15, 15, 15});
    f.EntryCount = std::uint8_t(f.Entries.size());
    return f;
}

TGlowshow rhythm(std::uint8_t id, std::vector<TClubFrame> channels)
{
    TGlowshow g;
    g.Id = id;
    g.Kind = KindRhythm;
    g.FrameCount = std::uint8_t(channels.size());
    g.Channels = std::move(channels);
    return g;
}

TClubFrame channel(std::uint8_t element, std::uint16_t upper, std::uint16_t lower)
{
    // A channel with no steps and a step count of 0; the band is given as upper, then lower.
    return {element, 0, upper, lower, {}};
}

TFrame colouredFrame(std::vector<TFrameEntry> entries)
{
    TFrame f;
    f.Duration = 100;
    for (const TFrameEntry &e : entries)
        f.Entries.push_back(e);
    f.EntryCount = std::uint8_t(f.Entries.size());
    return f;
}

TClubFrame steppedChannel(std::uint8_t element, std::vector<TClubStep> steps)
{
    // The step count follows the steps, and the band is fixed at 900 over 100, the right way up,
    // so only step colours can draw findings.
    TClubFrame c{element, std::uint8_t(steps.size()), 900, 100, std::move(steps)};
    return c;
}

TGlowshow largest()
{
    // 255 frames of 100 entries each; the expected finding gives this body as 255 * 303 + 3 =
    // 77268 bytes, above 65535.
    TGlowshow g = normal(1, std::vector<TFrame>(255, frame(100, std::vector<std::uint8_t>(100, 1))));
    g.Repeating = 1;
    return g;
}

// Element 6 is missing from the model.
const ElementsOnModel NoSixth{true, true, true, true, true, false};

struct Case {
    const char *name;
    std::vector<TGlowshow> glowshows;
    // Left empty, no model is given, and the cases without one expect no ElementNotOnModel
    // finding.
    std::optional<ElementsOnModel> onModel;
    std::vector<Finding> expected;
};

} // namespace

TEST(CheckDocument, FindsWhatAPhoneMayNotAccept)
{
    const auto error = Severity::Error;
    const auto note = Severity::Note;
    // Each expected Finding lists the problem, the severity, the glowshow index, the frame index
    // and the channel index (-1 where none applies), followed by values that depend on the
    // problem. For a band these are element 3, upper 99 and lower 100; for colours, the first
    // cell's element, the largest value and how many cells, so 99, 16 and 200 give 200 over 3
    // cells. The ninth value of the Clublight case is the step index.
    const Case cases[] = {
        {"clean", {normal(1, {frame(100, {1, 5})}), rhythm(2, {channel(3, 900, 100)})}, NoSixth, {}},
        {"an Id used twice",
         {normal(7, {frame(1, {})}), normal(8, {frame(1, {})}), normal(7, {frame(1, {})})},
         {},
         {{Problem::DuplicateId, error, 2, -1, -1, 0, 7, 0}}},
        {"elements outside 1 to 6, once per frame",
         {normal(1, {frame(1, {2}), frame(1, {0, 9, 9}), frame(1, {9})})},
         {},
         {{Problem::ElementOutOfRange, error, 0, 1, -1, 0, 0, 1},
          {Problem::ElementOutOfRange, error, 0, 1, -1, 9, 9, 2}}},
        {"a channel's element outside 1 to 6",
         {rhythm(1, {channel(1, 5, 5), channel(7, 5, 5)})},
         {},
         {{Problem::ElementOutOfRange, error, 0, -1, 1, 7, 7, 1}}},
        {"an element not on the model",
         {normal(1, {frame(1, {6})}), rhythm(2, {channel(6, 5, 5)})},
         NoSixth,
         {{Problem::ElementNotOnModel, error, 0, 0, -1, 6, 6, 1},
          {Problem::ElementNotOnModel, error, 1, -1, 0, 6, 6, 1}}},
        {"no frames or channels, as notes",
         {normal(1, {}), rhythm(2, {})},
         {},
         {{Problem::NoFrames, note, 0, -1, -1, 0, 0, 0}, {Problem::NoChannels, note, 1, -1, -1, 0, 0, 0}}},
        {"frames of 0 ms, one note",
         {normal(1, {frame(5, {}), frame(0, {}), frame(0, {})})},
         {},
         {{Problem::ZeroDuration, note, 0, 1, -1, 0, 0, 2}}},
        {"a band upside down",
         {rhythm(1, {channel(2, 100, 100), channel(3, 99, 100)})},
         {},
         {{Problem::BandReversed, error, 0, -1, 1, 3, 99, 100}}},
        {"a body over 65535 bytes", {largest()}, {}, {{Problem::BodyTooLarge, error, 0, -1, -1, 0, 255 * 303 + 3, 0}}},
        {"an unknown kind",
         {[] {
             TGlowshow g;
             g.Kind = 3;
             return g;
         }()},
         {},
         {{Problem::UnknownKind, error, 0, -1, -1, 0, 3, 0}}},
        {"colour channels above 15: the first cell, the largest value, how many cells",
         {normal(1, {colouredFrame({{1, 15, 15, 15}}), colouredFrame({{2, 0, 99, 3}, {3, 16, 0, 0}}),
                     colouredFrame({{4, 0, 0, 200}})})},
         {},
         {{Problem::ColourAboveFifteen, error, 0, 1, -1, 2, 200, 3}}},
        {"a Clublight step above 15 names its channel and step",
         {rhythm(1, {steppedChannel(1, {{15, 15, 15, 0}, {15, 15, 15, 0}}),
                     steppedChannel(2, {{15, 15, 15, 0}, {0, 17, 0, 0}})})},
         {},
         {{Problem::ColourAboveFifteen, error, 0, -1, 1, 2, 17, 1, 1}}},
    };
    // Cases that expect only notes, such as empty glowshows or 0 ms frames, expect hasErrors to be
    // false.
    for (const Case &c : cases) {
        TDocument doc;
        doc.Glowshows = c.glowshows;
        EXPECT_EQ(CheckDocument(doc, c.onModel), c.expected) << c.name;
        EXPECT_EQ(hasErrors(CheckDocument(doc, c.onModel)),
                  std::any_of(c.expected.begin(), c.expected.end(),
                              [](const Finding &f) { return f.severity == Severity::Error; }))
            << c.name;
    }
}
