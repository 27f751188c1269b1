#pragma once

#include "audio/Analysis.h"

#include <vector>

namespace audio {

// How findBeats looks for the beat. The defaults are the ones docs/performance.md measures.
struct BeatOptions {
    // The tempo range the beat is looked for in: the level of the metre a listener taps.
    double minBpm = 60;
    double maxBpm = 200;
    // How strongly the tracker holds to the tempo against a louder onset off the beat.
    double tightness = 200;
};

BeatResult findBeats(const std::vector<float> &mono, Progress &progress, const BeatOptions &options);

// aubio's own tracker at its default settings ("default" method, window 1024, hop 512): the
// yardstick findBeats is measured against.
BeatResult findBeatsAubioDefault(const std::vector<float> &mono, Progress &progress);

// Every beatsPerBar-th beat, from the beat that starts a bar: the one where the bass hits and
// the harmony changes most (a chord, a bass note and a kick on the one). mono and beatsMs as
// findBeats gives them. Throws Cancelled when progress.cancelled().
std::vector<double> findBars(const std::vector<float> &mono, const std::vector<double> &beatsMs, int beatsPerBar,
                             Progress &progress);

// The onset strength the tracker follows (the spectral flux, one value a hop), worked out in one
// pass or in two halves on two threads; both give the same values.
std::vector<float> onsetStrength(const std::vector<float> &mono, bool twoThreads);

// The tempo of beat times: 60000 / their median interval, 0 for fewer than two beats.
double bpmOfBeats(const std::vector<double> &beatsMs);

} // namespace audio
