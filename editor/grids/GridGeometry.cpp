/*
 * Maps between viewport pixels and the cells of the editing grids, whose columns are either all
 * columnWidth wide or laid out by the time scale's `edges`. Positions go in through cellAt and
 * columnsBetween, which add `offset` and `top` to reach content pixels and then find the column
 * with columnOf; cellRect and blockRect go back out through left(). rangeOf, shiftedCorner and
 * dragCorner build a selection from the current cell and a far corner, and the remaining helpers
 * give the tables their common sections and pick the colours that mark a range.
 */
#include "editor/grids/GridGeometry.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace editor {

QPoint GridGeometry::cellAt(QPoint pos) const
{
    // Viewport to content pixels: with offset 72 and width 36, viewport x 10 is content x 82,
    // which is column 2.
    const int x = pos.x() + offset, y = pos.y() + top;
    if (x < 0 || y < 0 || columnWidth <= 0 || rowHeight <= 0)
        return {-1, -1};
    // The column can come out at or past `columns`, so it is checked together with the row before
    // a cell is returned.
    const int column = columnOf(x), row = y / rowHeight;
    return column < columns && row < rows ? QPoint(column, row) : QPoint(-1, -1);
}

QRect GridGeometry::cellRect(int column, int row) const
{
    // The width leaves out each column's right pixel, which is grid line: a 36-pixel column at
    // left 72 with offset 72 gives x 0 and width 35.
    return {left(column) - offset, row * rowHeight - top, left(column + 1) - left(column) - 1, rowHeight - 1};
}

int GridGeometry::columnOf(int x) const
{
    if (edges.empty())
        return columnWidth > 0 ? x / columnWidth : 0;
    // upper_bound finds the first edge past x, and the column is the one before it: with edges {0,
    // 36, 80, 120}, x 50 gives index 2 minus 1, which is column 1. An x at or past the end edge
    // gives `columns`.
    return int(std::upper_bound(edges.begin(), edges.end(), x) - edges.begin()) - 1;
}

QRect GridGeometry::blockRect(const QRect &cells) const
{
    // Built from the top left of the first cell and the bottom right of the last, so the lines
    // inside the block fall within it.
    return {cellRect(cells.left(), cells.top()).topLeft(), cellRect(cells.right(), cells.bottom()).bottomRight()};
}

std::pair<int, int> GridGeometry::columnsBetween(int left, int right) const
{
    // {0, -1} makes a loop from first to last run no times.
    if (columns <= 0 || columnWidth <= 0 || right < left)
        return {0, -1};
    // The left side is held to content pixel 0; the right side is held to columns - 1, because
    // columnOf gives `columns` at the end edge.
    const int first = std::max(columnOf(std::max(left + offset, 0)), 0);
    const int last = std::min(columnOf(right + offset), columns - 1);
    return {first, last};
}

QRect rangeOf(QPoint current, QPoint corner, bool wholeColumns, int rows)
{
    // Not QRect::normalized(): on Qt 6 it shifts swapped corners by one cell.
    QRect cells(QPoint(std::min(current.x(), corner.x()), std::min(current.y(), corner.y())),
                QPoint(std::max(current.x(), corner.x()), std::max(current.y(), corner.y())));
    // Whole columns ignore the rows of both corners and span 0..rows-1.
    if (wholeColumns) {
        cells.setTop(0);
        cells.setBottom(rows - 1);
    }
    return cells;
}

std::optional<QPoint> shiftedCorner(int key, QPoint corner, int lastColumn)
{
    // The corner is not held to the grid: Left from column 0 gives column -1.
    switch (key) {
    case Qt::Key_Left:
        return corner + QPoint(-1, 0);
    case Qt::Key_Right:
        return corner + QPoint(1, 0);
    case Qt::Key_Up:
        return corner + QPoint(0, -1);
    case Qt::Key_Down:
        return corner + QPoint(0, 1);
    case Qt::Key_Home:
        return QPoint(0, corner.y());
    case Qt::Key_End:
        return QPoint(lastColumn, corner.y());
    default:
        return std::nullopt;
    }
}

std::optional<QPoint> dragCorner(const GridGeometry &geometry, QSize viewport, QPoint pos)
{
    // The position is first brought inside the viewport, so that cellAt sees a pixel that is
    // shown.
    const QPoint inside(std::clamp(pos.x(), 0, viewport.width() - 1), std::clamp(pos.y(), 0, viewport.height() - 1));
    QPoint cell = geometry.cellAt(inside);
    // Even the clamped pixel is beside the cells, for example right of the last column.
    if (cell.x() < 0)
        return std::nullopt;
    // Only rows are kept in range here; past the right edge, a clamped column 9 becomes column 10.
    if (pos.x() >= viewport.width())
        cell.rx() += 1;
    else if (pos.x() < 0)
        cell.rx() -= 1;
    if (pos.y() >= viewport.height())
        cell.ry() = std::min(cell.y() + 1, geometry.rows - 1);
    else if (pos.y() < 0)
        cell.ry() = std::max(cell.y() - 1, 0);
    return cell;
}

void setGridSections(QTableView &table)
{
    for (QHeaderView *header : {table.horizontalHeader(), table.verticalHeader()}) {
        header->hide();
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    table.horizontalHeader()->setDefaultSectionSize(GridColumnWidth);
    table.horizontalHeader()->setMinimumSectionSize(GridColumnWidth);
    table.verticalHeader()->setDefaultSectionSize(GridRowHeight);
    table.verticalHeader()->setMinimumSectionSize(GridRowHeight);
    // With ScrollPerItem, horizontal scrolling moves by whole columns.
    table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
}

QColor washed(const QColor &colour, const QColor &highlight)
{
    // Three parts colour to one part highlight, rounded: red 200 over highlight red 0 gives (600 +
    // 0 + 2) / 4 = 150.
    auto mix = [](int c, int w) { return (c * 3 + w + 2) / 4; };
    return QColor(mix(colour.red(), highlight.red()), mix(colour.green(), highlight.green()),
                  mix(colour.blue(), highlight.blue()));
}

QColor rangeMarkColour(const QColor &shown)
{
    // Turns an sRGB channel into linear light before the luminance is weighed.
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double luminance =
        0.2126 * linear(shown.red()) + 0.7152 * linear(shown.green()) + 0.0722 * linear(shown.blue());
    // Where black and white contrast alike: (L + 0.05) / 0.05 == 1.05 / (L + 0.05).
    return luminance > std::sqrt(1.05 * 0.05) - 0.05 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace editor
