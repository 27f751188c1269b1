/*
 * Checks the iMelody ringtone parser on whole melodies, comparing each note's pitch, start, length
 * and velocity, the tempo and the total length. It also checks the beat grid of a melody, which
 * has no bars, and the exact error text, with line and column, for each kind of malformed input.
 * The shared helpers from RingtoneExpect.h do the comparing.
 */
#include "RingtoneExpect.h"
#include "audio/IMelody.h"

using namespace audio;
using ringtonetest::NoteCase;

namespace {

std::string imy(const std::string &body)
{
    // Wraps a body in the BEGIN, VERSION, FORMAT and END lines with CRLF endings, so each case
    // only writes its own keys.
    return "BEGIN:IMELODY\r\nVERSION:1.2\r\nFORMAT:CLASS1.0\r\n" + body + "\r\nEND:IMELODY\r\n";
}

} // namespace

TEST(IMelody, NotesFromTheMelodyLine)
{
    // At BEAT 120 a quarter note (duration 2) lasts 500 ms. The cases expect: c2 to be pitch 72 in
    // the default octave; 3 with '.' to be 250 * 1.5 = 375 ms; b0 with ';' to be 2000 * 2 / 3 ms;
    // a v0 note to count toward the length but not appear as a note; repeat counts @0 and @1 each
    // to play once; lowercase keys, LF endings and folded lines to be accepted; and text after END
    // to be ignored.
    const std::vector<NoteCase> cases = {
        {imy("BEAT:120\r\nMELODY:c2d3.r2*5#f1ledon&b0;"),
         {{72, 0, 500, 98}, {74, 500, 375, 98}, {90, 1375, 1000, 98}, {94, 2375, 4000.0 / 3, 98}}, 120, 2375 + 4000.0 / 3},
        {imy("BEAT:60\r\nMELODY:(c3e3@2)g2"),
         {{72, 0, 500, 98}, {76, 500, 500, 98}, {72, 1000, 500, 98}, {76, 1500, 500, 98}, {79, 2000, 1000, 98}}, 60, 3000},
        {"begin:imelody\nname:Folded\nmelody:*3c2\n d2\nvibeon backoff e2\nend:imelody\nMELODY:junk",
         {{60, 0, 500, 98}, {62, 500, 500, 98}, {64, 1000, 500, 98}}, 120, 1500},
        {imy("VOLUME:V15\r\nMELODY:c2v5d2v+e2v0f2"), {{72, 0, 500, 127}, {74, 500, 500, 69}, {76, 1000, 500, 75}}, 120, 2000},
        {imy("BEAT:240\r\nMELODY:(c2@0)c#2(d2@1v-)"), {{72, 0, 250, 98}, {73, 250, 250, 98}, {74, 500, 250, 98}}, 240, 750},
        {imy("STYLE:S1\r\nMELODY:*0a4*8c5:"), {{33, 0, 125, 98}, {120, 125, 62.5 * 1.75, 98}}, 120, 125 + 62.5 * 1.75},
    };
    // expectNotes gets the parsed melody and the whole case, so the notes, tempo and total length
    // are all checked against it.
    for (const NoteCase &c : cases)
        ringtonetest::expectNotes(parseIMelody(c.text, "tune.imy"), c);
}

TEST(IMelody, BeatsEveryQuarterNoteWithoutBars)
{
    // At BEAT 100 a quarter note is 600 ms; c1, c2 and c3 last 1200, 600 and 300 ms, 2100 ms in
    // all. The expected beats step by 600 ms while they are below that total.
    const RingtoneMelody melody = parseIMelody(imy("BEAT:100\r\nSTYLE:S2\r\nMELODY:c1c2c3"), "tune.imy");
    EXPECT_EQ(melody.timing.beatsMs, (std::vector<double>{0, 600, 1200, 1800}));
    EXPECT_TRUE(melody.timing.barsMs.empty());
    EXPECT_DOUBLE_EQ(melody.soundingFraction, 0.5);
}

TEST(IMelody, ErrorsNameLineAndColumn)
{
    // Columns count from 1. The cases cover the header, each key's allowed range, notes, octaves,
    // volumes, repeat nesting and closing, the limits on note count and length, and a melody with
    // no notes.
    ringtonetest::expectErrors(
        [](const std::string &text) { return parseIMelody(text, "tune.imy"); },
        {
            {"MELODY:c2", "tune.imy: line 1 column 1: expected BEGIN:IMELODY"},
            {"", "tune.imy: line 1 column 1: expected BEGIN:IMELODY"},
            {"BEGIN:IMELODY\nMELODY:c2h2", "tune.imy: line 2 column 10: unknown note 'h'"},
            {"BEGIN:IMELODY\nBEAT: fast\nMELODY:c2", "tune.imy: line 2 column 7: BEAT is a tempo from 1 to 1200, not 'fast'"},
            {"BEGIN:IMELODY\nBEAT:0\nMELODY:c2", "tune.imy: line 2 column 6: BEAT is a tempo from 1 to 1200, not '0'"},
            {"BEGIN:IMELODY\nSTYLE:S9\nMELODY:c2", "tune.imy: line 2 column 7: unknown style 'S9' (S0, S1 or S2)"},
            {"BEGIN:IMELODY\nVOLUME:V16\nMELODY:c2", "tune.imy: line 2 column 8: VOLUME is V0 to V15, V+ or V-, not 'V16'"},
            {"BEGIN:IMELODY\njunk\nMELODY:c2", "tune.imy: line 2 column 1: expected a 'KEY:value' line"},
            {"BEGIN:IMELODY\nMELODY:c2\nMELODY:d2", "tune.imy: line 3 column 1: a second MELODY line"},
            {"BEGIN:IMELODY\nNAME:x", "tune.imy: no MELODY line"},
            {"BEGIN:IMELODY\nMELODY:c9", "tune.imy: line 2 column 9: unknown duration 9 (0 to 5)"},
            {"BEGIN:IMELODY\nMELODY:c2\n d", "tune.imy: line 3 column 3: expected a duration 0 to 5 after the note"},
            {"BEGIN:IMELODY\nMELODY:*9c2", "tune.imy: line 2 column 8: an octave prefix is '*' and a digit 0 to 8"},
            {"BEGIN:IMELODY\nMELODY:c2v16", "tune.imy: line 2 column 10: a volume is 'v' and 0 to 15, '+' or '-'"},
            {"BEGIN:IMELODY\nMELODY:c2$", "tune.imy: line 2 column 10: unexpected '$'"},
            {"BEGIN:IMELODY\nMELODY:(c2", "tune.imy: line 2 column 8: the repeat is not closed"},
            {"BEGIN:IMELODY\nMELODY:(c2)", "tune.imy: line 2 column 11: expected '@' and a repeat count before ')'"},
            {"BEGIN:IMELODY\nMELODY:(c2@)", "tune.imy: line 2 column 12: expected a repeat count after '@'"},
            {"BEGIN:IMELODY\nMELODY:(c2@2", "tune.imy: line 2 column 13: the repeat is not closed"},
            {"BEGIN:IMELODY\nMELODY:c2)", "tune.imy: line 2 column 10: unexpected ')' outside a repeat"},
            {"BEGIN:IMELODY\nMELODY:(((((c2@2)@2)@2)@2)@2)", "tune.imy: line 2 column 12: repeats nested deeper than 4"},
            {"BEGIN:IMELODY\nMELODY:((c5@999)@999)", "tune.imy: line 2 column 8: the repeats make the melody longer than 100000 notes"},
            {"BEGIN:IMELODY\nMELODY:r1(c5@99999)", "tune.imy: line 2 column 11: the melody lasts longer than 30 minutes"},
            {"BEGIN:IMELODY\nMELODY:ledon", "tune.imy: no notes"},
        });
}
