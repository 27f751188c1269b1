/*
 * Tests parseRtttl on texts with and without header defaults, the beat and bar grid it derives,
 * the sounding fraction set by the style key, its line-and-column error messages, and its refusal
 * of over-long melodies, using the comparisons in RingtoneExpect.h.
 */
#include "RingtoneExpect.h"
#include "audio/Rtttl.h"

using namespace audio;
using ringtonetest::NoteCase;

TEST(Rtttl, NotesFromTheTextAndItsDefaults)
{
    const double q63 = 60000.0 / 63; // the default tempo's quarter note
    // With o=5, c is key 72, so key = 12 × (octave + 1) + semitone. At b=120 a quarter lasts 500
    // ms, so in the first case 8d#6 is key 87 for 250 ms, p rests from 750 to 1250 ms, and 2a.
    // lasts 1.5 × 1000 ms, ending at 2750. An empty header puts c at key 84.
    const std::vector<NoteCase> cases = {
        {"Test:d=4,o=5,b=120:c,8d#6,p,2a.", {{72, 0, 500, 100}, {87, 500, 250, 100}, {81, 1250, 1500, 100}}, 120, 2750},
        {"x::c,8g", {{84, 0, q63, 100}, {91, q63, q63 / 2, 100}}, 63, q63 * 1.5},
        {"d=8,o=4,b=240:c,e", {{60, 0, 125, 100}, {64, 125, 125, 100}}, 240, 250},
        {"c,d", {{84, 0, q63, 100}, {86, q63, q63, 100}}, 63, 2 * q63},
        {" Tune : D=4 , O=5 , B=60 :\r\n 4C , 8E. ,", {{72, 0, 1000, 100}, {76, 1000, 750, 100}}, 60, 1750},
        {"t:d=4,o=5,b=120:8c.5,8c5.,16p,32b7", {{72, 0, 375, 100}, {72, 375, 375, 100}, {107, 875, 62.5, 100}}, 120, 937.5},
        {"rtx:d=4,o=5,b=100,l=15,s=s,x=abc:c", {{72, 0, 600, 100}}, 100, 600},
    };
    // The cases also show that spaces, CR/LF, upper case and a trailing comma are accepted, that a
    // dot works before or after the octave (8c.5 and 8c5. both last 375 ms), and that unknown keys
    // such as l and x are ignored. In the sixth case 16p rests 125 ms, so 32b7 (key 107) starts at
    // 875 ms.
    for (const NoteCase &c : cases)
        ringtonetest::expectNotes(parseRtttl(c.text, "tune.rtttl"), c);
}

TEST(Rtttl, BeatsEveryQuarterNoteAndBarsEveryFourBeats)
{
    const RingtoneMelody melody = parseRtttl("t:d=4,o=5,b=120:c,c,c,c,c,8c", "tune.rtttl");
    // At 120 bpm a beat falls every 500 ms, including 2500 ms though the song runs to 2750; bars
    // come every four beats, so at 0 and 2000.
    EXPECT_EQ(melody.timing.beatsMs, (std::vector<double>{0, 500, 1000, 1500, 2000, 2500}));
    EXPECT_EQ(melody.timing.barsMs, (std::vector<double>{0, 2000}));
    // With s=s each note sounds for half its length, with s=c for all of it.
    EXPECT_DOUBLE_EQ(parseRtttl("t:s=s:c", "t").soundingFraction, 0.5);
    EXPECT_DOUBLE_EQ(parseRtttl("t:s=c:c", "t").soundingFraction, 1.0);
}

TEST(Rtttl, ErrorsNameLineAndColumn)
{
    // Columns count from 1 within each line: in the first text h is character 19, and on the third
    // line two spaces and the 8 put x at column 4. Value errors point at the value's first
    // character (b=0 at 13), a missing note points just past the end of the text, and "no notes"
    // has no position.
    ringtonetest::expectErrors([](const std::string &text) { return parseRtttl(text, "tune.rtttl"); },
                               {
                                   {"t:d=4,o=5,b=120:c,h", "tune.rtttl: line 1 column 19: unknown note 'h'"},
                                   {"t:d=3,o=5,b=120:c", "tune.rtttl: line 1 column 5: unknown duration 3 (1, 2, 4, 8, 16 or 32)"},
                                   {"t:d=4,o=5,b=0:c", "tune.rtttl: line 1 column 13: tempo 0 is out of range (1 to 1200)"},
                                   {"t:d=4,o=5,b=:c", "tune.rtttl: line 1 column 13: expected a number after 'b='"},
                                   {"t:d=4,x5,b=120:c", "tune.rtttl: line 1 column 8: expected '=' after 'x'"},
                                   {"t:s=q:c", "tune.rtttl: line 1 column 5: unknown style 'q' (n, c or s)"},
                                   {"t:d=4,o=5,b=120:\nc,\n  8x", "tune.rtttl: line 3 column 4: unknown note 'x'"},
                                   {"t:d=4,o=5,b=120:c9", "tune.rtttl: line 1 column 18: octave 9 is out of range (0 to 8)"},
                                   {"t:d=4,o=5,b=120:c,4", "tune.rtttl: line 1 column 20: a note is missing"},
                                   {"t:d=4,o=5,b=120:c$,d", "tune.rtttl: line 1 column 18: unexpected '$'"},
                                   {"t:d=4,o=5,b=120:c,12d", "tune.rtttl: line 1 column 19: unknown duration 12 (1, 2, 4, 8, 16 or 32)"},
                                   {"t:d=4,o=5,b=120:c:d", "tune.rtttl: line 1 column 18: unexpected ':'"},
                                   {"t:d=4,o=5,b=120: , ", "tune.rtttl: no notes"},
                               });
}

TEST(Rtttl, MelodiesOverHalfAnHourAreRefused)
{
    // d=1 at b=1 makes a whole note 240000 ms and a dotted one 360000 ms; eight of them are 48
    // minutes, past the half-hour limit.
    std::string text = "t:d=1,o=5,b=1:";
    for (int i = 0; i < 8; ++i)
        text += "c.,";
    EXPECT_THROW(parseRtttl(text, "t"), AudioError);
}
