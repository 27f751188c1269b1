/*
 * Converts between Audacity label text and mark tracks, holding times as whole milliseconds.
 * labelTimeMs parses one time digit by digit, and readAudacityLabels applies it to both times of
 * each line, throwing LabelsError at the first bad one. labelSeconds and writeAudacityLabels go
 * the other way.
 */
#include "AudacityLabels.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace model {

namespace {

std::string_view trimmed(std::string_view s)
{
    // Only spaces, tabs and carriage returns are trimmed, and only for the time fields.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

std::string quoted(std::string_view s)
{
    // At most 40 characters are shown, then "..." inside the quotes, so a long bad field does not
    // swamp the message.
    constexpr std::size_t shown = 40;
    std::string q = "\"" + std::string(s.substr(0, shown));
    return q + (s.size() > shown ? "...\"" : "\"");
}

} // namespace

std::optional<std::int32_t> labelTimeMs(std::string_view seconds)
{
    // Only the first mark splits the text. A second mark lands in the fraction and fails the digit
    // test, so "1.2.3" is refused. "" and "." are refused, ".5" gives 500 and "5." gives 5000.
    // Signs and exponents are not digits, so "-1" and "1e3" are refused too.
    const std::size_t mark = seconds.find_first_of(".,");
    const std::string_view whole = seconds.substr(0, mark);
    const std::string_view fraction = mark == std::string_view::npos ? std::string_view{} : seconds.substr(mark + 1);
    if ((whole.empty() && fraction.empty()) || !std::all_of(whole.begin(), whole.end(), digit) ||
        !std::all_of(fraction.begin(), fraction.end(), digit))
        return std::nullopt;
    std::int64_t ms = 0;
    for (const char c : whole) {
        ms = ms * 10 + (c - '0');
        // Checking after each digit keeps a long run of digits from overflowing the 64-bit sum.
        if (ms > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
    }
    ms *= 1000;
    // The first three fraction digits are milliseconds and the fourth rounds half up; later digits
    // are ignored. "1.2345" gives 1235 and "1.23449" gives 1234.
    for (std::size_t i = 0; i < 3; ++i)
        ms += (i < fraction.size() ? fraction[i] - '0' : 0) * (i == 0 ? 100 : i == 1 ? 10 : 1);
    if (fraction.size() > 3 && fraction[3] >= '5')
        ++ms;
    // A whole part of 2147484 gives 2147484000, which is past the int32 maximum, so it is refused
    // here.
    if (ms > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(ms);
}

std::string labelSeconds(std::int32_t ms)
{
    // Widening first means negating -2147483648 does not overflow.
    const std::int64_t value = ms;
    const std::int64_t magnitude = value < 0 ? -value : value;
    std::string thousandths = std::to_string(magnitude % 1000);
    // The remainder is padded to three digits, so 5 gives "0.005000" and -1500 gives "-1.500000".
    thousandths.insert(0, 3 - thousandths.size(), '0');
    return (value < 0 ? "-" : "") + std::to_string(magnitude / 1000) + "." + thousandths + "000";
}

MarkTrack readAudacityLabels(std::string_view text, const std::string &fileName, std::string name)
{
    // Skips a UTF-8 byte order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<std::int32_t> times;
    std::vector<std::string> labels;
    // Every line is counted, including the skipped ones, so an error names the file's own line.
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is taken whole.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A non-empty trim guarantees that front() exists. The backslash is tested on the line
        // before trimming.
        if (trimmed(line).empty() || line.front() == '\\')
            continue;
        const auto fail = [&](const std::string &why) {
            throw LabelsError(fileName + ": line " + std::to_string(lineNumber) + ": " + why);
        };
        const std::size_t tab1 = line.find('\t');
        if (tab1 == std::string_view::npos)
            fail("no tab after the start time: a label is start<TAB>end<TAB>text");
        const std::size_t tab2 = line.find('\t', tab1 + 1);
        const std::string_view startText = trimmed(line.substr(0, tab1));
        // Without a second tab, the end time is the rest of the line and the label text is empty.
        const std::string_view endText = trimmed(line.substr(tab1 + 1, tab2 == std::string_view::npos ? std::string_view::npos : tab2 - tab1 - 1));
        const std::optional<std::int32_t> start = labelTimeMs(startText);
        const std::optional<std::int32_t> stop = labelTimeMs(endText);
        if (!start)
            fail("the start time " + quoted(startText) + " is not a time in seconds");
        if (!stop)
            fail("the end time " + quoted(endText) + " is not a time in seconds");
        if (*stop < *start)
            fail("the label ends before it starts");
        times.push_back(*start);
        // The label text is kept untrimmed.
        labels.emplace_back(tab2 == std::string_view::npos ? std::string_view{} : line.substr(tab2 + 1));
    }
    std::vector<std::size_t> order(times.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // A stable sort keeps file order for labels with equal start times.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return times[a] < times[b]; });
    MarkTrack track;
    track.Name = std::move(name);
    for (const std::size_t i : order) {
        track.TimesMs.push_back(times[i]);
        track.Labels.push_back(std::move(labels[i]));
    }
    return track;
}

std::string writeAudacityLabels(const MarkTrack &track)
{
    std::string out;
    for (std::size_t i = 0; i < track.TimesMs.size(); ++i) {
        const std::string at = labelSeconds(track.TimesMs[i]);
        std::string label = i < track.Labels.size() ? track.Labels[i] : std::string();
        // Replacing these keeps each label on one line with exactly two tabs before its text.
        std::replace_if(label.begin(), label.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
        out += at + '\t' + at + '\t' + label + '\n';
    }
    return out;
}

} // namespace model
