/*
 * Parses RTTTL text into a RingtoneMelody. The text is split at its colons into a defaults section
 * and a notes section. Each section becomes position-keeping characters through
 * appendRingtoneChars, starting at the line and column positionAt finds for it, so errors point
 * into the file as written. readDefaults reads the defaults first, and its tempo, length, octave
 * and style then drive the notes loop, which places each note in time.
 */
#include "audio/Rtttl.h"

#include "audio/RingtoneText.h"

#include <array>

namespace audio {
namespace {

constexpr long MaxTempo = 1200;

struct Position {
    int line = 1;
    int column = 1;
};

// Counts line breaks the way appendRingtoneChars does, so a section's start computed here lines up
// with the positions of its characters.
Position positionAt(std::string_view text, std::size_t offset)
{
    Position p;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

bool validDuration(long d)
{
    return d == 1 || d == 2 || d == 4 || d == 8 || d == 16 || d == 32 || d == 64;
}

// Values used when the defaults section leaves a key out or is missing.
struct Defaults {
    long duration = 4;
    long octave = 6;
    long bpm = 63;
    double soundingFraction = 0.9;
};

// After a value only a comma or the end may follow: "d=4x" fails at the 'x'.
void expectSeparator(RingtoneCursor &in)
{
    if (!in.atEnd() && in.peek() != ',')
        in.fail("unexpected " + quotedChar(in.peek()));
}

Defaults readDefaults(RingtoneCursor &in)
{
    Defaults d;
    while (!in.atEnd()) {
        if (in.peek() == ',') {
            in.take();
            continue;
        }
        // Keys are single letters; commas between pairs are skipped above, so ",," passes.
        const char key = in.take();
        if (!std::isalpha(static_cast<unsigned char>(key)))
            in.failAt(in.position() - 1, "unexpected " + quotedChar(key));
        if (in.take() != '=')
            in.failAt(in.position() - 1, std::string("expected '=' after '") + key + "'");
        const std::size_t at = in.position();
        if (key == 's') {
            // RTX styles: normal, continuous (legato), staccato.
            const char style = in.take();
            if (style == 'n')
                d.soundingFraction = 0.9;
            else if (style == 'c')
                d.soundingFraction = 1.0;
            else if (style == 's')
                d.soundingFraction = 0.5;
            else
                in.failAt(at, "unknown style " + quotedChar(style) + " (n, c or s)");
        } else if (key == 'd' || key == 'o' || key == 'b' || key == 'l') {
            // number() caps at its limit, so a huge tempo is reported as 1000000 out of range
            // rather than overflowing.
            const long value = in.number();
            if (value < 0)
                in.fail(std::string("expected a number after '") + key + "='");
            if (key == 'd' && !validDuration(value))
                in.failAt(at, "unknown duration " + std::to_string(value) + " (1, 2, 4, 8, 16 or 32)");
            if (key == 'o' && value > 8)
                in.failAt(at, "octave " + std::to_string(value) + " is out of range (0 to 8)");
            if (key == 'b' && (value < 1 || value > MaxTempo))
                in.failAt(at, "tempo " + std::to_string(value) + " is out of range (1 to 1200)");
            if (key == 'd')
                d.duration = value;
            else if (key == 'o')
                d.octave = value;
            else if (key == 'b')
                d.bpm = value;
            // l= (the RTX loop count) is read and not applied: the song plays once.
        } else {
            // Keys of other dialects: skip their value.
            while (!in.atEnd() && in.peek() != ',')
                in.take();
        }
        expectSeparator(in);
    }
    return d;
}

} // namespace

RingtoneMelody parseRtttl(std::string_view text, const std::string &name)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);

    // name:defaults:notes, with the name or both first sections left out by some writers.
    std::size_t defaultsBegin = 0, defaultsEnd = 0, notesBegin = 0;
    const std::size_t first = text.find(':');
    // Four layouts: "n:d=4:8c" has two colons; "d=4:8c" has one with an '=' before it, so that
    // part is the defaults; "n:8c" has one without, so the name is dropped and the defaults stay
    // empty; no colon makes it all notes.
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second != std::string_view::npos) {
        defaultsBegin = first + 1;
        defaultsEnd = second;
        notesBegin = second + 1;
    } else if (first != std::string_view::npos) {
        if (text.substr(0, first).find('=') != std::string_view::npos)
            defaultsEnd = first;
        notesBegin = first + 1;
    }
    const Position end = positionAt(text, text.size());

    std::vector<RingtoneChar> defaultsChars;
    const Position defaultsAt = positionAt(text, defaultsBegin);
    appendRingtoneChars(defaultsChars, text.substr(defaultsBegin, defaultsEnd - defaultsBegin), defaultsAt.line,
                        defaultsAt.column);
    // A missing value at the end of the defaults points at the colon that ends them.
    const Position defaultsEndAt = positionAt(text, defaultsEnd);
    RingtoneCursor defaultsIn(defaultsChars, name, defaultsEndAt.line, defaultsEndAt.column);
    const Defaults defaults = readDefaults(defaultsIn);

    std::vector<RingtoneChar> chars;
    const Position notesAt = positionAt(text, notesBegin);
    appendRingtoneChars(chars, text.substr(notesBegin), notesAt.line, notesAt.column);
    RingtoneCursor in(chars, name, end.line, end.column);

    // Semitones above C for a to g, so a is 9 and b is 11.
    static constexpr std::array<int, 7> semitones = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
    // b=63 gives 60000 / 63, about 952.4 ms a quarter note.
    const double quarterMs = 60000.0 / double(defaults.bpm);
    RingtoneMelody melody;
    melody.soundingFraction = defaults.soundingFraction;
    double ms = 0.0;
    while (!in.atEnd()) {
        if (in.peek() == ',') {
            in.take();
            continue;
        }
        const std::size_t start = in.position();
        // An optional length prefix such as the "8" in "8c#"; without one the default applies.
        long duration = in.number();
        if (duration < 0)
            duration = defaults.duration;
        else if (!validDuration(duration))
            in.failAt(start, "unknown duration " + std::to_string(duration) + " (1, 2, 4, 8, 16 or 32)");

        const std::size_t noteAt = in.position();
        const char note = in.take();
        const bool pause = note == 'p';
        if (note == '\0' || note == ',')
            in.failAt(noteAt, "a note is missing");
        if (!pause && (note < 'a' || note > 'g'))
            in.failAt(noteAt, "unknown note " + quotedChar(note));
        // Pauses have no pitch; their semitone is never used.
        int semitone = pause ? 0 : semitones[std::size_t(note - 'a')];
        if (in.peek() == '#') {
            in.take();
            // b# becomes semitone 12, the C key of the next octave.
            ++semitone;
        }
        bool dotted = false;
        if (in.peek() == '.') {
            in.take();
            dotted = true;
        }
        const std::size_t octaveAt = in.position();
        long octave = in.number();
        if (octave < 0)
            octave = defaults.octave;
        else if (octave > 8)
            in.failAt(octaveAt, "octave " + std::to_string(octave) + " is out of range (0 to 8)");
        // The dot is written before or after the octave ("8c#.5", "8c#5.").
        if (in.peek() == '.') {
            in.take();
            dotted = true;
        }
        expectSeparator(in);

        // A whole note is four quarters: at b=63, "8c." lasts 952.4 * 4 / 8 * 1.5, about 714.3 ms.
        const double length = quarterMs * 4.0 / double(duration) * (dotted ? 1.5 : 1.0);
        if (!pause)
            melody.notes.push_back({int(12 * (octave + 1)) + semitone, ms, length, 100});
        // Pauses still advance the clock, so the next note starts after them.
        ms += length;
        if (ms > MaxSynthesizedMs)
            in.failAt(start, "the melody lasts longer than 30 minutes");
    }
    // An empty notes section leaves ms at 0, which setRingtoneTiming rejects as no notes.
    setRingtoneTiming(melody, double(defaults.bpm), ms, 4, name);
    return melody;
}

RingtoneMelody readRtttlFile(const std::string &path)
{
    return parseRtttl(readSynthesizedFile(path), synthFileLabel(path));
}

} // namespace audio
