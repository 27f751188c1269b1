/*
 * Sizes the cells of EditGrid, FrameGrid and SlotGrid from a zoom level and an optional time
 * scale, and keeps SlotGrid's name column as wide as its names allow. The constructor connects the
 * View menu actions, reads the stored zoom and time scale and applies them. Later changes go
 * through setPercent or setTimeScale, which ignore a repeat, call apply and write the new setting.
 * apply reads EditGrid's current height so its rows can grow into spare room, and runs again on
 * each EditGrid resize. The actions and grids are looked up by name, so they must exist before a
 * GridZoom is built.
 */
#include "editor/window/GridZoom.h"

#include "editor/widgets/ErrorBox.h"
#include "editor/grids/GridWidgets.h"
#include "editor/window/Unit1.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace editor {

namespace {

// Value names under the window group of the settings store.
const QString ZoomValue = QStringLiteral("GridZoom");
const QString TimeScaleValue = QStringLiteral("TimeScale");

// Rounds to the nearest pixel and never goes below 1: size 20 at 75% gives (1500 + 50) / 100 = 15.
int scaled(int size, int percent)
{
    return std::max(1, (size * percent + 50) / 100);
}

void setSectionSize(QHeaderView *header, int size)
{
    // Lowering the minimum first keeps an older, larger minimum from holding up a smaller default;
    // raising it again afterwards stops sections being dragged below the new size.
    header->setMinimumSectionSize(std::min(size, header->minimumSectionSize()));
    header->setDefaultSectionSize(size);
    header->setMinimumSectionSize(size);
    // The default only reaches new sections, so every existing one is resized too.
    for (int i = 0; i < header->count(); ++i)
        header->resizeSection(i, size);
}

int nearestLevel(int percent)
{
    // Ties go to the smaller level, because min_element keeps the first of equals: 175 lies 25
    // from both 150 and 200 and gives 150.
    const auto *nearest =
        std::min_element(std::begin(GridZoom::Levels), std::end(GridZoom::Levels),
                         [percent](int a, int b) { return std::abs(a - percent) < std::abs(b - percent); });
    return *nearest;
}

} // namespace

GridCells gridCells(int zoomPercent, int room)
{
    // Without spare room (room 0 or too little) the rows keep just the zoomed height.
    const int row = scaled(GridRowHeight, zoomPercent);
    // The numbers and durations are text of one size at any zoom: their rows grow no taller, and
    // leave the room to the colours.
    return {scaled(GridColumnWidth, zoomPercent), std::max(row, room / ElementRows), std::min(row, GridRowHeight)};
}

GridZoom::GridZoom(TMForm &form) : QObject(&form), mForm(form)
{
    setObjectName(QStringLiteral("GridZoom"));
    connect(form.menuBar()->findChild<QAction *>(QStringLiteral("AZoomIn")), &QAction::triggered, this,
            &GridZoom::zoomIn);
    connect(form.menuBar()->findChild<QAction *>(QStringLiteral("AZoomOut")), &QAction::triggered, this,
            &GridZoom::zoomOut);
    connect(form.menuBar()->findChild<QAction *>(QStringLiteral("AZoomReset")), &QAction::triggered, this,
            [this] { setPercent(100); });
    // The filter on EditGrid itself catches resizes; the filters on the three viewports catch the
    // wheel, which the viewports receive.
    auto *editGrid = form.centralWidget()->findChild<QAbstractItemView *>(QStringLiteral("EditGrid"));
    // The rows take the room below them: the grid grows with the window.
    editGrid->setMinimumHeight(0);
    editGrid->setMaximumHeight(QWIDGETSIZE_MAX);
    editGrid->setSizePolicy(editGrid->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    editGrid->installEventFilter(this);
    for (const char *name : {"EditGrid", "FrameGrid", "SlotGrid"})
        form.centralWidget()->findChild<QAbstractItemView *>(QLatin1String(name))->viewport()->installEventFilter(this);
    auto *slotGrid = form.centralWidget()->findChild<QTableWidget *>(QStringLiteral("SlotGrid"));
    connect(slotGrid, &QTableWidget::itemChanged, this, &GridZoom::fitElementNames);

    const std::optional<QString> stored =
        form.settingsStore().readText(QLatin1String(settings::WindowGroup), ZoomValue);
    bool number = false;
    // A missing or non-numeric value means 100; any number is snapped to a level.
    const int percent = stored ? stored->toInt(&number) : 100;
    mPercent = nearestLevel(number ? percent : 100);
    auto *timeScale = form.menuBar()->findChild<QAction *>(QStringLiteral("ATimeScale"));
    const std::optional<QString> keptScale =
        form.settingsStore().readText(QLatin1String(settings::WindowGroup), TimeScaleValue);
    // Text that is not a number reads as 0, so the time scale stays off.
    mTimeScale = keptScale && keptScale->toInt() != 0;
    timeScale->setChecked(mTimeScale);
    // Connected only after setChecked, so restoring the stored state does not write it back.
    connect(timeScale, &QAction::toggled, this, &GridZoom::setTimeScale);
    apply();
}

void GridZoom::setTimeScale(bool on)
{
    // A repeat would only redo the layout and the write.
    if (on == mTimeScale)
        return;
    mTimeScale = on;
    apply();
    runGuarded(&mForm, [this] {
        mForm.settingsStore().writeText(QLatin1String(settings::WindowGroup), TimeScaleValue,
                                        QString::number(mTimeScale ? 1 : 0));
    });
}

void GridZoom::setPercent(int percent)
{
    percent = nearestLevel(percent);
    if (percent == mPercent)
        return;
    mPercent = percent;
    apply();
    runGuarded(&mForm, [this] {
        mForm.settingsStore().writeText(QLatin1String(settings::WindowGroup), ZoomValue, QString::number(mPercent));
    });
}

void GridZoom::zoomIn()
{
    // Levels must stay ascending; at 400 there is nothing above and the zoom stays.
    const auto *next = std::upper_bound(std::begin(Levels), std::end(Levels), mPercent);
    if (next != std::end(Levels))
        setPercent(*next);
}

void GridZoom::zoomOut()
{
    // mPercent is always a level, so lower_bound finds it and the one before is the next smaller;
    // at 50 nothing changes.
    const auto *at = std::lower_bound(std::begin(Levels), std::end(Levels), mPercent);
    if (at != std::begin(Levels))
        setPercent(*std::prev(at));
}

void GridZoom::apply()
{
    auto *editGrid = mForm.centralWidget()->findChild<EditGridView *>(QStringLiteral("EditGrid"));
    auto *frameGrid = mForm.centralWidget()->findChild<QTableWidget *>(QStringLiteral("FrameGrid"));
    auto *slotGrid = mForm.centralWidget()->findChild<QTableWidget *>(QStringLiteral("SlotGrid"));
    // Both sides' frames and the horizontal scroll bar are taken off EditGrid's height to leave
    // the room its rows may fill.
    const int frame = 2 * editGrid->frameWidth();
    const int scrollBar = editGrid->horizontalScrollBar()->sizeHint().height();
    const GridCells cells = gridCells(mPercent, editGrid->height() - frame - scrollBar);

    setSectionSize(frameGrid->horizontalHeader(), cells.columnWidth);
    // FrameGrid and the song strip follow EditGrid's columns.
    editGrid->setColumnScale(cells.columnWidth, mTimeScale ? TimeScalePixelsPerSecond * mPercent / 100 : 0);
    setSectionSize(editGrid->verticalHeader(), cells.rowHeight);
    setSectionSize(slotGrid->verticalHeader(), cells.rowHeight);
    setSectionSize(frameGrid->verticalHeader(), cells.frameRowHeight);
    // Every row at the unzoomed size at least; larger rows that do not fit are scrolled to.
    editGrid->setMinimumHeight(ElementRows * cells.frameRowHeight + frame + scrollBar);
    frameGrid->setFixedHeight(2 * cells.frameRowHeight + 2);
    for (const char *name : {"Label6", "Label5"})
        mForm.centralWidget()->findChild<QLabel *>(QLatin1String(name))->setFixedHeight(cells.frameRowHeight + 1);
    fitElementNames();
}

void GridZoom::fitElementNames()
{
    auto *slotGrid = mForm.centralWidget()->findChild<QTableWidget *>(QStringLiteral("SlotGrid"));
    // QTableWidget makes sizeHintForColumn protected, so it is called through the public base
    // class.
    const int widest = std::max(81, static_cast<QAbstractItemView *>(slotGrid)->sizeHintForColumn(0));
    // Whole names where there is room; the colours keep most of the width.
    const QWidget *page = slotGrid->parentWidget();
    // Capped at a quarter of the page, never under 81: names needing 200 on a page 600 wide get
    // 150.
    const int width = std::min(widest, std::max(81, page->width() / 4));
    // Only a real change resizes, so an unchanged width causes no new layout.
    if (slotGrid->columnWidth(0) != width) {
        slotGrid->setColumnWidth(0, width);
        slotGrid->setFixedWidth(width + 2);
    }
}

bool GridZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched->objectName() == QLatin1String("EditGrid")) {
        apply();
        // Returning false lets the grid handle its own resize as usual.
        return false;
    }
    if (event->type() != QEvent::Wheel)
        return false;
    auto *wheel = static_cast<QWheelEvent *>(event);
    // Without Ctrl the wheel scrolls as usual.
    if (!(wheel->modifiers() & Qt::ControlModifier))
        return false;
    // One step per notch; a touch pad's small movements add up to one.
    mWheel += wheel->angleDelta().y();
    for (; mWheel >= 120; mWheel -= 120)
        zoomIn();
    for (; mWheel <= -120; mWheel += 120)
        zoomOut();
    // Consumed, so a zooming wheel does not also scroll the grid.
    return true;
}

} // namespace editor
