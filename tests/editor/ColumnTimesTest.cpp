/*
 * Tests how editor columns map between frame times and pixels. uniformColumns gives every column
 * one width, while timedColumns sizes columns by a pixels-per-second scale with a least width. The
 * resulting ColumnTimes answers column, time and pixel lookups. edgeDragDuration turns a dragged
 * right edge into a frame duration, with optional snapping to time marks, and GridGeometry places
 * cells on the same edges.
 */
#include "editor/grids/ColumnTimes.h"
#include "editor/grids/GridGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace editor_test {
namespace {

using editor::ColumnTimes;

// Frames of 100, 0, 500 and 250 ms: starts 0, 100, 100, 600, end 850.
model::Timeline timeline()
{
    return {{0, 100, 100, 600, 850}};
}

TEST(ColumnTimesTest, ColumnsLieWhereTheirScaleAndDurationsPutThem)
{
    const struct {
        const char *name;
        ColumnTimes times;
        std::vector<int> edges;
    } cases[] = {
        {"today: every column alike", editor::uniformColumns(timeline(), 4, 36), {0, 36, 72, 108, 144}},
        {"an empty column more", editor::uniformColumns(timeline(), 5, 36), {0, 36, 72, 108, 144, 180}},
        // 200 px a second: 100 ms is 20 px, the 0 ms frame takes the least width and the next
        // edge catches up with the time at 600 ms = 120 px.
        {"time scale", editor::timedColumns(timeline(), 4, 200, 6, 36), {0, 20, 26, 120, 170}},
        {"time scale zoomed out", editor::timedColumns(timeline(), 4, 20, 6, 36), {0, 6, 12, 18, 24}},
        {"time scale, a column without a frame",
         editor::timedColumns(timeline(), 5, 200, 6, 36),
         {0, 20, 26, 120, 170, 206}},
        {"no frames", editor::timedColumns(model::Timeline{}, 1, 200, 6, 36), {0, 36}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.times.edges, c.edges);
        // starts holds one entry per edge, so its size must match the edges.
        EXPECT_EQ(c.times.starts.size(), c.edges.size());
    }
}

TEST(ColumnTimesTest, PixelsAndTimesMapBothWaysInBothScales)
{
    const ColumnTimes uniform = editor::uniformColumns(timeline(), 4, 36);
    const ColumnTimes timed = editor::timedColumns(timeline(), 4, 200, 6, 36);
    // Uniform columns spread a frame's time evenly over 36 px: x 81 is 9 px into frame 2, a
    // quarter of its 500 ms after 100, giving 225. In the timed scale frame 2 runs from 26 to 120
    // px, so 47 px in is half of 500 ms, giving 350. Positions outside the columns give column -1
    // and a time held at 0 or 850.
    const struct {
        const char *name;
        const ColumnTimes &times;
        double x;
        int column;
        double time;
    } cases[] = {
        {"uniform: start", uniform, 0, 0, 0},
        {"uniform: half way through frame 0", uniform, 18, 0, 50},
        {"uniform: the 0 ms frame holds its time", uniform, 50, 1, 100},
        {"uniform: a quarter into frame 2", uniform, 81, 2, 225},
        {"uniform: the end", uniform, 144, -1, 850},
        {"uniform: before the start", uniform, -5, -1, 0},
        {"timed: half way through frame 0", timed, 10, 0, 50},
        {"timed: the 0 ms frame", timed, 23, 1, 100},
        {"timed: frame 2 squeezed by the 0 ms frame", timed, 26 + 47, 2, 350},
        {"timed: frame 3", timed, 145, 3, 725},
        {"timed: past the end", timed, 400, -1, 850},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.times.columnAt(int(std::floor(c.x))), c.column);
        EXPECT_DOUBLE_EQ(c.times.timeAt(c.x), c.time);
        // Back from the time to the pixel, where the time is shown at one pixel only.
        if (c.column >= 0 && c.column != 1) {
            EXPECT_NEAR(c.times.xAt(c.time).value_or(-1), c.x, 1e-9);
        }
    }
    EXPECT_EQ(timed.xAt(100).value_or(-1), 26.0) << "a time at a 0 ms frame shows where the frame after it starts";
    EXPECT_EQ(timed.xAt(850).value_or(-1), 170.0);
    EXPECT_FALSE(timed.xAt(851).has_value());
    EXPECT_FALSE(uniform.xAt(-1).has_value());
}

// At 200 px a second a pixel is 5 ms, counted from the column's left edge: 30 px is 150 ms, and
// the mark at 140 ms lies at 28 px, within the 8 px snap. At 56 px (280 ms) the marks at 140 and
// 300 are 28 and 4 px away, so 300 wins. A result past 65535 ms is held at 65535.
TEST(ColumnTimesTest, ADraggedEdgeGivesTheDurationAndSnapsToANearMark)
{
    const ColumnTimes timed = editor::timedColumns(timeline(), 4, 200, 6, 36);
    const std::vector<std::int32_t> marks{140, 300, 600, 790};
    const struct {
        const char *name;
        int column, x, snap;
        std::uint16_t duration;
    } cases[] = {
        {"frame 0 to 30 px, no snapping", 0, 30, 0, 150},
        {"frame 0 to 30 px snaps to the mark at 140 (28 px)", 0, 30, 8, 140},
        {"frame 0 to 40 px: the mark is 12 px away", 0, 40, 8, 200},
        {"frame 0 between two marks takes the nearer", 0, 56, 8, 300},
        {"frame 3 from its own left edge", 3, 120 + 28, 8, 140},
        {"frame 3 to its mark at 790", 3, 120 + 36, 8, 190},
        {"the mark at the frame's own start never snaps", 3, 122, 8, 10},
        {"dragged left of the frame: no time", 2, 10, 0, 0},
        {"longer than a duration holds", 0, 20000, 0, 65535},
        {"no such frame", 7, 30, 8, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editor::edgeDragDuration(timed, c.column, c.x, 200, marks, c.snap), c.duration);
    }
}

TEST(ColumnTimesTest, GridCellsFollowTheTimeScalesEdges)
{
    const std::vector<int> edges{0, 20, 26, 120, 170};
    editor::GridGeometry g{4, 6, 10};
    g.edges = edges;
    const struct {
        QPoint pos;
        QPoint cell;
    } cases[] = {
        {{0, 0}, {0, 0}},   {{9, 0}, {0, 0}},   {{10, 0}, {1, 0}},
        {{16, 25}, {2, 1}}, {{159, 0}, {3, 0}}, {{160, 0}, {-1, -1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(g.cellAt(c.pos), c.cell) << c.pos.x();
    EXPECT_EQ(g.cellRect(2, 0), QRect(16, 0, 93, 19));
    EXPECT_EQ(g.columnsBetween(0, 20), std::make_pair(0, 2));
    EXPECT_EQ(g.right(), 160);
}

} // namespace
} // namespace editor_test
