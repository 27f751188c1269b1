// Comparisons shared by the ringtone readers' tests.
#pragma once

#include "audio/RingtoneMelody.h"
#include "audio/api/AudioError.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ringtonetest {

// One expected parse: the input text, its notes in order, and the tempo and total length the
// melody's timing must carry.
struct NoteCase {
    std::string text;
    std::vector<audio::RingtoneNote> notes; // key, start, duration, velocity
    double bpm;
    double durationMs;
};

// The tempo must match to within a few ulps, times to 1e-6 ms, and keys and velocities exactly.
// The size check is an ASSERT, so a result of the wrong length stops before the loop indexes past
// it. Every message carries the input text to tell the cases apart.
inline void expectNotes(const audio::RingtoneMelody &melody, const NoteCase &c)
{
    EXPECT_DOUBLE_EQ(melody.timing.bpm, c.bpm) << c.text;
    EXPECT_NEAR(melody.timing.durationMs, c.durationMs, 1e-6) << c.text;
    ASSERT_EQ(melody.notes.size(), c.notes.size()) << c.text;
    for (std::size_t i = 0; i < c.notes.size(); ++i) {
        EXPECT_EQ(melody.notes[i].key, c.notes[i].key) << c.text << " note " << i;
        EXPECT_NEAR(melody.notes[i].startMs, c.notes[i].startMs, 1e-6) << c.text << " note " << i;
        EXPECT_NEAR(melody.notes[i].durationMs, c.notes[i].durationMs, 1e-6) << c.text << " note " << i;
        EXPECT_EQ(melody.notes[i].velocity, c.notes[i].velocity) << c.text << " note " << i;
    }
}

// Each input's error message, in full.
inline void expectErrors(const std::function<audio::RingtoneMelody(const std::string &)> &parse,
                         const std::vector<std::pair<std::string, std::string>> &cases)
{
    // Each text must throw audio::AudioError with exactly the given message; an exception of any
    // other type escapes the loop and fails the test.
    for (const auto &[text, message] : cases) {
        try {
            parse(text);
            ADD_FAILURE() << "no error for " << text << ", expected: " << message;
        } catch (const audio::AudioError &e) {
            EXPECT_EQ(std::string(e.what()), message) << text;
        }
    }
}

} // namespace ringtonetest
