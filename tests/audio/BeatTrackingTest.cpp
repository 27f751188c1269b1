/*
 * Builds rhythms whose beats are known to the sample and checks the beat tracker against them. It
 * checks accuracy across tempos, where bars start after a cut-in start, whether onset strength
 * agrees between one pass and two threads, and whether beats gathered while a file decodes match
 * those found on the decoded song afterwards. Each accuracy case is also printed as a table row,
 * so a run shows the margin and not just pass or fail. The decoding test makes its audio files
 * with ffmpeg in a temporary folder, so it needs ffmpeg to run.
 */
#include "BeatsTestSignals.h"

#include "audio/BeatEvaluation.h"
#include "audio/Beats.h"
#include "audio/api/Pcm.h"
#include "SongFiles.h"
#include "audio/SongReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

namespace {

using beatstest::Rhythm;

// One accuracy case; seconds defaults to 20, and only the ringtone-length cases shorten it to 6 or
// 4.
struct RhythmCase {
    Rhythm rhythm;
    double bpm;
    double seconds = 20;
};

// Labels used in the printed table and the failure traces; the "?" after the switch covers a value
// outside the three enumerators.
const char *rhythmName(Rhythm rhythm)
{
    switch (rhythm) {
    case Rhythm::Clicks:
        return "clicks";
    case Rhythm::RockGroove:
        return "rock groove";
    case Rhythm::FourOnTheFloor:
        return "four on the floor";
    }
    return "?";
}

TEST(BeatTracking, ClicksAndGroovesFrom60To200BpmNeedNoCorrection)
{
    const RhythmCase cases[] = {
        {Rhythm::Clicks, 60},
        {Rhythm::Clicks, 75},
        {Rhythm::Clicks, 97},
        {Rhythm::Clicks, 120},
        {Rhythm::Clicks, 143},
        {Rhythm::Clicks, 171},
        {Rhythm::Clicks, 200},
        {Rhythm::RockGroove, 60},
        {Rhythm::RockGroove, 84},
        {Rhythm::RockGroove, 110},
        {Rhythm::RockGroove, 128},
        {Rhythm::RockGroove, 150},
        {Rhythm::RockGroove, 177},
        {Rhythm::RockGroove, 200},
        {Rhythm::FourOnTheFloor, 100},
        {Rhythm::FourOnTheFloor, 124},
        {Rhythm::FourOnTheFloor, 160},
        {Rhythm::FourOnTheFloor, 200},
        // ringtone lengths
        {Rhythm::Clicks, 100, 6},
        {Rhythm::RockGroove, 140, 6},
        {Rhythm::FourOnTheFloor, 180, 4},
    };
    // The column widths match the row printf below, so F, median error and the found tempo line up
    // under these headings.
    std::printf("%-18s %5s %4s %6s %8s %8s\n", "rhythm", "bpm", "s", "F", "median", "found");
    for (const RhythmCase &c : cases) {
        const std::vector<float> mono = beatstest::makeRhythm(c.rhythm, c.bpm, c.seconds);
        audio::Progress progress;
        const audio::BeatResult found = audio::findBeats(mono, progress);
        // The reference is rhythmBeats with the same bpm and length and the same default 500 ms
        // start that makeRhythm used, so both sides describe one groove.
        const audio::BeatScore score = audio::scoreBeats(found.beatsMs, beatstest::rhythmBeats(c.bpm, c.seconds));
        std::printf("%-18s %5.0f %4.0f %6.3f %6.1fms %8.1f\n", rhythmName(c.rhythm), c.bpm, c.seconds, score.fMeasure,
                    score.medianErrorMs, found.bpm);
        // Declared after the printf and inside the loop, so each failed expectation names its
        // rhythm, tempo and length.
        SCOPED_TRACE(testing::Message() << rhythmName(c.rhythm) << " at " << c.bpm << " BPM, " << c.seconds << " s");
        EXPECT_GE(score.fMeasure, 0.98);
        EXPECT_LE(score.medianErrorMs, 10.0);
        // The found tempo must be classed Correct against the tempo it was made at; the found bpm
        // is printed when it is not.
        EXPECT_EQ(audio::classifyTempo(found.bpm, c.bpm), audio::TempoError::Correct) << found.bpm;
    }
}

// The rock groove's bass changes its note at the start of bars 1, 3 and 4 of each four, and its
// kick falls on beats 1 and 3: the bar starts on the beat where both meet. The sound starts
// `skipped` beats into the first bar.
TEST(BeatTracking, BarsStartOnTheGroovesFirstBeat)
{
    // skipped picks which beat of the first four-beat bar the cut audio starts on; every value
    // from 0 to 3 occurs.
    const struct {
        double bpm;
        int skipped;
    } cases[] = {{72, 0}, {96, 1}, {120, 2}, {140, 3}, {180, 1}, {110, 3}};
    constexpr double Seconds = 24;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.bpm << " BPM, " << c.skipped << " beats skipped");
        std::vector<float> mono = beatstest::makeRhythm(Rhythm::RockGroove, c.bpm, Seconds);
        const std::vector<double> trueBeats = beatstest::rhythmBeats(c.bpm, Seconds);
        // The cut lands 100 ms before the skipped beat so that beat's onset stays whole. For
        // example, at 96 BPM the beats are 625 ms apart from 500 ms, so skipping 1 cuts at 1125 -
        // 100 = 1025 ms.
        const double cutMs = trueBeats[std::size_t(c.skipped)] - 100;
        // Converts the cut from ms to samples and drops them, so every time found afterwards is
        // measured from the new start.
        mono.erase(mono.begin(), mono.begin() + std::ptrdiff_t(cutMs * audio::SampleRate / 1000));
        std::vector<double> trueBars;
        // Every fourth true beat from index 0 starts a bar; bars before the cut are left out and
        // the rest are shifted. At 96 BPM with 1 skipped, 500 ms is dropped and 3000 ms becomes
        // 1975 ms.
        for (std::size_t i = 0; i < trueBeats.size(); i += 4)
            if (trueBeats[i] > cutMs)
                trueBars.push_back(trueBeats[i] - cutMs);
        audio::Progress progress;
        const std::vector<double> beats = audio::findBeats(mono, progress).beatsMs;
        // The bar finder gets the audio and the beats just found, with four beats to a bar, so any
        // beat error also shows in the bar score.
        const std::vector<double> bars = audio::findBars(mono, beats, 4, progress);
        EXPECT_GE(audio::scoreBeats(bars, trueBars).fMeasure, 0.98);
    }
}

} // namespace

namespace {

// The second thread starts inside the song; a hop too many or too few at the seam would move
// every later beat by 5.8 ms, which the accuracy tables above could still let pass.
TEST(BeatTrackingTest, TheOnsetStrengthIsTheSameInOnePassAndOnTwoThreads)
{
    // One NaN, 77 samples past the middle of a 7 s groove, tests how a bad sample is handled on
    // each side of the split.
    std::vector<float> withNan = beatstest::makeRhythm(Rhythm::RockGroove, 128, 7);
    withNan[withNan.size() / 2 + 77] = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char *name;
        std::vector<float> mono;
    } cases[] = {
        {"rock groove, 20 s", beatstest::makeRhythm(Rhythm::RockGroove, 110, 20)},
        {"clicks, odd length", beatstest::makeRhythm(Rhythm::Clicks, 97, 3.3337)},
        {"a tone starting at the seam", beatstest::makeTone(440, 0.5, 1000, 2000, 2)},
        {"a NaN after the seam", withNan},
        {"shorter than two leads", std::vector<float>(5000, 0.25f)},
        {"silence", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> one = audio::onsetStrength(c.mono, false);
        // One value per 256-sample hop, rounded up, plus 4. For example, 5000 samples give 5255 /
        // 256 = 20, plus 4 = 24, and silence gives 4.
        EXPECT_EQ(one.size(), (c.mono.size() + 255) / 256 + 4);
        // The two calls differ only in the flag, and the whole vectors must be equal element for
        // element, not just close.
        EXPECT_EQ(audio::onsetStrength(c.mono, true), one);
    }
}

} // namespace

namespace {

// Keeps what the decoder hands on, and finds the beats from it as the window's reading does.
class HeardMono : public audio::BeatFinder {
public:
    // Records the samples before passing them on, so heard holds exactly what the base finder was
    // fed and in the same order.
    void add(const float *mono, std::size_t count) override
    {
        heard.insert(heard.end(), mono, mono + count);
        BeatFinder::add(mono, count);
    }
    std::vector<float> heard;
};

TEST(BeatTrackingTest, BeatsFoundWhileDecodingAreThoseOfTheDecodedSong)
{
    audio::testing::TempFolder folder;
    // An ffmpeg expression for 10 ms of a 1 kHz sine at the start of every 0.5 s; the backslashes
    // escape its commas for the filter graph.
    const std::string groove = "aevalsrc='0.5*lt(mod(t\\,0.5)\\,0.01)*sin(2*PI*1000*t)'";
    const struct {
        const char *file;
        std::string ffmpeg;
    } cases[] = {
        {"clicks.mp3", "-f lavfi -i " + groove + ":s=44100:d=12 -ac 2 -c:a libmp3lame"},
        {"clicks-mono-22k.wav", "-f lavfi -i " + groove + ":s=22050:d=7.3 -ac 1"},
        {"noise-with-clicks.ogg", "-f lavfi -i anoisesrc=d=5:a=0.1 -f lavfi -i " + groove +
                                      ":s=44100:d=5 -filter_complex amix -c:a libvorbis"},
        {"short.wav", "-f lavfi -i sine=d=0.05"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (folder / c.file).string();
        // ASSERT stops the test if ffmpeg cannot make a file, rather than reading a file that does
        // not exist.
        ASSERT_TRUE(audio::testing::runFfmpeg(c.ffmpeg + " " + path));
        audio::Progress progress;
        HeardMono finder;
        // Passing the finder makes readSong feed it the mono samples as it decodes; heard is then
        // compared with the song's own mono.
        const audio::Song song = audio::readSong(path, progress, &finder);
        EXPECT_EQ(finder.heard, song.mono);
        // finish runs after readSong returns, once every sample has been added; its result must
        // equal findBeats on the whole song.
        const audio::BeatResult whileDecoding = finder.finish(progress);
        const audio::BeatResult afterwards = audio::findBeats(song.mono, progress);
        EXPECT_EQ(whileDecoding.beatsMs, afterwards.beatsMs);
        EXPECT_EQ(whileDecoding.bpm, afterwards.bpm);
        // Only songs longer than five seconds of samples are checked for tempo, which leaves out
        // the 50 ms sine; a click every 500 ms is 120 BPM.
        if (song.mono.size() > 5 * audio::SampleRate) { // clicks every 500 ms
            EXPECT_NEAR(afterwards.bpm, 120, 1);
        }
    }
}

} // namespace
