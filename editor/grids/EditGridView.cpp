/*
 * Paints the element-by-frame colour table straight from the document and keeps its column widths
 * and range state in step with it. EditGridModel holds only a column count and two text callbacks
 * for assistive technology, so rows, columns and texts are all it answers. Document signals drive
 * the view: cellsChanged repaints the reported columns and recomputes widths, while columnsChanged
 * and documentReplaced recount the columns through shownColumns. layoutColumns turns the timeline
 * into a ColumnTimes, resizes the header sections to its edges and keeps it in mTimes, which
 * geometry() reads back. The range is the current cell plus mCorner and mWholeColumns; paintEvent
 * washes its cells and paintRange outlines it.
 */
#include "editor/grids/EditGridView.h"

#include "editor/document/EditorDocument.h"
#include "preview/CellColour.h"
#include "preview/QtDrawingSurface.h"
#include "profiles/Profile.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace editor {

Qt::ItemFlags EditGridModel::flags(const QModelIndex &index) const
{
    // Valid cells can be current and selected, but none carries ItemIsEditable.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant EditGridModel::data(const QModelIndex &index, int role) const
{
    // The column check turns away an index held from before the columns shrank.
    if (role != Qt::AccessibleTextRole || !mCellText || !index.isValid() || index.column() >= mColumns)
        return {};
    return mCellText(index.row(), index.column());
}

QVariant EditGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Horizontal sections are the columns and vertical ones the element rows, so the callback is
    // only ever asked for a section that exists.
    const int count = orientation == Qt::Horizontal ? mColumns : ElementRows;
    if ((role != Qt::DisplayRole && role != Qt::AccessibleTextRole) || !mHeaderText || section < 0 || section >= count)
        return {};
    return mHeaderText(orientation, section);
}

void EditGridModel::setTexts(CellText cell, HeaderText header)
{
    mCellText = std::move(cell);
    mHeaderText = std::move(header);
}

void EditGridModel::setColumns(int columns)
{
    // An unchanged count emits no insert or remove signals.
    if (columns == mColumns)
        return;
    // Columns are added or removed at the end, so a current cell that still exists stays.
    if (columns > mColumns) {
        // Going from 10 to 12 inserts columns 10..11 and going from 12 to 10 removes 10..11; the
        // count changes between begin and end so the view sees the new one at the end.
        beginInsertColumns({}, mColumns, columns - 1);
        mColumns = columns;
        endInsertColumns();
    } else {
        beginRemoveColumns({}, columns, mColumns - 1);
        mColumns = columns;
        endRemoveColumns();
    }
}

EditGridView::EditGridView(EditorDocument &document, const profiles::TProfile &profile,
                           const settings::LanguageTexts &texts, std::function<bool(int element)> hidden,
                           QWidget *parent)
    : QTableView(parent), mDocument(document), mProfile(profile), mTexts(texts), mHidden(std::move(hidden)),
      mModel(new EditGridModel(this))
{
    setModel(mModel);
    setGridSections(*this);
    // The fixed height below counts this scroll bar's height, so it is always shown.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Rows the grid's height cannot show are scrolled to, never cut off.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setMouseTracking(true);
    // paintEvent fills every dirty pixel itself (cells, grid lines, background), so nothing needs
    // erasing before it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setFixedHeight(ElementRows * GridRowHeight + 2 + horizontalScrollBar()->sizeHint().height());

    connect(&mDocument, &EditorDocument::cellsChanged, this, &EditGridView::repaintColumns);
    // Durations move the columns' times, and in the time scale their widths.
    connect(&mDocument, &EditorDocument::cellsChanged, this, [this](int glowshow) {
        if (glowshow == mDocument.position().CurrentGlowshow)
            layoutColumns();
    });
    connect(&mDocument, &EditorDocument::columnsChanged, this, [this](int glowshow) {
        if (glowshow == mDocument.position().CurrentGlowshow)
            showColumns();
    });
    connect(&mDocument, &EditorDocument::documentReplaced, this, &EditGridView::showColumns);
}

int shownColumns(const model::TGlowshow *g)
{
    // Only normal and rhythm glowshows have columns; one with no frames or steps still gets one
    // empty column, and a null glowshow or any other kind gets 0.
    if (g && (g->Kind == model::KindNormal || g->Kind == model::KindRhythm))
        return std::max<int>(model::columnCount(*g), 1);
    return 0;
}

void EditGridView::setColumns(int columns)
{
    // Clearing with the selection model's signals blocked forgets the current cell without calling
    // currentChanged or emitting rangeChanged; range() is then empty because no index is current.
    if (const QModelIndex current = currentIndex(); current.isValid() && current.column() >= columns) {
        const QSignalBlocker block(selectionModel());
        selectionModel()->clear();
    }
    mModel->setColumns(columns);
    layoutColumns();
}

void EditGridView::setColumnScale(int width, double pixelsPerSecond)
{
    mColumnWidth = width;
    mPixelsPerSecond = pixelsPerSecond;
    QHeaderView *header = horizontalHeader();
    // The minimum is lowered to at most `width` before the default is set, then set to its final
    // value: with a minimum of 40 and a width of 20 it goes 20, the default becomes 20, and the
    // minimum ends at 20, or at 6 in the time scale.
    header->setMinimumSectionSize(std::min(width, header->minimumSectionSize()));
    header->setDefaultSectionSize(width);
    header->setMinimumSectionSize(timeScaled() ? TimeScaleMinimumWidth : width);
    // An empty mTimes fails the comparison in layoutColumns, so sections are resized and
    // columnsLaidOut is emitted even if the new times equal the old ones.
    mTimes = {};
    layoutColumns();
}

void EditGridView::layoutColumns()
{
    const model::TGlowshow *g = mDocument.current();
    const model::Timeline timeline = g ? model::timelineOf(*g) : model::Timeline{};
    const int columns = mModel->columnCount();
    // Only a normal glowshow is laid out by time; rhythm glowshows keep uniform columns, and a
    // column without a frame is mColumnWidth wide.
    ColumnTimes times = timeScaled() && g && g->Kind == model::KindNormal
                            ? timedColumns(timeline, columns, mPixelsPerSecond, TimeScaleMinimumWidth, mColumnWidth)
                            : uniformColumns(timeline, columns, mColumnWidth);
    // Unchanged times mean no resize, no repaint and no signal, so a colour edit that moves no
    // duration costs nothing here.
    if (times == mTimes)
        return;
    QHeaderView *header = horizontalHeader();
    for (int c = 0; c < columns; ++c) {
        // Widths are differences of neighbouring edges: edges {0, 36, 42} give 36 and 6.
        const int width = times.edges[std::size_t(c) + 1] - times.edges[std::size_t(c)];
        if (header->sectionSize(c) != width)
            header->resizeSection(c, width);
    }
    mTimes = std::move(times);
    viewport()->update();
    emit columnsLaidOut();
}

void EditGridView::showColumns()
{
    setColumns(shownColumns(mDocument.current()));
    viewport()->update();
}

void EditGridView::redrawCell(int column, int row)
{
    const QModelIndex index = mModel->index(row, column);
    if (index.isValid())
        viewport()->repaint(visualRect(index));
}

GridGeometry EditGridView::geometry() const
{
    // The sections are as large as the zoom and the window make them.
    const int columns = mModel->columnCount();
    GridGeometry g{columns,
                   ElementRows,
                   horizontalOffset(),
                   horizontalHeader()->defaultSectionSize(),
                   verticalHeader()->defaultSectionSize(),
                   verticalOffset()};
    // mTimes is used only while it matches the model's column count; otherwise the uniform default
    // widths stand in.
    if (timeScaled() && mTimes.columns() == columns)
        g.edges = mTimes.edges;
    return g;
}

QRect EditGridView::range() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return {};
    const QPoint anchor(current.column(), current.row());
    return rangeOf(anchor, mCorner.x() < 0 ? anchor : mCorner, mWholeColumns);
}

void EditGridView::selectColumns(int column)
{
    const int columns = mModel->columnCount();
    if (!currentIndex().isValid() || columns == 0)
        return;
    const QPoint corner(std::clamp(column, 0, columns - 1), currentIndex().row());
    // A drag across the numbers asks again for every pointer move.
    if (mWholeColumns && corner == mCorner)
        return;
    extendRange(corner);
    // extendRange clears mWholeColumns, so it is set afterwards and rangeChanged is emitted again
    // so listeners see the whole-column state.
    mWholeColumns = true;
    viewport()->update();
    emit rangeChanged();
}

void EditGridView::extendRange(QPoint corner)
{
    const int columns = mModel->columnCount();
    if (!currentIndex().isValid() || columns == 0)
        return;
    // A corner off the grid is pulled onto its nearest edge, e.g. a negative column becomes column
    // 0.
    corner = QPoint(std::clamp(corner.x(), 0, columns - 1), std::clamp(corner.y(), 0, ElementRows - 1));
    // The same corner still goes on while whole columns are set, so that state is dropped.
    if (corner == mCorner && !mWholeColumns)
        return;
    mCorner = corner;
    mWholeColumns = false;
    // Scrolling to the far corner lets a drag past the viewport's edge carry the grid along.
    scrollTo(mModel->index(corner.y(), corner.x()));
    viewport()->update();
    emit rangeChanged();
}

void EditGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Because this resets the corner, a caller must set the current cell before extending the
    // range.
    mCorner = current.isValid() ? QPoint(current.column(), current.row()) : QPoint(-1, -1);
    mWholeColumns = false;
    viewport()->update();
    emit rangeChanged();
}

void EditGridView::repaintColumns(int glowshow, int first, int last)
{
    if (glowshow != mDocument.position().CurrentGlowshow)
        return;
    const GridGeometry g = geometry();
    first = std::max(first, 0);
    // The document may report columns beyond the grid's; the 2-pixel margin also covers the
    // outlines paintRange draws just outside cells.
    last = std::min(last, g.columns - 1);
    if (first <= last)
        viewport()->update(g.blockRect(QRect(QPoint(first, 0), QPoint(last, ElementRows - 1))).adjusted(-2, -2, 2, 2));
}

void EditGridView::EditGridDrawCell(QPainter &painter, const QRect &rect, int column, int row, bool inWash) const
{
    static const QBrush empty = preview::emptyCellBrush();
    const model::TGlowshow *g = mDocument.current();
    // Rows count from 0 and elements from 1: row 0 shows element 1, and ElementColors is indexed
    // by element.
    const int element = row + 1;
    const std::optional<std::uint32_t> colour =
        g ? preview::cellScreenColour(*g, element, column, mProfile.ElementColors[element], mHidden(element))
          : std::nullopt;
    const QColor highlight = palette().color(QPalette::Highlight);
    if (colour) {
        const QColor shown = QColor::fromRgb(preview::screenColourToRgb(*colour));
        painter.fillRect(rect, inWash ? washed(shown, highlight) : shown);
        if (inWash)
            painter.fillRect(rect, QBrush(rangeMarkColour(washed(shown, highlight)), Qt::BDiagPattern));
    } else if (inWash) {
        // Rebuilt only when the wash colour changes (a new palette).
        static QRgb washedFor = 0;
        static QBrush washedEmpty;
        // The NoBrush test builds the cached brush on first use; the cache is shared by every
        // grid.
        if (washedEmpty.style() == Qt::NoBrush || washedFor != highlight.rgb()) {
            washedFor = highlight.rgb();
            washedEmpty = preview::emptyCellBrush([highlight](QColor c) { return washed(c, highlight); });
        }
        painter.fillRect(rect, washedEmpty);
        painter.fillRect(rect, QBrush(rangeMarkColour(washed(QColor(224, 224, 224), highlight)), Qt::BDiagPattern));
    } else {
        painter.fillRect(rect, empty);
    }
}

namespace {

void outline(QPainter &painter, const QRect &r, const QColor &colour)
{
    // right() and bottom() are inclusive, so each line lies on the rectangle's own last pixel.
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
}

} // namespace

// The range's cells are washed and hatched by EditGridDrawCell; here it gets an edge of black
// outside white. The current cell gets black, white and black rings. On any colour one of the
// two stands out.
void EditGridView::paintRange(QPainter &painter, const GridGeometry &geometry) const
{
    const QRect cells = range();
    // A range reaching past the columns, as after they shrink, is not drawn.
    if (!cells.isValid() || cells.right() >= geometry.columns)
        return;
    if (cells.width() > 1 || cells.height() > 1) {
        const QRect block = geometry.blockRect(cells);
        outline(painter, block.adjusted(-1, -1, 1, 1), Qt::black);
        outline(painter, block, Qt::white);
    }
    const QModelIndex current = currentIndex();
    // The rings are 1 pixel wide, inset 0, 1 and 2 pixels.
    const QRect mark = geometry.cellRect(current.column(), current.row());
    outline(painter, mark, Qt::black);
    outline(painter, mark.adjusted(1, 1, -1, -1), Qt::white);
    outline(painter, mark.adjusted(2, 2, -2, -2), Qt::black);
}

void EditGridView::paintEvent(QPaintEvent *event)
{
    const QRect dirty = event->rect();
    QPainter painter(viewport());
    painter.setClipRect(dirty);
    const GridGeometry geometry = this->geometry();
    const int bottom = geometry.height();
    const int right = std::max(geometry.right(), 0);
    // Only the columns the dirty rectangle touches are painted.
    const auto [first, last] = geometry.columnsBetween(dirty.left(), dirty.right());
    if (first <= last) {
        const int left = geometry.cellRect(first, 0).left();
        // The extra 2 reach past the last column's grid line at right() + 1: with left 0 and right
        // 34, end is 36 and the row lines cover x 0..35.
        const int end = geometry.cellRect(last, 0).right() + 2;
        // The right and bottom pixel of every cell is grid line, as the table view draws it.
        // Lines and cells are small fills: one fill of the whole area would be split across
        // threads and cost more than all the cells.
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QColor lines = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
        for (int row = 0; row < ElementRows; ++row)
            painter.fillRect(QRect(left, geometry.cellRect(0, row).bottom() + 1, end - left, 1), lines);
        const QRect cells = range();
        // The current cell stays unwashed, so its rings sit on its true colour.
        const QPoint current = cells.isValid() ? QPoint(currentIndex().column(), currentIndex().row()) : QPoint(-1, -1);
        // A one-cell range is the current cell alone and is not washed.
        const bool washing = cells.width() > 1 || cells.height() > 1;
        for (int column = first; column <= last; ++column) {
            painter.fillRect(QRect(geometry.cellRect(column, 0).right() + 1, 0, 1, bottom), lines);
            for (int row = 0; row < ElementRows; ++row)
                EditGridDrawCell(painter, geometry.cellRect(column, row), column, row,
                                 washing && cells.contains(column, row) && QPoint(column, row) != current);
        }
        paintRange(painter, geometry);
    }
    // The viewport does not fill its background (it is opaque), so what the cells leave.
    const QBrush background = viewport()->palette().brush(viewport()->backgroundRole());
    painter.fillRect(QRect(QPoint(right, dirty.top()), dirty.bottomRight()).intersected(dirty), background);
    painter.fillRect(QRect(QPoint(dirty.left(), bottom), dirty.bottomRight()).intersected(dirty), background);
}

} // namespace editor
