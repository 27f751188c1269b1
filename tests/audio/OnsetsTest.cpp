/*
 * Checks audio::findOnsets on synthetic mono signals whose note starts are known. notesAt sums
 * plucked notes, and eighths turns beat times into beat and half-beat times. The single test
 * requires exactly as many onsets as expected starts, each within 10 ms. So a flam 25 ms apart
 * must count once, and silence must give none.
 */
#include "BeatsTestSignals.h"

#include "audio/Analysis.h"
#include "audio/api/Pcm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Plucked notes: a quick attack, then a decay, at the given times.
std::vector<float> notesAt(const std::vector<double> &startsMs, double hz, double seconds)
{
    // Each note runs to the buffer's end and is added to the others, so overlapping notes sum; a
    // start past the end leaves the inner loop empty. The envelope rises linearly over 2 ms and
    // decays with a 150 ms time constant: at t = 1 ms the amplitude is about 0.4 × 0.5 × 0.993 ≈
    // 0.2.
    std::vector<float> out(std::size_t(seconds * audio::SampleRate), 0.0f);
    for (double start : startsMs) {
        const auto first = std::size_t(start * audio::SampleRate / 1000);
        for (std::size_t i = first; i < out.size(); ++i) {
            const double t = double(i - first) / audio::SampleRate;
            out[i] +=
                float(0.4 * std::min(1.0, t / 0.002) * std::exp(-t / 0.15) * std::sin(2 * std::numbers::pi * hz * t));
        }
    }
    return out;
}

std::vector<double> eighths(double bpm, double seconds, double startMs)
{
    std::vector<double> out;
    for (double beat : beatstest::rhythmBeats(bpm, seconds, startMs)) {
        out.push_back(beat);
        // 30000 / bpm is half a beat in milliseconds: at 100 bpm a beat at 400 ms adds one at 700
        // ms.
        out.push_back(beat + 30000 / bpm);
    }
    return out;
}

TEST(Onsets, EveryNoteStartIsFoundOnceWithin10Ms)
{
    const struct {
        const char *what;
        std::vector<float> mono;
        std::vector<double> starts;
    } cases[] = {
        {"irregular notes", notesAt({300, 750, 900, 1600, 1700, 2500}, 440, 3), {300, 750, 900, 1600, 1700, 2500}},
        {"a flam is one onset", notesAt({500, 525, 1500}, 440, 2), {500, 1500}},
        {"low notes", notesAt({200, 1200, 2200}, 110, 3), {200, 1200, 2200}},
        {"drums on the eighths", beatstest::makeRhythm(beatstest::Rhythm::RockGroove, 100, 3, 400),
         eighths(100, 3, 400)},
        {"silence", std::vector<float>(audio::SampleRate * 2, 0.0f), {}},
        {"a held tone", beatstest::makeTone(440, 0.5, 500, 3000, 3), {500}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        audio::Progress progress;
        const std::vector<double> found = audio::findOnsets(c.mono, progress);
        // ASSERT_EQ returns from the whole test on a count mismatch, so later cases are skipped
        // and the index loop never reads past either vector.
        ASSERT_EQ(found.size(), c.starts.size());
        for (std::size_t i = 0; i < found.size(); ++i)
            EXPECT_NEAR(found[i], c.starts[i], 10.0) << "onset " << i;
    }
}

} // namespace
