/*
 * Puts each of four audio analyses through the same checks. On a ten-second rhythm, progress must
 * climb to exactly 1, and a Progress that cancels must make the call throw audio::Cancelled. Input
 * that is empty, a single sample, silent, NaN or infinite must not give more events than listed.
 * Each analysis is wrapped to return just a count so that one table serves them all.
 */
#include "BeatsTestSignals.h"

#include "audio/Analysis.h"
#include "audio/Beats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

class RecordingProgress : public audio::Progress {
public:
    explicit RecordingProgress(int cancelAfter = -1) : mCancelAfter(cancelAfter) {}
    void report(double fraction) override { mFractions.push_back(fraction); }
    // Cancellation is reported once cancelAfter reports have been recorded; the default of -1
    // never cancels.
    bool cancelled() const override { return mCancelAfter >= 0 && int(mFractions.size()) >= mCancelAfter; }
    std::vector<double> mFractions;

private:
    int mCancelAfter;
};

using Analysis = std::function<std::size_t(const std::vector<float> &, audio::Progress &)>;

const struct {
    const char *name;
    Analysis run;
} analyses[] = {
    {"beats", [](const auto &mono, auto &p) { return audio::findBeats(mono, p).beatsMs.size(); }},
    {"aubio beats", [](const auto &mono, auto &p) { return audio::findBeatsAubioDefault(mono, p).beatsMs.size(); }},
    {"onsets", [](const auto &mono, auto &p) { return audio::findOnsets(mono, p).size(); }},
    {"band levels", [](const auto &mono, auto &p) { return audio::bandLevels(mono, 40, 200, p).size(); }},
};

TEST(Analysis, ProgressRisesToOneAndCancelStopsTheWork)
{
    const std::vector<float> mono = beatstest::makeRhythm(beatstest::Rhythm::RockGroove, 120, 10);
    for (const auto &a : analyses) {
        SCOPED_TRACE(a.name);
        RecordingProgress progress;
        a.run(mono, progress);
        // At least ten reports are needed so that the check below can tell a cancel after three
        // from a run to the end.
        ASSERT_GE(progress.mFractions.size(), 10u);
        EXPECT_EQ(progress.mFractions.back(), 1.0);
        for (std::size_t i = 1; i < progress.mFractions.size(); ++i)
            EXPECT_GE(progress.mFractions[i], progress.mFractions[i - 1]);

        RecordingProgress cancelling(3);
        EXPECT_THROW(a.run(mono, cancelling), audio::Cancelled);
        // Fewer than ten reports show that the work stopped soon after the third report instead of
        // finishing.
        EXPECT_LT(cancelling.mFractions.size(), 10u);
    }
}

TEST(Analysis, OddInputGivesAnEmptyOrQuietAnswer)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char *what;
        std::vector<float> mono;
        std::size_t events; // beats or onsets
    } inputs[] = {
        {"nothing", {}, 0},
        {"one click", {0.5f}, 1},
        {"silence", std::vector<float>(44100 * 3, 0.0f), 0},
        {"not a number", std::vector<float>(44100 * 3, nan), 0},
        {"infinite", std::vector<float>(44100 * 3, std::numeric_limits<float>::infinity()), 0},
    };
    for (const auto &input : inputs)
        for (const auto &a : analyses) {
            SCOPED_TRACE(testing::Message() << input.what << ", " << a.name);
            // A plain audio::Progress is passed as it stands, with no recording or cancelling.
            audio::Progress progress;
            const std::size_t found = a.run(input.mono, progress);
            if (std::string(a.name) == "band levels")
                EXPECT_EQ(found, (input.mono.size() + 440) / 441);
            else
                EXPECT_LE(found, input.events);
        }
}

} // namespace
