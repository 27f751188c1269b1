/*
 * Scores found beats against true ones and classifies a found tempo. Each found beat, in order,
 * takes the nearest still unused true beat within the tolerance. Precision, recall, F and the
 * median error follow from those matches.
 */
#include "audio/BeatEvaluation.h"

#include <algorithm>
#include <cmath>

namespace audio {

BeatScore scoreBeats(const std::vector<double> &foundMs, const std::vector<double> &trueMs, double toleranceMs)
{
    BeatScore score;
    std::vector<bool> used(trueMs.size(), false);
    std::vector<double> errors;
    // Both lists ascend, so the true beats a found beat may take start at the first one not
    // more than the tolerance before it.
    std::size_t from = 0;
    for (double found : foundMs) {
        while (from < trueMs.size() && trueMs[from] < found - toleranceMs)
            ++from;
        std::size_t best = trueMs.size();
        // On equal distances the strict < keeps the earlier true beat.
        for (std::size_t t = from; t < trueMs.size() && trueMs[t] <= found + toleranceMs; ++t)
            if (!used[t] && (best == trueMs.size() || std::abs(trueMs[t] - found) < std::abs(trueMs[best] - found)))
                best = t;
        // No free true beat in reach, so this found beat only lowers precision.
        if (best == trueMs.size())
            continue;
        used[best] = true;
        errors.push_back(std::abs(trueMs[best] - found));
    }
    score.matched = int(errors.size());
    if (!foundMs.empty())
        score.precision = double(score.matched) / double(foundMs.size());
    if (!trueMs.empty())
        score.recall = double(score.matched) / double(trueMs.size());
    if (score.precision + score.recall > 0)
        score.fMeasure = 2 * score.precision * score.recall / (score.precision + score.recall);
    if (!errors.empty()) {
        // For an odd count, middle is the median itself.
        const auto middle = errors.begin() + std::ptrdiff_t(errors.size() / 2);
        std::nth_element(errors.begin(), middle, errors.end());
        score.medianErrorMs = *middle;
        if (errors.size() % 2 == 0)
            score.medianErrorMs = (*middle + *std::max_element(errors.begin(), middle)) / 2;
    }
    return score;
}

TempoError classifyTempo(double foundBpm, double trueBpm, double tolerance)
{
    // The tolerance scales with the target. For example, with true 120 and found 61, half means
    // |61 − 60| = 1 ≤ 2.4, so the result is Half.
    auto near = [&](double factor) { return std::abs(foundBpm - factor * trueBpm) <= tolerance * factor * trueBpm; };
    if (trueBpm <= 0)
        return TempoError::Other;
    // Correct is tested first, so a tempo near both cases is Correct.
    if (near(1))
        return TempoError::Correct;
    if (near(0.5))
        return TempoError::Half;
    if (near(2))
        return TempoError::Double;
    return TempoError::Other;
}

std::string_view tempoErrorName(TempoError error)
{
    switch (error) {
    case TempoError::Correct:
        return "correct";
    case TempoError::Half:
        return "half";
    case TempoError::Double:
        return "double";
    case TempoError::Other:
        break;
    }
    return "other";
}

} // namespace audio
