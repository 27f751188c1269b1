/*
 * Edits the frame columns of the current glowshow from the Edit menu and the grids' context menu:
 * insert, duplicate, delete, move, clipboard, fill, fade, durations, effects and frames on marks.
 * The constructor builds each QAction from a table of member pointers, caption keys and handlers,
 * and each trigger passes through editing() and runGuarded(). Handlers turn the grid's selection
 * into a model::FrameRange, ask a model function for a SpliceColumns edit, and apply() pushes it
 * as one undo step and selects what it made. updateActions() recomputes what is enabled when the
 * range, the glowshow or the clipboard changes, and just before a grid menu opens.
 */
#include "editor/commands/TimelineCommands.h"

#include "editor/commands/Clipboard.h"
#include "editor/widgets/ColourEditor.h"
#include "editor/widgets/ControlText.h"
#include "editor/widgets/ErrorBox.h"
#include "editor/grids/GridWidgets.h"
#include "editor/commands/CommandHost.h"
#include "editor/document/EditorDocument.h"
#include "profiles/Profile.h"


#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace editor {

namespace {

// The action's step name with every "..." removed, used as the undo step and the dialog title.
QString dialogStepName(const QAction *action)
{
    return stepName(action).remove(QStringLiteral("..."));
}

} // namespace

TimelineCommands::TimelineCommands(CommandHost &form) : QObject(form.hostWidget()), mForm(form)
{
    // Object name "A" + key; the key names the caption in the language files.
    const struct {
        QAction *TimelineCommands::*action;
        const char *key;
        void (TimelineCommands::*handler)();
    } commands[] = {
        {&TimelineCommands::AInsertFrameBefore, "InsertFrameBefore", &TimelineCommands::insertBefore},
        {&TimelineCommands::AInsertFrameAfter, "InsertFrameAfter", &TimelineCommands::insertAfter},
        {&TimelineCommands::ADuplicateFrames, "DuplicateFrames", &TimelineCommands::duplicate},
        {&TimelineCommands::ADeleteFrames, "DeleteFrames", &TimelineCommands::remove},
        {&TimelineCommands::AMoveFramesLeft, "MoveFramesLeft", &TimelineCommands::moveLeft},
        {&TimelineCommands::AMoveFramesRight, "MoveFramesRight", &TimelineCommands::moveRight},
        {&TimelineCommands::ACut, "Cut", &TimelineCommands::cut},
        {&TimelineCommands::ACopy, "Copy", &TimelineCommands::copy},
        {&TimelineCommands::APaste, "Paste", &TimelineCommands::paste},
        {&TimelineCommands::AFillRange, "FillRange", &TimelineCommands::fill},
        {&TimelineCommands::AFadeRange, "FadeRange", &TimelineCommands::fade},
        {&TimelineCommands::ASetDurations, "SetDurations", &TimelineCommands::setDurations},
        {&TimelineCommands::AEffects, "Effects", &TimelineCommands::effects},
        {&TimelineCommands::AFramesOnMarks, "FramesOnMarks", &TimelineCommands::framesOnMarks},
    };
    // Every action starts disabled; updateActions() at the end of the constructor enables what
    // applies.
    for (const auto &c : commands)
        this->*c.action = makeAction(c.key, c.handler);
    AMoveFramesLeft->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left));
    AMoveFramesRight->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right));
    ACut->setShortcuts(QKeySequence::Cut);
    ACopy->setShortcuts(QKeySequence::Copy);
    APaste->setShortcuts(QKeySequence::Paste);
    ADuplicateFrames->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    ADeleteFrames->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    AEffects->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // The Edit menu gets a separator, then the same list the grid menus get.
    mForm.menu("EditMenu")->addSeparator();
    addTo(mForm.menu("EditMenu"));

    EditGridView *grid = &mForm.editGrid();
    connect(grid, &EditGridView::rangeChanged, this, &TimelineCommands::updateActions);
    // Marks come and go with a glowshow's song.
    connect(&mForm.document(), &EditorDocument::glowshowChanged, this, &TimelineCommands::updateActions);
    // The grids open the menu; it offers the commands as they are enabled at that moment.
    const GridMenuFiller fill = [this](QMenu &menu) {
        updateActions();
        addTo(&menu);
    };
    mForm.setGridMenuFiller(fill);
    // A clipboard change can make Paste possible or impossible.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TimelineCommands::updateActions);
    updateActions();
}

QAction *TimelineCommands::makeAction(const char *textKey, void (TimelineCommands::*handler)())
{
    auto *action = new QAction(mForm.hostWidget());
    action->setObjectName(QLatin1Char('A') + QString::fromLatin1(textKey));
    action->setEnabled(false);
    mForm.addCaption(textKey, [action](const QString &text) { action->setText(text); });
    // The enabled state can lag behind the document, so a trigger checks it and editing() again
    // before running the handler.
    connect(action, &QAction::triggered, this, [this, action, handler] {
        if (action->isEnabled() && editing())
            runGuarded(mForm.hostWidget(), [this, handler] { (this->*handler)(); });
    });
    return action;
}

std::vector<QAction *> TimelineCommands::menuActions() const
{
    // Null entries stand for separators in addTo().
    return {ACut,
            ACopy,
            APaste,
            nullptr,
            AInsertFrameBefore,
            AInsertFrameAfter,
            ADuplicateFrames,
            ADeleteFrames,
            AMoveFramesLeft,
            AMoveFramesRight,
            nullptr,
            AFillRange,
            AFadeRange,
            ASetDurations,
            AEffects,
            AFramesOnMarks};
}

void TimelineCommands::addTo(QMenu *menu) const
{
    for (QAction *a : menuActions()) {
        if (a)
            menu->addAction(a);
        else
            menu->addSeparator();
    }
}

// Commands act on the grid of the editing page only, and never while the preview plays.
bool TimelineCommands::editing() const
{
    return mForm.document().isLoaded() && mForm.editingAllowed() &&
           mForm.editingPageActive();
}

std::optional<model::FrameRange> TimelineCommands::selection() const
{
    // Grid rows count from 0, elements from 1; the last column is cut to the glowshow's, e.g. rows
    // 0..2 and columns 4..9 on an 8-column glowshow give columns 4..7, elements 1..3. A range that
    // starts past the last column gives none.
    const model::TGlowshow *g = mForm.document().current();
    const QRect cells = mForm.editGrid().range();
    if (!g || !cells.isValid() || cells.left() >= model::columnCount(*g))
        return std::nullopt;
    return model::FrameRange{cells.left(), std::min(cells.right(), model::columnCount(*g) - 1),
                             std::uint8_t(cells.top() + 1), std::uint8_t(cells.bottom() + 1)};
}

void TimelineCommands::updateActions()
{
    // With no editing allowed, g is null and every command is disabled.
    const model::TGlowshow *g = editing() ? mForm.document().current() : nullptr;
    const std::optional<model::FrameRange> range = g ? selection() : std::nullopt;
    const bool empty = g && model::columnCount(*g) == 0;
    const bool normal = g && g->Kind == model::KindNormal;
    const int columns = range ? range->columns() : 0;
    // Insert and Paste also work on an empty glowshow with no range, where they act at column 0.
    AInsertFrameBefore->setEnabled(g && (range || empty) && model::canInsertColumns(*g, 1));
    AInsertFrameAfter->setEnabled(AInsertFrameBefore->isEnabled());
    ADuplicateFrames->setEnabled(range && model::canInsertColumns(*g, columns));
    ADeleteFrames->setEnabled(range.has_value() && model::canEditRange(*g, *range));
    AMoveFramesLeft->setEnabled(range && model::canMoveColumns(*g, range->firstColumn, range->lastColumn, -1));
    AMoveFramesRight->setEnabled(range && model::canMoveColumns(*g, range->firstColumn, range->lastColumn, 1));
    ACopy->setEnabled(range.has_value());
    ACut->setEnabled(range.has_value());
    APaste->setEnabled(g && (range || empty) && mayHoldClip(QApplication::clipboard()->mimeData()));
    AFillRange->setEnabled(range && model::canEditRange(*g, *range));
    // A fade needs at least three columns; Set durations and Frames on marks need a normal
    // glowshow, the latter also at least one mark track.
    AFadeRange->setEnabled(range && columns >= 3);
    ASetDurations->setEnabled(range && normal);
    AEffects->setEnabled(g && (model::columnCount(*g) > 0 || model::canInsertColumns(*g, 1)));
    AFramesOnMarks->setEnabled(range && normal && !g->Song.Marks.empty());
}

void TimelineCommands::apply(std::optional<model::SpliceColumns> edit, QAction *command, const model::FrameRange &shown)
{
    // A null edit means the model refused the change; nothing is pushed or selected.
    if (!edit)
        return;
    // Undo shows the change at the range's first cell.
    if (edit->shown.element == 0)
        edit->shown.element = shown.firstElement;
    mForm.document().push(std::move(*edit), dialogStepName(command));
    showColumns(shown);
}

void TimelineCommands::showColumns(const model::FrameRange &shown)
{
    // The grids and the counts follow the document by themselves; the command only selects
    // what it made.
    const model::TGlowshow *g = mForm.document().current();
    const int count = g ? model::columnCount(*g) : 0;
    if (count > 0) {
        EditGridView *grid = &mForm.editGrid();
        // The range is clamped to the columns left, e.g. after deleting the last columns the first
        // column can equal the count and moves back by one.
        const int column = std::clamp(shown.firstColumn, 0, count - 1);
        const int row = std::clamp(int(shown.firstElement) - 1, 0, ElementRows - 1);
        const QModelIndex at = grid->model()->index(row, column);
        if (grid->currentIndex() != at)
            grid->setCurrentIndex(at);
        // Whole columns are selected as columns; otherwise the range is extended from the current
        // cell to the last cell.
        if (shown.wholeColumns())
            grid->selectColumns(std::min(shown.lastColumn, count - 1));
        else
            grid->extendRange(QPoint(std::min(shown.lastColumn, count - 1), shown.lastElement - 1));
    }
    updateActions();
}

void TimelineCommands::insertBefore()
{
    const auto range = selection();
    // Without a range the frame goes in at column 0; the new column is shown at the current row's
    // element.
    const int column = range ? range->firstColumn : 0;
    const int row = mForm.editGrid().currentIndex().isValid() ? mForm.editGrid().currentIndex().row() : 0;
    const auto element = std::uint8_t(row + 1);
    apply(model::insertColumn(mForm.content(), mForm.position().CurrentGlowshow, column, false), AInsertFrameBefore,
          {column, column, element, element});
}

void TimelineCommands::insertAfter()
{
    const auto range = selection();
    const int column = range ? range->lastColumn : 0;
    // The insert is made relative to the range's last column with `after` set, and the new column
    // is shown just past it, or at 0 without a range.
    const int at = range ? column + 1 : 0;
    const int row = mForm.editGrid().currentIndex().isValid() ? mForm.editGrid().currentIndex().row() : 0;
    const auto element = std::uint8_t(row + 1);
    apply(model::insertColumn(mForm.content(), mForm.position().CurrentGlowshow, column, true), AInsertFrameAfter,
          {at, at, element, element});
}

void TimelineCommands::duplicate()
{
    // The copies appear right after the range, e.g. columns 2..4 duplicated are shown at 5..7.
    if (const auto r = selection())
        apply(model::duplicateColumns(mForm.content(), mForm.position().CurrentGlowshow, r->firstColumn, r->lastColumn),
              ADuplicateFrames, {r->lastColumn + 1, r->lastColumn + r->columns(), r->firstElement, r->lastElement});
}

void TimelineCommands::remove()
{
    // After a delete the first deleted column's position is shown, clamped by showColumns() when
    // it is past the end.
    if (const auto r = selection())
        apply(model::deleteColumns(mForm.content(), mForm.position().CurrentGlowshow, r->firstColumn, r->lastColumn),
              ADeleteFrames, {r->firstColumn, r->firstColumn, r->firstElement, r->firstElement});
}

void TimelineCommands::moveLeft()
{
    // The moved range is shown at its new place, one column over.
    if (const auto r = selection())
        apply(model::moveColumns(mForm.content(), mForm.position().CurrentGlowshow, r->firstColumn, r->lastColumn, -1),
              AMoveFramesLeft, {r->firstColumn - 1, r->lastColumn - 1, r->firstElement, r->lastElement});
}

void TimelineCommands::moveRight()
{
    if (const auto r = selection())
        apply(model::moveColumns(mForm.content(), mForm.position().CurrentGlowshow, r->firstColumn, r->lastColumn, 1),
              AMoveFramesRight, {r->firstColumn + 1, r->lastColumn + 1, r->firstElement, r->lastElement});
}

void TimelineCommands::copy()
{
    const auto r = selection();
    const model::TGlowshow *g = mForm.document().current();
    if (r && g)
        QApplication::clipboard()->setMimeData(clipMimeData(model::copyClip(*g, *r)));
}

void TimelineCommands::cut()
{
    // The clip is taken before the clearRange edit, so the clipboard holds what was there.
    copy();
    if (const auto r = selection())
        apply(model::clearRange(mForm.content(), mForm.position().CurrentGlowshow, *r), ACut, *r);
}

void TimelineCommands::paste()
{
    // A clipboard that does not hold a readable clip is refused with a warning.
    const std::optional<model::Clip> clip = clipFromMimeData(QApplication::clipboard()->mimeData());
    if (!clip) {
        QMessageBox::warning(mForm.hostWidget(), QString::fromLatin1(ApplicationTitle), mForm.uiText("PasteRefused"));
        return;
    }
    const auto r = selection();
    const int glowshow = mForm.position().CurrentGlowshow;
    const int column = r ? r->firstColumn : 0;
    // A whole-column clip onto a whole-column selection goes through pasteColumns() and is shown
    // over all six elements.
    if (clip->wholeColumns && r && mForm.editGrid().wholeColumns()) {
        apply(model::pasteColumns(mForm.content(), glowshow, *clip, r->firstColumn, r->lastColumn), APaste,
              {column, column + clip->columns - 1, 1, 6});
        return;
    }
    // Otherwise cells are pasted at the range's first cell, element 1 for whole-column clips or
    // without a range; e.g. a 3-row clip at element 5 is shown up to element 6 and at most up to
    // column MaxCount - 1.
    const auto element = std::uint8_t(clip->wholeColumns || !r ? 1 : r->firstElement);
    const auto last = std::uint8_t(std::min(element + clip->rows - 1, 6));
    apply(model::pasteCells(mForm.content(), glowshow, *clip, column, element), APaste,
          {column, std::min(column + clip->columns - 1, model::MaxCount - 1), element, last});
}

// The colour is asked for, starting from the current cell's: the range takes what the user
// sees, never a stored value an on/off element does not show.
void TimelineCommands::fill()
{
    const auto r = selection();
    const model::TGlowshow *g = mForm.document().current();
    if (!r || !g)
        return;
    model::Colour colour;
    const QModelIndex current = mForm.editGrid().currentIndex();
    // The dialog starts from the current cell's colour as cellColour() reports it.
    model::cellColour(*g, current.column(), std::uint8_t(current.row() + 1), colour);
    ColourDialog dialog(
        colour, glowshowColours(*g), [this](std::string_view key) { return mForm.uiText(key); }, mForm.hostWidget());
    dialog.setWindowTitle(dialogStepName(AFillRange));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog ran an event loop: the glowshow may be gone or changed since.
    if (const auto now = selection(); now && mForm.document().current())
        apply(model::fillRange(mForm.content(), mForm.position().CurrentGlowshow, *now, dialog.colour()), AFillRange,
              *now);
}

void TimelineCommands::fade()
{
    // An element counts as on/off where the profile's ElementColors entry for it, indexed 1 to 6,
    // is zero or more.
    model::OnOffElements onOff{};
    for (int e = 1; e <= 6; ++e)
        onOff[std::size_t(e - 1)] = mForm.profile().ElementColors[e] >= 0;
    if (const auto r = selection())
        apply(model::fadeRange(mForm.content(), mForm.position().CurrentGlowshow, *r, onOff), AFadeRange, *r);
}

void TimelineCommands::setDurations()
{
    const auto r = selection();
    if (!r)
        return;
    // The dialog asks for a duration either for each column or for the whole range.
    QDialog dialog(mForm.hostWidget());
    dialog.setObjectName(QStringLiteral("DurationsDialog"));
    dialog.setWindowTitle(dialogStepName(ASetDurations));
    auto *layout = new QVBoxLayout(&dialog);
    auto *each = new QRadioButton(mForm.uiText("DurationEach"));
    auto *total = new QRadioButton(mForm.uiText("DurationTotal"));
    each->setObjectName(QStringLiteral("DurationEach"));
    total->setObjectName(QStringLiteral("DurationTotal"));
    each->setChecked(true);
    auto *value = new QSpinBox;
    value->setObjectName(QStringLiteral("DurationValue"));
    // The spin box allows up to 65535 ms per column times MaxCount, enough for a total over every
    // column.
    value->setRange(0, 65535 * model::MaxCount);
    value->setSingleStep(100);
    // current() is not null here, since selection() returns nothing without a current glowshow.
    const auto &frames = mForm.document().current()->Frames;
    // The first selected column's duration is the starting value, or 0 when it has no frame.
    value->setValue(std::size_t(r->firstColumn) < frames.size() ? frames[std::size_t(r->firstColumn)].Duration : 0);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    for (QWidget *w : {static_cast<QWidget *>(each), static_cast<QWidget *>(total), static_cast<QWidget *>(value),
                       static_cast<QWidget *>(buttons)})
        layout->addWidget(w);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // "Each" gives every column the value capped at 65535, e.g. 500 over 4 columns gives four
    // 500s; "Total" lets spreadDuration() share the value over the columns.
    const std::vector<std::uint16_t> durations =
        each->isChecked()
            ? std::vector<std::uint16_t>(std::size_t(r->columns()), std::uint16_t(std::min(value->value(), 65535)))
            : model::spreadDuration(value->value(), r->columns());
    // An empty result from spreadDuration() is reported as a total too long to share out, and
    // nothing changes.
    if (durations.empty()) {
        QMessageBox::warning(mForm.hostWidget(), QString::fromLatin1(ApplicationTitle), mForm.uiText("DurationTooLong"));
        return;
    }
    apply(model::setDurations(mForm.content(), mForm.position().CurrentGlowshow, r->firstColumn, r->lastColumn,
                              durations),
          ASetDurations, *r);
}

} // namespace editor
