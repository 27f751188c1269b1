#include "editor/grids/FrameGridView.h"

#include "editor/document/EditorDocument.h"
#include "editor/grids/EditGridView.h"
#include "editor/grids/TypedDuration.h"
#include "editor/widgets/ErrorBox.h"
#include "model/ColumnEdits.h"
#include "model/Timing.h"
#include "settings/EditorTexts.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace editor {

namespace {

// The duration editor hands every change of its text to the grid, which may correct it at once.
class DurationDelegate : public QStyledItemDelegate {
public:
    explicit DurationDelegate(FrameGridView *grid) : QStyledItemDelegate(grid), mGrid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        const int column = index.column(), row = index.row();
        connect(edit, &QLineEdit::textEdited, edit, [this, edit, column, row](const QString &text) {
            const QString shown = mGrid->durationTyped(column, row, text);
            if (shown != text)
                edit->setText(shown);
        });
        return edit;
    }

private:
    FrameGridView *mGrid;
};

} // namespace

FrameGridView::FrameGridView(EditorDocument &document, EditGridView &editGrid, const settings::LanguageTexts &texts,
                             QWidget *parent)
    : QTableWidget(2, 0, parent), mDocument(document), mEditGrid(editGrid), mTexts(texts)
{
    setGridSections(*this);
    setFixedHeight(2 * GridRowHeight + 2);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setItemDelegate(new DurationDelegate(this));
    setContextMenuPolicy(Qt::CustomContextMenu);

    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { execGridMenu(this, mFillMenu, viewport()->mapToGlobal(at)); });
    // Only EditGrid has a scroll bar; this grid follows it.
    connect(mEditGrid.horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(), &QScrollBar::setValue);
    connect(&mEditGrid, &EditGridView::columnsLaidOut, this, &FrameGridView::followColumns);
    setMouseTracking(true);
    mEditGrid.viewport()->installEventFilter(this);
    auto columns = [this] {
        setColumns(shownColumns(mDocument.current()));
        fill();
    };
    connect(&mDocument, &EditorDocument::cellsChanged, this, [this](int glowshow) {
        if (glowshow == mDocument.position().CurrentGlowshow)
            fill();
    });
    connect(&mDocument, &EditorDocument::columnsChanged, this, [this, columns](int glowshow) {
        if (glowshow == mDocument.position().CurrentGlowshow)
            columns();
    });
    connect(&mDocument, &EditorDocument::documentReplaced, this, columns);
}

void FrameGridView::setColumns(int columns)
{
    setColumnCount(columns);
    followColumns();
}

void FrameGridView::followColumns()
{
    QHeaderView *own = horizontalHeader();
    const QHeaderView *edit = mEditGrid.horizontalHeader();
    own->setMinimumSectionSize(std::min(own->minimumSectionSize(), edit->minimumSectionSize()));
    for (int c = 0; c < columnCount() && c < edit->count(); ++c)
        if (own->sectionSize(c) != edit->sectionSize(c))
            own->resizeSection(c, edit->sectionSize(c));
    horizontalScrollBar()->setValue(mEditGrid.horizontalScrollBar()->value());
}

namespace {

constexpr int EdgeReach = 3;  // pixels either side of a column's right edge that take a drag
constexpr int SnapPixels = 8; // a dragged edge snaps to a mark this near

// The song's marks of every track as glowshow times.
std::vector<std::int32_t> marksOf(const model::TGlowshow &g)
{
    std::vector<std::int32_t> song;
    for (const model::MarkTrack &track : g.Song.Marks)
        song.insert(song.end(), track.TimesMs.begin(), track.TimesMs.end());
    std::sort(song.begin(), song.end());
    return model::glowshowTimes(song, g.Song.OffsetMs);
}

} // namespace

int FrameGridView::frameEdgeAt(int x) const
{
    const model::TGlowshow *g = mDocument.current();
    if (!mEditGrid.timeScaled() || !g || g->Kind != model::KindNormal)
        return -1;
    const ColumnTimes &times = mEditGrid.columnTimes();
    const int content = x + horizontalOffset();
    const int frames = std::min<int>(times.columns(), int(g->Frames.size()));
    for (int c = 0; c < frames; ++c)
        if (std::abs(times.edges[std::size_t(c) + 1] - content) <= EdgeReach)
            return c;
    return -1;
}

// In the time scale a press at a column's right edge drags it; these answer whether they took the event.
bool FrameGridView::edgePressed(QMouseEvent *event)
{
    mEdgeFrame = event->button() == Qt::LeftButton ? frameEdgeAt(event->position().toPoint().x()) : -1;
    return mEdgeFrame >= 0;
}

bool FrameGridView::edgeMoved(QMouseEvent *event)
{
    const int x = event->position().toPoint().x();
    if (mEdgeFrame >= 0) {
        runGuarded(this, [&] { dragEdge(x, !(event->modifiers() & Qt::ShiftModifier)); });
        return true;
    }
    if (event->buttons() == Qt::NoButton) {
        if (frameEdgeAt(x) >= 0)
            viewport()->setCursor(Qt::SplitHCursor);
        else
            viewport()->unsetCursor();
    }
    return false;
}

bool FrameGridView::edgeReleased()
{
    if (mEdgeFrame < 0)
        return false;
    mEdgeFrame = -1;
    if (std::exchange(mEdgeStep, false))
        mDocument.history().endStep();
    return true;
}

// The frame lasts to where its edge is dragged; the whole drag is one step.
void FrameGridView::dragEdge(int x, bool snap)
{
    const model::TGlowshow *g = mDocument.current();
    if (!g || mEdgeFrame >= int(g->Frames.size()) || mEdgeFrame >= mEditGrid.columnTimes().columns())
        return;
    const std::uint16_t duration =
        edgeDragDuration(mEditGrid.columnTimes(), mEdgeFrame, x + horizontalOffset(), mEditGrid.pixelsPerSecond(),
                         snap ? marksOf(*g) : std::vector<std::int32_t>{}, SnapPixels);
    if (g->Frames[std::size_t(mEdgeFrame)].Duration == duration)
        return;
    const QString stepName = editorText(mTexts, "StepDuration");
    if (!mEdgeStep) {
        mEdgeStep = true;
        mDocument.history().beginStep(stepName);
    }
    mDocument.push(model::SetFrameDuration{mDocument.position().CurrentGlowshow, mEdgeFrame, duration}, stepName,
                   mMergeId);
}

void FrameGridView::fill()
{
    const model::TGlowshow *g = mDocument.current();
    const QSignalBlocker block(this);
    // Items are kept and only changed texts renewed: new items for all 510 cells on every
    // change of glowshow were most of the cost of a list rebuild.
    for (int c = 0; c < columnCount(); ++c) {
        if (!item(0, c)) {
            auto *number = new QTableWidgetItem(QString::number(c + 1));
            number->setFlags(Qt::ItemIsEnabled);
            number->setTextAlignment(Qt::AlignCenter);
            setItem(0, c, number);
        }
        QString duration;
        if (g && g->Kind == model::KindNormal && c < int(g->Frames.size()))
            duration = QString::number(g->Frames[std::size_t(c)].Duration);
        if (QTableWidgetItem *cell = item(1, c)) {
            if (cell->text() != duration)
                cell->setText(duration);
        } else {
            setItem(1, c, new QTableWidgetItem(duration));
        }
    }
}

QString FrameGridView::durationTyped(int column, int row, const QString &text)
{
    if (row != 1)
        return text;
    const EditingPosition &pos = mDocument.position();
    const model::TDocument &doc = mDocument.content();
    const model::TGlowshow *g = mDocument.current();
    const bool normal = g && g->Kind == model::KindNormal;
    const TypedDuration typed = typedDuration(text, normal);
    const QString stepName = editorText(mTexts, "StepDuration");

    // Typed into one of several selected whole columns: all of them take the number.
    const QRect range = mEditGrid.range();
    const int columns = g ? model::columnCount(*g) : 0;
    const int first = range.left(), last = std::min(range.right(), columns - 1);
    if (typed.number && typed.stored && mEditGrid.wholeColumns() && first < columns && last - first >= 1 &&
        column >= first && column <= last) {
        if (auto edit = model::setDurations(doc, pos.CurrentGlowshow, first, last,
                                            std::vector<std::uint16_t>(std::size_t(last - first + 1), *typed.stored))) {
            edit->shown.element = std::uint8_t(range.top() + 1);
            mDocument.push(std::move(*edit), stepName, mMergeId);
        }
        const QString shown = QString::number(*typed.stored);
        return shown == text ? text : shown;
    }

    if (typed.stored && column >= 0 && column < int(g->Frames.size()) &&
        g->Frames[std::size_t(column)].Duration != *typed.stored)
        mDocument.push(model::SetFrameDuration{pos.CurrentGlowshow, column, *typed.stored}, stepName, mMergeId);
    if (QTableWidgetItem *cell = item(1, column); cell && !text.isEmpty()) {
        const QSignalBlocker block(this);
        cell->setText(typed.shown);
    }
    return typed.shown;
}

void FrameGridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool leave = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    const bool hadFocus = editor && editor->hasFocus();
    // The delegate has committed the text by now; closing hands the focus back to the grid.
    QTableWidget::closeEditor(editor, leave ? QAbstractItemDelegate::NoHint : hint);
    if (leave && hadFocus)
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}

// The numbers are as wide as EditGrid shows its columns: its vertical scroll bar, when there
// is one, takes room the numbers leave empty, so both scroll as far and stay over their columns.
bool FrameGridView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mEditGrid.viewport() && event->type() == QEvent::Resize) {
        const int right = std::max(0, mEditGrid.width() - 2 * mEditGrid.frameWidth() - mEditGrid.viewport()->width());
        setViewportMargins(0, 0, right, 0);
    }
    return false;
}

int FrameGridView::numberColumnAt(QPoint pos, bool dragging) const
{
    const model::TGlowshow *g = mDocument.current();
    const int columns = g ? model::columnCount(*g) : 0;
    GridGeometry geometry{columns, 2, horizontalOffset(), horizontalHeader()->defaultSectionSize(),
                          verticalHeader()->defaultSectionSize()};
    if (mEditGrid.timeScaled() && mEditGrid.columnTimes().columns() == columns)
        geometry.edges = mEditGrid.columnTimes().edges;
    if (!dragging)
        return geometry.cellAt(pos).y() == 0 ? geometry.cellAt(pos).x() : -1;
    // A drag may leave the row: only how far along it is counts.
    const std::optional<QPoint> corner = dragCorner(geometry, viewport()->size(), QPoint(pos.x(), 0));
    return corner ? std::clamp(corner->x(), 0, columns - 1) : -1;
}

// A frame number selects its whole column; with Shift, the columns from the current one. The
// modifiers come with the event: the application's last known ones can be stale when the
// window was not focused as Shift went down.
void FrameGridView::mousePressEvent(QMouseEvent *event)
{
    if (edgePressed(event)) {
        event->accept();
        return;
    }
    const int column = event->button() == Qt::LeftButton ? numberColumnAt(event->position().toPoint(), false) : -1;
    if (column < 0) {
        QTableWidget::mousePressEvent(event);
        return;
    }
    const QModelIndex current = mEditGrid.currentIndex();
    if (!(event->modifiers() & Qt::ShiftModifier) || !current.isValid())
        mEditGrid.setCurrentIndex(mEditGrid.model()->index(current.isValid() ? current.row() : 0, column));
    mEditGrid.selectColumns(column);
    mNumberDrag = true;
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void FrameGridView::mouseMoveEvent(QMouseEvent *event)
{
    if (edgeMoved(event)) {
        event->accept();
        return;
    }
    if (!mNumberDrag || !(event->buttons() & Qt::LeftButton)) {
        QTableWidget::mouseMoveEvent(event);
        return;
    }
    // The range follows the pointer; EditGrid scrolls to its far end and this grid with it.
    if (const int column = numberColumnAt(event->position().toPoint(), true); column >= 0)
        mEditGrid.selectColumns(column);
    event->accept();
}

void FrameGridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (edgeReleased() || (event->button() == Qt::LeftButton && std::exchange(mNumberDrag, false))) {
        event->accept();
        return;
    }
    QTableWidget::mouseReleaseEvent(event);
}

} // namespace editor
