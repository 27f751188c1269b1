#pragma once

#include <string_view>
#include <vector>

// How well found beats match the true ones, as the beat tracking literature measures it.
namespace audio {

struct BeatScore {
    int matched = 0;
    double precision = 0;
    double recall = 0;
    double fMeasure = 0;
    // Median |found - true| over the matched beats, in ms; 0 when none matched.
    double medianErrorMs = 0;
};

// A found beat counts when it lies within toleranceMs of a true beat no other found beat has
// taken (the nearest such). F = 2PR / (P + R). Both lists in ms, ascending.
BeatScore scoreBeats(const std::vector<double> &foundMs, const std::vector<double> &trueMs, double toleranceMs = 70);

enum class TempoError { Correct, Half, Double, Other };

// Whether a found tempo is the true one, half or double it, within a relative tolerance.
TempoError classifyTempo(double foundBpm, double trueBpm, double tolerance = 0.04);
std::string_view tempoErrorName(TempoError error);

} // namespace audio
