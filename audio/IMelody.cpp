/*
 * Reads iMelody ringtone text into a RingtoneMelody of timed notes. parseIMelody splits the text
 * into numbered lines, checks the BEGIN:IMELODY line, lets readHeaderValue fill a Header from the
 * KEY:value lines, and gathers the MELODY value and its continuation lines into RingtoneChars that
 * remember their line and column. MelodyParser reads those characters through a RingtoneCursor
 * into a flat list of Steps, with repeats already expanded. A last pass walks the steps with a
 * running volume and clock to place each note in milliseconds.
 */
#include "audio/IMelody.h"

#include "audio/RingtoneText.h"

#include <array>
#include <cmath>

namespace audio {
namespace {

constexpr long MaxTempo = 1200;
constexpr int MaxRepeatDepth = 4;      // the format has none nested; some writers nest one
constexpr std::size_t MaxSteps = 100000; // repeats expand; this bounds what they expand to
constexpr int DefaultVolume = 10;

// The view points into the text given to parseIMelody.
struct Line {
    std::string_view text;
    int number;
};

std::vector<Line> splitLines(std::string_view text)
{
    std::vector<Line> lines;
    int number = 1;
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n' && text[i] != '\r')
            continue;
        lines.push_back({text.substr(begin, i - begin), number++});
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n')
            ++i;
        begin = i + 1;
    }
    return lines;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

std::string upper(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

[[noreturn]] void failLine(const std::string &name, int line, int column, const std::string &what)
{
    throw AudioError(name + ": line " + std::to_string(line) + " column " + std::to_string(column) + ": " + what);
}

// One parsed melody item before timing. Volume steps carry no length; the last pass of
// parseIMelody applies them in order.
struct Step {
    enum Kind { Note, Rest, SetVolume, ChangeVolume } kind;
    int value;      // key, volume, or volume change
    double quarters; // length of a note or rest
    std::size_t at; // character it was written at, for errors
};

// V1 gives 40 + 94/15 = 46, V10 gives 98, and V15 gives 40 + 1312/15 = 127, the highest MIDI
// velocity.
int volumeVelocity(int volume)
{
    // V0 is silent; V1-V15 spread over audible velocities.
    return volume <= 0 ? 0 : 40 + (volume * 87 + 7) / 15;
}

// mOctave is parser state, not a step, so an octave prefix inside a repeat also holds for the
// notes after it.
class MelodyParser {
public:
    explicit MelodyParser(RingtoneCursor &in)
        : mIn(in)
    {
    }

    // Stops before '@' or ')' so the enclosing repeat can read its count and close. At depth 0
    // there is no repeat to close, so these characters fail.
    std::vector<Step> block(int depth)
    {
        std::vector<Step> steps;
        while (!mIn.atEnd()) {
            const char c = mIn.peek();
            if (c == '@' || c == ')') {
                if (depth == 0)
                    mIn.fail("unexpected " + quotedChar(c) + " outside a repeat");
                break;
            }
            if (c == '(') {
                repeat(steps, depth);
                continue;
            }
            // Tried before the volume and note branches, because vibeon and vibeoff start with 'v'
            // and backon and backoff start with the note letter 'b'.
            if (mIn.takeWord("ledon") || mIn.takeWord("ledoff") || mIn.takeWord("vibeon") || mIn.takeWord("vibeoff")
                || mIn.takeWord("backon") || mIn.takeWord("backoff"))
                continue;
            if (c == 'v') {
                steps.push_back(volume());
                continue;
            }
            if (c == '*') {
                const std::size_t at = mIn.position();
                mIn.take();
                const long octave = mIn.number();
                if (octave < 0 || octave > 8)
                    mIn.failAt(at, "an octave prefix is '*' and a digit 0 to 8");
                mOctave = int(octave);
                continue;
            }
            steps.push_back(noteOrRest());
        }
        return steps;
    }

private:
    // Expands in place: "(e3g3@2)" appends its two steps twice. A volume written after the count
    // joins the inner steps, so "(c3@3v+)" plays c3 three times, one step louder each round.
    void repeat(std::vector<Step> &steps, int depth)
    {
        const std::size_t open = mIn.position();
        mIn.take();
        // A repeat at the top has depth 0, so four levels of parentheses are read and a fifth
        // fails.
        if (depth >= MaxRepeatDepth)
            mIn.failAt(open, "repeats nested deeper than " + std::to_string(MaxRepeatDepth));
        std::vector<Step> inner = block(depth + 1);
        if (mIn.atEnd())
            mIn.failAt(open, "the repeat is not closed");
        if (mIn.peek() != '@')
            mIn.fail("expected '@' and a repeat count before ')'");
        mIn.take();
        long count = mIn.number(MaxSteps);
        if (count < 0)
            mIn.fail("expected a repeat count after '@'");
        if (mIn.peek() == 'v')
            inner.push_back(volume()); // the volume changes with every round
        if (mIn.peek() != ')')
            mIn.fail(mIn.atEnd() ? "the repeat is not closed" : "expected ')' after the repeat count");
        mIn.take();
        count = std::max(count, 1L);
        // Checked before copying, against everything in this block so far, so a huge count fails
        // without building the vector.
        if (steps.size() + inner.size() * std::size_t(count) > MaxSteps)
            mIn.failAt(open, "the repeats make the melody longer than " + std::to_string(MaxSteps) + " notes");
        for (long i = 0; i < count; ++i)
            steps.insert(steps.end(), inner.begin(), inner.end());
    }

    // 'v+' and 'v-' become a change of one, applied to whatever volume is current when the steps
    // are played; 'v0' to 'v15' set the volume outright.
    Step volume()
    {
        const std::size_t at = mIn.position();
        mIn.take();
        if (mIn.peek() == '+' || mIn.peek() == '-')
            return {Step::ChangeVolume, mIn.take() == '+' ? 1 : -1, 0.0, at};
        const long value = mIn.number();
        if (value < 0 || value > 15)
            mIn.failAt(at, "a volume is 'v' and 0 to 15, '+' or '-'");
        return {Step::SetVolume, int(value), 0.0, at};
    }

    // A leading '#' or '&' rules out both the rest and a second accidental after the letter, so
    // "#r" fails as an unknown note.
    Step noteOrRest()
    {
        static constexpr std::array<int, 7> semitones = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
        const std::size_t at = mIn.position();
        int accidental = 0;
        if (mIn.peek() == '#' || mIn.peek() == '&')
            accidental = mIn.take() == '#' ? 1 : -1;
        const std::size_t letterAt = mIn.position();
        const char letter = mIn.take();
        const bool rest = letter == 'r' && accidental == 0;
        if (!rest && (letter < 'a' || letter > 'g')) {
            if (std::isalpha(static_cast<unsigned char>(letter)))
                mIn.failAt(letterAt, "unknown note " + quotedChar(letter));
            mIn.failAt(letterAt, letter == '\0' ? "a note is missing" : "unexpected " + quotedChar(letter));
        }
        // Some writers put the sharp or flat after the letter.
        if (!rest && accidental == 0 && (mIn.peek() == '#' || mIn.peek() == '&'))
            accidental = mIn.take() == '#' ? 1 : -1;

        const std::size_t durationAt = mIn.position();
        const char digit = mIn.take();
        if (digit < '0' || digit > '5')
            mIn.failAt(durationAt, std::isdigit(static_cast<unsigned char>(digit))
                                       ? std::string("unknown duration ") + digit + " (0 to 5)"
                                       : std::string("expected a duration 0 to 5 after the note"));
        // Digit d gives 4 / 2^d quarters: 0 is 4, 2 is 1, and 5 is 0.125. The specifier scales
        // that, so "e3." is 0.5 × 1.5 = 0.75 quarters.
        double quarters = 4.0 / double(1 << (digit - '0'));
        if (mIn.peek() == '.' || mIn.peek() == ':' || mIn.peek() == ';') {
            const char specifier = mIn.take();
            quarters *= specifier == '.' ? 1.5 : specifier == ':' ? 1.75 : 2.0 / 3.0;
        }
        if (rest)
            return {Step::Rest, 0, quarters, at};
        // *0 holds the A of 55 Hz (MIDI key 33).
        const int key = 24 + 12 * mOctave + semitones[std::size_t(letter - 'a')] + accidental;
        if (key < 0 || key > 127)
            mIn.failAt(at, "the note is above the highest MIDI key");
        return {Step::Note, key, quarters, at};
    }

    RingtoneCursor &mIn;
    int mOctave = 4;
};

struct Header {
    long bpm = 120;
    int volume = DefaultVolume;
    double soundingFraction = 0.9;
};

// key comes uppercased. Keys other than BEAT, STYLE and VOLUME are accepted and ignored.
void readHeaderValue(const std::string &key, std::string_view value, int line, int column, const std::string &name,
                     Header &header)
{
    // The value's own leading blanks move the column of what is wrong.
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) {
        value.remove_prefix(1);
        // In "BEAT: 9x" the value begins at column 6, and its blank moves the reported column to
        // 7, where the 9 is.
        ++column;
    }
    value = trimmed(value);
    const std::string v = upper(value);
    // Accepts one to six digits only, so std::stol cannot overflow. It returns -1 for anything
    // malformed or above limit, and each caller turns that into an error.
    auto number = [&](std::string_view digits, long limit) {
        if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return -1L;
        const long n = std::stol(std::string(digits));
        return n > limit ? -1L : n;
    };
    if (key == "BEAT") {
        const long bpm = number(v, MaxTempo);
        if (bpm < 1)
            failLine(name, line, column, "BEAT is a tempo from 1 to 1200, not '" + std::string(value) + "'");
        header.bpm = bpm;
    } else if (key == "STYLE") {
        if (v == "S0")
            header.soundingFraction = 0.9;
        else if (v == "S1")
            header.soundingFraction = 1.0;
        else if (v == "S2")
            header.soundingFraction = 0.5;
        else
            failLine(name, line, column, "unknown style '" + std::string(value) + "' (S0, S1 or S2)");
    } else if (key == "VOLUME") {
        // The 'V' is optional, and "V+" or "V-" moves the level set so far: after the default 10,
        // VOLUME:V+ gives 11.
        const std::string_view level = !v.empty() && v[0] == 'V' ? std::string_view(v).substr(1) : std::string_view(v);
        if (level == "+" || level == "-") {
            header.volume = std::clamp(header.volume + (level == "+" ? 1 : -1), 0, 15);
        } else {
            const long n = number(level, 15);
            if (n < 0)
                failLine(name, line, column, "VOLUME is V0 to V15, V+ or V-, not '" + std::string(value) + "'");
            header.volume = int(n);
        }
    }
}

} // namespace

// Lines after END are never looked at, and a UTF-8 byte order mark before BEGIN is dropped.
RingtoneMelody parseIMelody(std::string_view text, const std::string &name)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const std::vector<Line> lines = splitLines(text);
    std::size_t i = 0;
    while (i < lines.size() && trimmed(lines[i].text).empty())
        ++i;
    if (i == lines.size() || upper(trimmed(lines[i].text)) != "BEGIN:IMELODY")
        failLine(name, i < lines.size() ? lines[i].number : 1, 1, "expected BEGIN:IMELODY");

    Header header;
    std::vector<RingtoneChar> melodyChars;
    bool haveMelody = false;
    std::string lastKey;
    // The position just past the last melody character; the cursor is given this along with the
    // characters.
    int endLine = lines[i].number, endColumn = 1;
    for (++i; i < lines.size(); ++i) {
        const Line &line = lines[i];
        if (trimmed(line.text).empty())
            continue;
        const std::size_t colon = line.text.find(':');
        const bool folded = std::isspace(static_cast<unsigned char>(line.text.front()));
        // A folded line, or one without a key after MELODY, carries on the melody.
        if (folded || (colon == std::string_view::npos && lastKey == "MELODY")) {
            // A folded line after any other key is skipped, so header values cannot be continued.
            if (lastKey == "MELODY") {
                appendRingtoneChars(melodyChars, line.text, line.number, 1);
                endLine = line.number;
                endColumn = int(line.text.size()) + 1;
            }
            continue;
        }
        if (colon == std::string_view::npos)
            failLine(name, line.number, 1, "expected a 'KEY:value' line");
        const std::string key = upper(trimmed(line.text.substr(0, colon)));
        if (key == "END")
            break;
        const std::string_view value = line.text.substr(colon + 1);
        const int valueColumn = int(colon) + 2;
        if (key == "MELODY") {
            if (haveMelody)
                failLine(name, line.number, 1, "a second MELODY line");
            haveMelody = true;
            appendRingtoneChars(melodyChars, value, line.number, valueColumn);
            endLine = line.number;
            endColumn = int(line.text.size()) + 1;
        } else {
            readHeaderValue(key, value, line.number, valueColumn, name, header);
        }
        lastKey = key;
    }
    if (!haveMelody)
        throw AudioError(name + ": no MELODY line");

    RingtoneCursor in(melodyChars, name, endLine, endColumn);
    MelodyParser parser(in);
    const std::vector<Step> steps = parser.block(0);

    // At BEAT 120 a quarter lasts 500 ms, so "c2" takes 500 ms and "c3." takes 375 ms.
    const double quarterMs = 60000.0 / double(header.bpm);
    RingtoneMelody melody;
    melody.soundingFraction = header.soundingFraction;
    int volume = header.volume;
    double ms = 0.0;
    for (const Step &step : steps) {
        if (step.kind == Step::SetVolume) {
            volume = step.value;
        } else if (step.kind == Step::ChangeVolume) {
            volume = std::clamp(volume + step.value, 0, 15);
        } else {
            const double length = step.quarters * quarterMs;
            // A note at volume 0 is dropped but still takes its time, like a rest.
            if (step.kind == Step::Note && volume > 0)
                melody.notes.push_back({step.value, ms, length, volumeVelocity(volume)});
            ms += length;
            // Reported at the note or rest that crosses the limit.
            if (ms > MaxSynthesizedMs)
                in.failAt(step.at, "the melody lasts longer than 30 minutes");
        }
    }
    setRingtoneTiming(melody, double(header.bpm), ms, 0, name);
    return melody;
}

RingtoneMelody readIMelodyFile(const std::string &path)
{
    return parseIMelody(readSynthesizedFile(path), synthFileLabel(path));
}

} // namespace audio
