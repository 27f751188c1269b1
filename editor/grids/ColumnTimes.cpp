/*
 * Maps pixel x to time in ms, and back, across a row of grid columns. A ColumnTimes pairs edges
 * (the x of each column boundary) with starts (the ms at each boundary), each holding columns + 1
 * values. uniformColumns makes every column equally wide, and timedColumns places edges by time at
 * a pixel rate with a minimum width. timeAt and xAt interpolate linearly inside one column, and
 * edgeDragDuration turns a dragged right edge into a duration that snaps to a nearby mark.
 */
#include "editor/grids/ColumnTimes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace editor {

namespace {

// Frame starts for `columns` columns: columns past the timeline's frames take no time.
std::vector<std::int32_t> startsFor(const model::Timeline &timeline, int columns)
{
    // Boundaries past the timeline's last frame keep length(), so those columns span zero time.
    std::vector<std::int32_t> starts(std::size_t(columns) + 1, timeline.length());
    for (int k = 0; k <= columns && k <= timeline.frames(); ++k)
        starts[std::size_t(k)] = timeline.starts[std::size_t(k)];
    return starts;
}

} // namespace

int ColumnTimes::columnAt(int x) const
{
    if (x < 0 || x >= width())
        return -1;
    // upper_bound finds the first edge past x, and the column before it holds x: with edges 0, 40,
    // 80, x = 40 lands at index 2, giving column 1.
    return int(std::upper_bound(edges.begin(), edges.end(), x) - edges.begin()) - 1;
}

double ColumnTimes::timeAt(double x) const
{
    if (x <= 0)
        return starts.front();
    if (x >= width())
        return starts.back();
    // x lies strictly inside, so column k holds floor(x), and its right edge is past its left.
    const int k = columnAt(int(std::floor(x)));
    const double left = edges[std::size_t(k)], right = edges[std::size_t(k) + 1];
    const double from = starts[std::size_t(k)], to = starts[std::size_t(k) + 1];
    return from + (x - left) / (right - left) * (to - from);
}

std::optional<double> ColumnTimes::xAt(double t) const
{
    if (t < starts.front() || t > starts.back() || columns() <= 0)
        return std::nullopt;
    // Handled apart, since upper_bound would step past the last start; trailing zero-time columns
    // also put the end at the full width.
    if (t == starts.back())
        return double(width());
    // The last column starting at or before t: a 0 ms frame before it holds no time.
    const std::size_t k = std::size_t(std::upper_bound(starts.begin(), starts.end(), t) - starts.begin()) - 1;
    const double from = starts[k], to = starts[k + 1];
    // t is below the last start here, so starts[k + 1] > t >= from and the division never meets
    // zero.
    return edges[k] + (t - from) / (to - from) * (edges[k + 1] - edges[k]);
}

ColumnTimes uniformColumns(const model::Timeline &timeline, int columns, int width)
{
    ColumnTimes times;
    times.starts = startsFor(timeline, columns);
    times.edges.resize(std::size_t(columns) + 1);
    for (int k = 0; k <= columns; ++k)
        times.edges[std::size_t(k)] = k * width;
    return times;
}

ColumnTimes timedColumns(const model::Timeline &timeline, int columns, double pixelsPerSecond, int minimum, int spare)
{
    ColumnTimes times;
    times.starts = startsFor(timeline, columns);
    times.edges.assign(std::size_t(columns) + 1, 0);
    for (int k = 1; k <= columns; ++k) {
        const int previous = times.edges[std::size_t(k) - 1];
        if (k > timeline.frames()) {
            // Columns past the frames get a fixed spare width, not a timed one.
            times.edges[std::size_t(k)] = previous + spare;
            continue;
        }
        // ms times pixels per second over 1000: a start at 1500 ms and 100 px/s gives 150. An edge
        // is pushed right only when it would leave its column narrower than minimum.
        const int timed = int(std::lround(times.starts[std::size_t(k)] * pixelsPerSecond / 1000));
        times.edges[std::size_t(k)] = std::max(previous + minimum, timed);
    }
    return times;
}

std::uint16_t edgeDragDuration(const ColumnTimes &times, int column, int x, double pixelsPerSecond,
                               const std::vector<std::int32_t> &marks, int snapPixels)
{
    // No column, or no pixel rate, gives a zero duration.
    if (column < 0 || column >= times.columns() || pixelsPerSecond <= 0)
        return 0;
    const int left = times.edges[std::size_t(column)];
    const std::int32_t start = times.starts[std::size_t(column)];
    // Converts the pixels past the left edge back to ms: left 100, start 1000, x 250 at 100 px/s
    // gives 2500, a duration of 1500.
    double end = start + (x - left) * 1000.0 / pixelsPerSecond;
    // The mark nearest the pointer, as the frame would draw it once it ends there.
    double nearest = std::numeric_limits<double>::max();
    for (const std::int32_t mark : marks) {
        // Only marks after the frame's start and within snapPixels count, and the nearest wins;
        // each is placed at the plain rate from this column's left edge, ignoring minimum widths.
        const double distance = std::abs(left + (mark - start) * pixelsPerSecond / 1000 - x);
        if (mark > start && distance <= snapPixels && distance < nearest) {
            nearest = distance;
            end = mark;
        }
    }
    // A drag left of the start gives 0; past about 65.5 s it stops at 65535, the most a uint16_t
    // holds.
    return std::uint16_t(std::clamp<long>(std::lround(end - start), 0, 65535));
}

} // namespace editor
