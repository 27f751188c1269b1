#pragma once

#include "model/Timing.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace editor {

// Pixels a second of the time scale at 100 % zoom: a frame of 180 ms is as wide as a column of
// today's grid.
inline constexpr double TimeScalePixelsPerSecond = 200;
// The narrowest column of the time scale: a 0 ms frame can still be clicked.
inline constexpr int TimeScaleMinimumWidth = 6;

// Where the grids' columns lie and what glowshow time each pixel stands for. Column k covers the
// content pixels edges[k]..edges[k+1] (before scrolling) and the glowshow time
// starts[k]..starts[k+1] in ms; a column without a frame covers no time.
struct ColumnTimes {
    std::vector<int> edges{0};
    std::vector<std::int32_t> starts{0};

    int columns() const { return int(edges.size()) - 1; }
    int width() const { return edges.back(); }
    // The column under content pixel x, or -1 beside the columns.
    int columnAt(int x) const;
    // The glowshow time at content pixel x, held to the columns' times.
    double timeAt(double x) const;
    // The content pixel where glowshow time t falls; nullopt outside the frames' time.
    std::optional<double> xAt(double t) const;
    bool operator==(const ColumnTimes &) const = default;
};

// Today's grid: every column `width` wide, whatever its frame lasts.
ColumnTimes uniformColumns(const model::Timeline &timeline, int columns, int width);
// The time scale: each frame's column as wide as it lasts at `pixelsPerSecond`, never narrower
// than `minimum`; a column without a frame is `spare` wide. Edges come from the frames' starts,
// so rounding never builds up, and a column pushed on by narrow ones before it is caught up
// again as soon as the time allows.
ColumnTimes timedColumns(const model::Timeline &timeline, int columns, double pixelsPerSecond, int minimum, int spare);

// The duration of frame `column` when its right edge is dragged to content pixel x in the time
// scale: to the nearest of `marks` (glowshow ms) within `snapPixels` of x, else as far as x
// reaches; 0..65535.
std::uint16_t edgeDragDuration(const ColumnTimes &times, int column, int x, double pixelsPerSecond,
                               const std::vector<std::int32_t> &marks, int snapPixels);

} // namespace editor
