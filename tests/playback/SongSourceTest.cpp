#include "playback/SongSource.h"
#include "playback/SongStore.h"
#include "audio/api/SoundModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using playback::OutputRate;
using playback::SongSource;
using playback::SourcePlan;

namespace {

// A song whose every frame says its own index: left = index, right = -index (scaled).
std::shared_ptr<playback::LoadedSong> rampSong(std::int64_t frames)
{
    auto song = std::make_shared<playback::LoadedSong>();
    song->song.stereo.samples.resize(std::size_t(frames * 2));
    for (std::int64_t i = 0; i < frames; ++i) {
        song->song.stereo.samples[std::size_t(2 * i)] = float(i) / 1e6f;
        song->song.stereo.samples[std::size_t(2 * i + 1)] = -float(i) / 1e6f;
    }
    return song;
}

// The song frame an output frame plays, from its left sample; -1 for silence.
std::int64_t frameOf(float left) { return left == 0.0f ? -1 : std::llround(double(left) * 1e6); }

struct SourceCase {
    const char *name;
    std::int64_t startMs;
    std::int32_t songOffsetMs;
    std::int64_t loopFirstMs, loopEndMs;
    // Output frame -> song frame it plays (-1: silence).
    std::vector<std::pair<std::int64_t, std::int64_t>> expected;
};

const std::vector<SourceCase> SourceCases = {
    {"FromTheStart", 0, 0, 0, -1, {{1, 1}, {441, 441}, {44100, 44100}}},
    {"FromOneSecondIn", 1000, 0, 0, -1, {{0, 44100}, {10, 44110}}},
    {"SongOffsetMovesTheSong", 1000, 500, 0, -1, {{0, 66150}, {1, 66151}}},
    {"NegativeOffsetStartsInSilence", 0, -100, 0, -1, {{0, -1}, {4409, -1}, {4411, 1}}},
    {"PastTheSongIsSilence", 2990, 0, 0, -1, {{440, 132299}, {441, -1}, {10000, -1}}},
    {"LoopGoesBackToItsFirstFrame", 1500, 0, 1000, 2000, {{0, 66150}, {22049, 88199}, {22050, 44100}, {66150, 44100}}},
};

class SongSourceTable : public ::testing::TestWithParam<SourceCase> {};

TEST_P(SongSourceTable, PlaysTheSongFramesOfTheGlowshowTime)
{
    const SourceCase &c = GetParam();
    SourcePlan plan;
    plan.song = rampSong(3 * OutputRate); // 3 s
    plan.songOffsetMs = c.songOffsetMs;
    plan.clock.startMs = c.startMs;
    plan.clock.loopFirstMs = c.loopFirstMs;
    plan.clock.loopEndMs = c.loopEndMs;
    SongSource source(plan);
    std::vector<float> out(2 * 70000);
    // In uneven pieces, as a device asks.
    std::size_t done = 0;
    for (std::size_t piece = 1; done < 70000; piece = piece * 3 + 7)
        done += source.read(out.data() + 2 * done, std::min<std::size_t>(piece, 70000 - done));
    for (const auto &[output, song] : c.expected) {
        EXPECT_EQ(frameOf(out[std::size_t(2 * output)]), song) << "output frame " << output;
        EXPECT_EQ(out[std::size_t(2 * output + 1)], -out[std::size_t(2 * output)]);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SongSourceTable, ::testing::ValuesIn(SourceCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The output frames where a sound passes `threshold` after at least 100 ms below it.
std::vector<std::int64_t> onsets(const std::vector<float> &interleaved, float threshold)
{
    std::vector<std::int64_t> found;
    std::int64_t loudAt = -OutputRate;
    for (std::size_t i = 0; i < interleaved.size() / 2; ++i) {
        if (std::abs(interleaved[2 * i]) <= threshold)
            continue;
        if (std::int64_t(i) - loudAt > OutputRate / 10)
            found.push_back(std::int64_t(i));
        loudAt = std::int64_t(i);
    }
    return found;
}

struct ClickCase {
    const char *name;
    double speed;
    std::int64_t startMs, loopFirstMs, loopEndMs;
    std::vector<std::int64_t> clicksMs;
    std::vector<std::int64_t> expectedMs; // output times of the clicks heard in the first 3 s
};

const std::vector<ClickCase> ClickCases = {
    {"AtTheirTimes", 1.0, 0, 0, -1, {0, 500, 1250}, {0, 500, 1250}},
    {"ThoseBeforeTheStartAreLeftOut", 1.0, 400, 0, -1, {0, 500, 1250}, {100, 850}},
    {"EveryRoundOfTheLoop", 1.0, 1200, 1000, 2000, {1100, 1500}, {300, 900, 1300, 1900, 2300, 2900}},
    {"HalfSpeedTwiceAsFarApart", 0.5, 0, 0, -1, {0, 500, 1000}, {0, 1000, 2000}},
};

class SongSourceClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(SongSourceClicks, SoundAtTheirOutputTimes)
{
    const ClickCase &c = GetParam();
    SourcePlan plan;
    plan.clock.speed = c.speed;
    plan.clock.startMs = c.startMs;
    plan.clock.loopFirstMs = c.loopFirstMs;
    plan.clock.loopEndMs = c.loopEndMs;
    plan.clicksMs = c.clicksMs;
    plan.clickVolume = 1.0f;
    SongSource source(plan);
    std::vector<float> out(2 * 3 * OutputRate);
    for (std::size_t done = 0; done < out.size() / 2; done += 1000)
        source.read(out.data() + 2 * done, std::min<std::size_t>(1000, out.size() / 2 - done));
    std::vector<std::int64_t> heardMs;
    for (const std::int64_t frame : onsets(out, 0.01f))
        heardMs.push_back(std::llround(frame * 1000.0 / OutputRate));
    EXPECT_EQ(heardMs, c.expectedMs);
}

INSTANTIATE_TEST_SUITE_P(Cases, SongSourceClicks, ::testing::ValuesIn(ClickCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SongSource, SlowerSpeedKeepsTheSongTimeAndThePitch)
{
    // A 1 kHz tone with a gap every half second: at 50 % the gaps come every second, still 1 kHz.
    auto song = std::make_shared<playback::LoadedSong>();
    const int frames = 3 * OutputRate;
    song->song.stereo.samples.resize(std::size_t(2 * frames));
    for (int i = 0; i < frames; ++i) {
        const bool sounding = (i % (OutputRate / 2)) >= OutputRate / 10;
        const float s = sounding ? float(0.5 * std::sin(2.0 * M_PI * 1000.0 * i / OutputRate)) : 0.0f;
        song->song.stereo.samples[std::size_t(2 * i)] = s;
        song->song.stereo.samples[std::size_t(2 * i + 1)] = s;
    }
    SourcePlan plan;
    plan.song = song;
    plan.clock.speed = 0.5;
    auto play = [&plan] {
        SongSource source(plan);
        std::vector<float> out(2 * 4 * OutputRate);
        for (std::size_t done = 0; done < out.size() / 2; done += 512)
            source.read(out.data() + 2 * done, std::min<std::size_t>(512, out.size() / 2 - done));
        return out;
    };
    // Without the module that stretches it, the song is silent rather than out of time.
    EXPECT_TRUE(onsets(play(), 0.1f).empty());

    const audio::LoadedSoundModule module = audio::loadSoundModule(GLOW_SOUND_MODULE);
    ASSERT_TRUE(module.api) << module.error;
    song->sound = module.api;
    const std::vector<float> out = play();
    // Each tone begins 100 ms into its half second of song time: 200 ms into each second heard.
    const std::vector<std::int64_t> starts = onsets(out, 0.1f);
    ASSERT_GE(starts.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(double(starts[k]) * 1000.0 / OutputRate, 200.0 + 1000.0 * double(k), 15.0) << "tone " << k;
    // Zero crossings of the second tone: a 1 kHz pitch crosses 2000 times a second.
    int crossings = 0;
    const std::size_t from = std::size_t(starts[1]) + OutputRate / 10, to = from + OutputRate / 2;
    for (std::size_t i = from + 1; i < to; ++i)
        crossings += (out[2 * i - 2] < 0.0f) != (out[2 * i] < 0.0f);
    EXPECT_NEAR(crossings, 1000, 20);
}

} // namespace
