/*
 * Keeps a one-column table of the six element rows beside EditGrid, tied to it through both
 * vertical scroll bars and an event filter on EditGrid's viewport that matches its height to the
 * rows EditGrid shows. Each element's name goes into its item and into the hidden vertical header.
 * Levels are kept in mLevels: paintEvent draws them as meters over the cells, and describeLevels
 * writes them in tenths into each item's accessible description. setLevels repaints and describes
 * again only when the list changes.
 */
#include "editor/grids/SlotGridView.h"

#include "editor/grids/EditGridView.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace editor {

SlotGridView::SlotGridView(EditGridView &editGrid, QWidget *parent)
    : QTableWidget(ElementRows, 1, parent), mEditGrid(editGrid)
{
    setGridSections(*this);
    setColumnWidth(0, 81);
    setFixedWidth(83);
    // The same height that followHeight works out before EditGrid's viewport has a size.
    setFixedHeight(ElementRows * GridRowHeight + 2);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setBackgroundRole(QPalette::Button);
    for (int r = 0; r < ElementRows; ++r)
        setItem(r, 0, new QTableWidgetItem);
    // Either grid may scroll the rows (the keys move the current row here too); the other follows.
    connect(editGrid.verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    // QScrollBar::setValue emits valueChanged only on a change, so the two connections don't call
    // each other back and forth.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, editGrid.verticalScrollBar(), &QScrollBar::setValue);
    // A change in row height changes the height this grid must take.
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &SlotGridView::followHeight);
    // The filter sees EditGrid's viewport resize so that this grid can follow its height.
    editGrid.viewport()->installEventFilter(this);
}

bool SlotGridView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mEditGrid.viewport() && event->type() == QEvent::Resize)
        followHeight();
    // Returning false lets EditGrid still handle its own event.
    return false;
}

// As high as EditGrid's rows are shown, so both scroll alike; no higher than the rows.
void SlotGridView::followHeight()
{
    // With 20-pixel rows this is 122; a viewport showing 90 pixels gives 90, and a viewport with
    // no height yet gives the full 122.
    const int rows = ElementRows * rowHeight(0) + 2;
    const int shown = mEditGrid.viewport()->height();
    setFixedHeight(shown > 0 ? std::min(rows, shown) : rows);
    // After the height changes, the scroll position is taken again from EditGrid.
    verticalScrollBar()->setValue(mEditGrid.verticalScrollBar()->value());
}

void SlotGridView::setElementName(int element, const QString &name)
{
    // Elements count from 1 and rows from 0; an element out of range has no item, and nothing
    // changes.
    QTableWidgetItem *row = item(element - 1, 0);
    if (!row)
        return;
    row->setText(name);
    // The row header names the row for assistive technology; the header itself stays hidden.
    if (QTableWidgetItem *header = verticalHeaderItem(element - 1))
        header->setText(name);
    else
        setVerticalHeaderItem(element - 1, new QTableWidgetItem(name));
    // The room is the column less the focus frame margin on both sides and two more pixels; the
    // tooltip is cleared when the name fits.
    const int room = columnWidth(0) - 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 2;
    row->setToolTip(fontMetrics().horizontalAdvance(name) > room ? name : QString());
}

void SlotGridView::setLevels(const QList<float> &levels)
{
    // An unchanged list costs neither a repaint nor new descriptions.
    if (levels == mLevels)
        return;
    mLevels = levels;
    viewport()->update();
    describeLevels();
}

void SlotGridView::setLevelCaption(const QString &caption)
{
    mLevelCaption = caption;
    describeLevels();
}

// Tenths, so a screen reader hears a change and not a stream of them at the meter's pace.
void SlotGridView::describeLevels()
{
    for (int row = 0; row < ElementRows; ++row) {
        QTableWidgetItem *cell = item(row, 0);
        if (!cell)
            continue;
        // Rows past the end of the list count as -1 and get an empty description.
        const float level = row < mLevels.size() ? mLevels[row] : -1.0f;
        // A level of 0.437 gives 10 * 4 = 40, so "Level 40 %"; levels above 1 read as 100.
        const QString text =
            level < 0 ? QString() : mLevelCaption.arg(10 * std::lround(10 * std::clamp(level, 0.0f, 1.0f)));
        // A description is written only when its text changes.
        if (cell->data(Qt::AccessibleDescriptionRole).toString() != text)
            cell->setData(Qt::AccessibleDescriptionRole, text);
    }
}

void SlotGridView::paintEvent(QPaintEvent *event)
{
    // The cells are painted first, so the meters lie over them.
    QTableWidget::paintEvent(event);
    QPainter painter(viewport());
    const int width = 5;
    for (int row = 0; row < ElementRows && row < mLevels.size(); ++row) {
        const float level = mLevels[row];
        if (level < 0)
            continue;
        // The meter is 5 pixels wide at the cell's right, inset 2 pixels from the top, the bottom
        // and the right.
        const QRect cell = visualItemRect(item(row, 0)).adjusted(0, 2, -2, -2);
        const QRect meter(cell.right() - width, cell.top(), width, cell.height());
        painter.fillRect(meter, palette().color(QPalette::Dark));
        // Lit pixels count from the bottom: level 0.5 on a 16-pixel meter lights 8.
        const int lit = int(std::lround(std::min(level, 1.0f) * meter.height()));
        // Green while quiet, through yellow to red at full level.
        const QColor colour = QColor::fromHsvF(0.33f * (1.0f - std::min(level, 1.0f)), 0.9f, 0.95f);
        // meter.bottom() + 1 - lit is the top of the lit part, so it ends on the meter's last row.
        painter.fillRect(QRect(meter.left(), meter.bottom() + 1 - lit, width, lit), colour);
    }
}

QString SlotGridView::elementName(int element) const
{
    const QTableWidgetItem *row = item(element - 1, 0);
    // An element out of range gives an empty name.
    return row ? row->text() : QString();
}

} // namespace editor
