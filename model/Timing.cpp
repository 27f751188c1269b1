/*
 * Computes a normal glowshow's frame starts from its durations, and builds splice edits that
 * retime frames to lists of mark times. Each builder checks the glowshow and range, then works on
 * a Timeline of cumulative starts and on sorted, de-duplicated marks. It assembles replacement
 * Columns whose durations give the new boundaries and passes them to splice. splice refuses
 * results over MaxCount frames or results identical to what is there. Stretches too long for one
 * 16-bit duration are spread over several copies of the frame.
 */
#include "Timing.h"

#include <algorithm>
#include <limits>

namespace model {

namespace {

// The largest value a 16-bit Duration holds.
constexpr std::int64_t LongestFrame = 65535;

const TGlowshow *normal(const TDocument &doc, int glowshow)
{
    const TGlowshow *g = doc.glowshow(glowshow);
    // Null both for a missing glowshow and for any kind but KindNormal; the builders report both
    // as NotNormal.
    return g && g->Kind == KindNormal ? g : nullptr;
}

std::vector<std::int32_t> sortedOnce(std::vector<std::int32_t> marks)
{
    std::sort(marks.begin(), marks.end());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    return marks;
}

// The frame of `column` lasting `ms`: itself, continued by copies while one duration cannot
// hold the time.
void appendLasting(std::vector<Column> &columns, const Column &column, std::int64_t ms)
{
    // Ceiling division: 140000 ms needs (140000 + 65534) / 65535 = 3 copies. At least one copy is
    // made, so a 0 ms stretch still gives one frame.
    const auto parts = std::max<std::int64_t>(1, (ms + LongestFrame - 1) / LongestFrame);
    if (std::int64_t(columns.size()) + parts > MaxCount) {
        // More than a glowshow holds: enough to be refused, without building the rest.
        columns.resize(std::size_t(MaxCount) + 1);
        return;
    }
    for (const std::uint16_t part : spreadDuration(long(ms), int(parts))) {
        columns.push_back(column);
        columns.back().frame.Duration = part;
    }
}

std::vector<Column> columnsOf(const TGlowshow &g, int first, int count)
{
    std::vector<Column> columns;
    for (int k = 0; k < count; ++k)
        columns.push_back(columnOf(g, first + k));
    return columns;
}

// The splice, unless it would put back what is there.
TimingEdit splice(const TGlowshow &g, int glowshow, int at, int removeCount, std::vector<Column> insert,
                  EditPlace place)
{
    // Counted over the whole glowshow: the frames left after the removal plus those inserted.
    if (columnCount(g) - removeCount + int(insert.size()) > MaxCount)
        return {std::nullopt, TimingProblem::TooManyFrames};
    // Only a replacement of the same length with equal columns counts as no change.
    if (int(insert.size()) == removeCount && insert == columnsOf(g, at, removeCount))
        return {std::nullopt, TimingProblem::Unchanged};
    return {SpliceColumns{glowshow, at, removeCount, std::move(insert), place}, TimingProblem::None};
}

bool validRange(const TGlowshow &g, int first, int last)
{
    return first >= 0 && first <= last && last < columnCount(g);
}

} // namespace

Timeline timelineOf(const TGlowshow &g)
{
    Timeline timeline;
    // Other kinds get the default starts {0}: no frames and length 0.
    if (g.Kind != KindNormal)
        return timeline;
    std::int32_t at = 0;
    for (std::size_t k = 0; k < g.FrameCount; ++k) {
        // One start per FrameCount frame; a frame past Frames' size adds 0 ms.
        at += k < g.Frames.size() ? g.Frames[k].Duration : 0;
        timeline.starts.push_back(at);
    }
    return timeline;
}

bool loops(const TGlowshow &g)
{
    return g.Kind == KindNormal && g.Repeating == 1;
}

int frameAt(const Timeline &timeline, std::int64_t t, bool loop)
{
    const std::int64_t length = timeline.length();
    // A zero length is turned away here, before the modulo below could divide by it.
    if (t < 0 || length <= 0 || (t >= length && !loop))
        return -1;
    t %= length;
    // The last frame starting at or before t: of frames starting together, the ones of 0 ms
    // come first and are passed over.
    const auto after = std::upper_bound(timeline.starts.begin(), timeline.starts.end(), t);
    // With starts {0, 100, 100, 250}, t = 100 finds index 3 and returns frame 2. When looping, t =
    // 300 becomes 50 and gives frame 0.
    return int(after - timeline.starts.begin()) - 1;
}

int frameAt(const TGlowshow &g, std::int64_t t)
{
    return frameAt(timelineOf(g), t, loops(g));
}

std::vector<std::int32_t> glowshowTimes(const std::vector<std::int32_t> &songTimes, std::int32_t offsetMs)
{
    std::vector<std::int32_t> times;
    times.reserve(songTimes.size());
    for (const std::int32_t t : songTimes) {
        // Done in 64 bits so subtracting a negative offset cannot overflow. With offset 200, song
        // times {150, 500} give {300}.
        const std::int64_t at = std::int64_t(t) - offsetMs;
        if (at >= 0 && at <= std::numeric_limits<std::int32_t>::max())
            times.push_back(std::int32_t(at));
    }
    return sortedOnce(std::move(times));
}

std::string timingProblemText(TimingProblem problem)
{
    switch (problem) {
    case TimingProblem::None:
        return {};
    case TimingProblem::NotNormal:
        return "frames can be timed only in a normal glowshow";
    case TimingProblem::BadRange:
        return "the frames named are not in the glowshow";
    case TimingProblem::NoMark:
        return "there is no mark to time the frames to";
    case TimingProblem::TooManyFrames:
        return "a glowshow holds at most 255 frames";
    case TimingProblem::Unchanged:
        return "the frames are timed so already";
    }
    // Reached only for a value outside the enumerators.
    return {};
}

TimingEdit framesOnMarks(const TDocument &doc, int glowshow, int first, int last,
                         const std::vector<std::int32_t> &marks, int every, int newFrames)
{
    const TGlowshow *g = normal(doc, glowshow);
    if (!g)
        return {std::nullopt, TimingProblem::NotNormal};
    if (!validRange(*g, first, last) || every < 1 || newFrames < 0)
        return {std::nullopt, TimingProblem::BadRange};
    const Timeline timeline = timelineOf(*g);
    const std::vector<std::int32_t> sorted = sortedOnce(marks);
    const auto from = std::size_t(
        std::lower_bound(sorted.begin(), sorted.end(), timeline.starts[std::size_t(first)]) - sorted.begin());
    if (from == sorted.size())
        return {std::nullopt, TimingProblem::NoMark};

    // The number of marks reachable in steps of every. With 5 marks, from = 1 and every = 2, this
    // is (5 - 1 - 1) / 2 + 1 = 2: the marks at indices 1 and 3.
    const std::int64_t usable = std::int64_t(sorted.size() - 1 - from) / every + 1;
    const auto hasMark = [&](std::int64_t i) { return i < usable; };
    const auto markOf = [&](std::int64_t i) { return std::int64_t(sorted[from + std::size_t(i * every)]); };
    const int rangeCount = last - first + 1;
    // When first > 0, the splice starts one frame early so that the frame before can be stretched
    // to markOf(0).
    const int at = first > 0 ? first - 1 : first;
    const int removeCount = rangeCount + (first > 0 ? 1 : 0);

    // Fewer new frames when all of them would not fit; each one less may also end the last
    // timed frame on a mark instead of a step's length, so the whole is built again.
    const int mostNew = int(std::min<std::int64_t>(newFrames, std::max<std::int64_t>(usable - rangeCount, 0)));
    for (int added = mostNew; added >= 0; --added) {
        const std::int64_t timed = std::min<std::int64_t>(rangeCount + added, usable);
        const auto lasting = [&](std::int64_t i, const Column &column) -> std::int64_t {
            if (hasMark(i + 1))
                return markOf(i + 1) - markOf(i);
            // With marks m0, m1, m2 and three timed frames, the frames last m1 - m0, m2 - m1, and
            // again m2 - m1 for the frame on the last mark.
            return i > 0 ? markOf(i) - markOf(i - 1) : column.frame.Duration;
        };
        std::vector<Column> insert;
        if (first > 0)
            appendLasting(insert, columnOf(*g, first - 1), markOf(0) - timeline.starts[std::size_t(first - 1)]);
        else if (markOf(0) > 0)
            appendLasting(insert, Column{}, markOf(0));
        for (int i = 0; i < rangeCount + added; ++i) {
            // i % rangeCount makes added frames repeat the range's frames in order.
            const Column column = columnOf(*g, first + i % rangeCount);
            appendLasting(insert, column, i < timed ? lasting(i, column) : column.frame.Duration);
        }
        TimingEdit result = splice(*g, glowshow, at, removeCount, std::move(insert), {glowshow, first, 0});
        // Only TooManyFrames is retried, with one new frame fewer.
        if (result.problem != TimingProblem::TooManyFrames || added == 0)
            return result;
    }
    return {std::nullopt, TimingProblem::TooManyFrames};
}

TimingEdit splitFrameAtMarks(const TDocument &doc, int glowshow, int frame, const std::vector<std::int32_t> &marks)
{
    const TGlowshow *g = normal(doc, glowshow);
    if (!g)
        return {std::nullopt, TimingProblem::NotNormal};
    if (!validRange(*g, frame, frame))
        return {std::nullopt, TimingProblem::BadRange};
    const Timeline timeline = timelineOf(*g);
    const std::int32_t start = timeline.starts[std::size_t(frame)], end = timeline.starts[std::size_t(frame) + 1];
    std::vector<std::int32_t> cuts{start};
    // Marks on the frame's start or end are left out, so no piece has 0 ms. A frame spanning
    // 1000..1600 with marks {900, 1200, 1400, 1600} becomes three 200 ms copies.
    for (const std::int32_t m : sortedOnce(marks))
        if (m > start && m < end)
            cuts.push_back(m);
    // Also reached for a 0 ms frame, which has nothing strictly inside it.
    if (cuts.size() == 1)
        return {std::nullopt, TimingProblem::NoMark};
    cuts.push_back(end);
    const Column column = columnOf(*g, frame);
    std::vector<Column> parts;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k)
        appendLasting(parts, column, cuts[k + 1] - cuts[k]);
    return splice(*g, glowshow, frame, 1, std::move(parts), {glowshow, frame, 0});
}

TimingEdit snapToMarks(const TDocument &doc, int glowshow, int first, int last, const std::vector<std::int32_t> &marks,
                       std::int32_t toleranceMs)
{
    const TGlowshow *g = normal(doc, glowshow);
    if (!g)
        return {std::nullopt, TimingProblem::NotNormal};
    if (!validRange(*g, first, last) || toleranceMs < 0)
        return {std::nullopt, TimingProblem::BadRange};
    const Timeline timeline = timelineOf(*g);
    const std::vector<std::int32_t> sorted = sortedOnce(marks);
    const int n = last - first + 1;
    // was holds the n + 1 boundaries from frame first's start to frame last's end.
    std::vector<std::int64_t> was(std::size_t(n) + 1), now;
    for (int i = 0; i <= n; ++i)
        was[std::size_t(i)] = timeline.starts[std::size_t(first + i)];
    now = was;
    const std::int64_t before = first > 0 ? timeline.starts[std::size_t(first - 1)] : 0;
    constexpr std::int64_t none = std::numeric_limits<std::int64_t>::max();

    // With first == 0, boundary 0 is never visited, so frame 0 keeps starting at 0.
    for (int i = first == 0 ? 1 : 0; i <= n; ++i) {
        const auto b = std::size_t(i);
        // The boundaries of 0 ms frames move together, and the frames stay 0 ms.
        if (i > 0 && was[b] == was[b - 1]) {
            now[b] = now[b - 1];
            continue;
        }
        // A 0 ms frame before the range keeps the range's start in place.
        if (i == 0 && was[b] == before)
            continue;
        // low is the already-moved previous boundary, which keeps the order. high is the next
        // later original boundary, or none for the range's end.
        const std::int64_t low = i == 0 ? before : now[b - 1];
        std::int64_t high = none;
        for (std::size_t k = b + 1; k < was.size() && high == none; ++k)
            if (was[k] > was[b])
                high = was[k];
        std::int64_t best = was[b];
        std::int64_t bestDistance = none;
        for (auto m = std::lower_bound(sorted.begin(), sorted.end(), was[b] - toleranceMs);
             m != sorted.end() && *m <= was[b] + toleranceMs; ++m) {
            const std::int64_t distance = *m > was[b] ? *m - was[b] : was[b] - *m;
            // A mark fits only if both neighbouring frames keep more than 0 ms and at most
            // LongestFrame. Candidates come in ascending order and only a strictly smaller
            // distance wins, so a tie goes to the earlier mark.
            const bool fits = *m > low && *m - low <= LongestFrame && (high == none || (*m < high && high - *m <= LongestFrame));
            if (fits && distance < bestDistance)
                best = *m, bestDistance = distance;
        }
        // Example: boundaries {1000, 1500, 2000}, frame before starting at 500, marks {980, 1490,
        // 1530}, tolerance 50. The boundaries move to 980 and 1490, while 2000 finds no mark and
        // stays. The durations become 480, 510 and 510.
        now[b] = best;
    }

    std::vector<Column> columns;
    if (first > 0) {
        columns.push_back(columnOf(*g, first - 1));
        columns.back().frame.Duration = std::uint16_t(now[0] - before);
    }
    for (int i = 0; i < n; ++i) {
        columns.push_back(columnOf(*g, first + i));
        columns.back().frame.Duration = std::uint16_t(now[std::size_t(i) + 1] - now[std::size_t(i)]);
    }
    const int at = first > 0 ? first - 1 : first;
    const int count = int(columns.size());
    // The splice removes as many columns as it inserts, so the frame count is kept.
    return splice(*g, glowshow, at, count, std::move(columns), {glowshow, first, 0});
}

} // namespace model
