/*
 * Checks audio::scoreBeats and audio::classifyTempo against cases worked out by hand. A found beat
 * matches a true beat within 70 ms, and each true beat is used at most once. Tempos are sorted
 * into correct, half, double or other. The expected F-measure is not listed per case but derived
 * from the expected precision and recall.
 */
#include "audio/BeatEvaluation.h"

#include <gtest/gtest.h>

namespace {

struct ScoreCase {
    const char *what;
    std::vector<double> found;
    std::vector<double> truth;
    int matched;
    double precision;
    double recall;
    // The median error is 0 when nothing matched, as in the "71 ms late miss" case.
    double medianErrorMs;
};

TEST(BeatEvaluation, FoundBeatCountsWithin70MsOfAnUnusedTrueBeat)
{
    // In "two found near one true", -10 and 10 both lie within 70 ms of 0 but only one can take
    // it, and 500 matches 500. Precision is 2/3 and recall 1, and the median of the errors 10 and
    // 0 is 5.
    const ScoreCase cases[] = {
        {"all exact", {0, 500, 1000}, {0, 500, 1000}, 3, 1, 1, 0},
        {"all 70 ms late still count", {70, 570, 1070}, {0, 500, 1000}, 3, 1, 1, 70},
        {"71 ms late miss", {71, 571}, {0, 500}, 0, 0, 0, 0},
        {"early and late", {-40, 510, 980}, {0, 500, 1000}, 3, 1, 1, 20},
        {"two found near one true: one counts", {-10, 10, 500}, {0, 500}, 2, 2.0 / 3, 1, 5},
        {"double tempo", {0, 250, 500, 750, 1000, 1250}, {0, 500, 1000}, 3, 0.5, 1, 0},
        {"half tempo", {0, 1000}, {0, 500, 1000, 1500}, 2, 1, 0.5, 0},
        {"off-beat", {250, 750}, {0, 500, 1000}, 0, 0, 0, 0},
        {"nearest unused true beat is taken", {60, 100}, {0, 120}, 2, 1, 1, 40},
        {"nothing found", {}, {0, 500}, 0, 0, 0, 0},
        {"nothing true", {0, 500}, {}, 0, 0, 0, 0},
    };
    for (const ScoreCase &c : cases) {
        SCOPED_TRACE(c.what);
        const audio::BeatScore score = audio::scoreBeats(c.found, c.truth);
        EXPECT_EQ(score.matched, c.matched);
        EXPECT_NEAR(score.precision, c.precision, 1e-9);
        EXPECT_NEAR(score.recall, c.recall, 1e-9);
        // The harmonic mean of precision and recall, 0 when both are 0; for 2/3 and 1 it is 0.8.
        const double f = c.precision + c.recall > 0 ? 2 * c.precision * c.recall / (c.precision + c.recall) : 0;
        EXPECT_NEAR(score.fMeasure, f, 1e-9);
        EXPECT_NEAR(score.medianErrorMs, c.medianErrorMs, 1e-9);
    }
}

TEST(BeatEvaluation, TempoErrorsAreToldApart)
{
    using audio::TempoError;
    // The tolerance lies between these cases. Against 120, both 124.7 and 115.3 count as correct
    // but 125 does not. 61.9 still counts as half and 232 as double, and a zero on either side is
    // Other.
    const struct {
        double found, truth;
        TempoError error;
    } cases[] = {
        {120, 120, TempoError::Correct}, {124.7, 120, TempoError::Correct}, {115.3, 120, TempoError::Correct},
        {125.0, 120, TempoError::Other}, {60, 120, TempoError::Half},       {61.9, 120, TempoError::Half},
        {240, 120, TempoError::Double},  {232, 120, TempoError::Double},    {180, 120, TempoError::Other},
        {80, 120, TempoError::Other},    {0, 120, TempoError::Other},       {120, 0, TempoError::Other},
    };
    for (const auto &c : cases)
        EXPECT_EQ(audio::classifyTempo(c.found, c.truth), c.error) << c.found << " against " << c.truth;
    EXPECT_EQ(audio::tempoErrorName(TempoError::Half), "half");
    EXPECT_EQ(audio::tempoErrorName(TempoError::Double), "double");
}

} // namespace
