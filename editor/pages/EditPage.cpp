/*
 * Builds the edit page and keeps its tabs, grids and device view in step with the document. The
 * glowshow list, the three option tabs, the grid block and the device view are laid out here; row
 * 0 of the grid block stays empty until addSongStrip places the song strip there. Selection
 * signals from EditGrid and SlotGrid reach selectCell and selectElement, which write
 * EditingPosition in the document and show or hide the element and frame tabs. Document signals
 * about the current glowshow's cells or columns read the shown cell again, and any such change
 * schedules one redraw of the device view. showSelectedGlowshow sets the current glowshow, sizes
 * the grids, clears the current cell and emits glowshowShown, which makes the song strip read its
 * song.
 */
#include "editor/pages/EditPage.h"

#include "editor/document/EditorDocument.h"
#include "editor/grids/GridWidgets.h"
#include "editor/grids/SongStrip.h"
#include "editor/pages/GlowshowPage.h"
#include "editor/pages/SelectedFramePage.h"
#include "editor/pages/SlotOperationsPage.h"
#include "editor/widgets/ControlText.h"
#include "editor/widgets/DXDraw.h"
#include "editor/widgets/ErrorBox.h"
#include "preview/FrameDrawing.h"
#include "preview/QtDrawingSurface.h"
#include "profiles/Profile.h"
#include "settings/LanguageFile.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace editor {

EditPage::EditPage(EditorDocument &document, const profiles::TProfile &profile, const settings::LanguageTexts &texts,
                   TextOf text, CommandOf command, std::function<bool(int)> hidden)
    : mDocument(document), mProfile(profile), mCommand(command), mHidden(std::move(hidden)),
      mLiveSurface(std::make_unique<preview::QtDrawingSurface>())
{
    setObjectName(QStringLiteral("Tab2"));
    glowshows = new GlowshowPage(document, profile, text, command);
    slotOperations = new SlotOperationsPage(document, text, command);
    selectedFrame = new SelectedFramePage(document, profile, text, command);

    auto *page = new QVBoxLayout(this);
    auto *upper = new QHBoxLayout;
    // The glowshow list sits left of the tabs; the tab widget gets stretch 1, so it takes all the
    // width to spare.
    glowshows->addListTo(*upper);
    PageControl2 = named(new QTabWidget, "PageControl2");
    PageControl2->addTab(glowshows, QStringLiteral("Glowshow options"));
    PageControl2->addTab(slotOperations, QStringLiteral("Slot operations"));
    PageControl2->addTab(selectedFrame, QStringLiteral("Selected frame"));
    upper->addWidget(PageControl2, 1);
    // Height to spare goes to the grids.
    page->addLayout(upper);
    // The device view beside the grids: the row grows with the window until the view is 1x.
    auto *gridRow = new QHBoxLayout;
    auto *gridColumn = new QVBoxLayout;
    createGrids(gridColumn, texts);
    gridRow->addLayout(gridColumn, 1);
    LiveView = named(new editor::DXDraw(mLiveSurface.get()), "LiveView");
    LiveView->setWholeMultiples(false);
    gridRow->addWidget(LiveView);
    page->addLayout(gridRow, 1);
    // Must follow createGrids, because it connects to EditGrid, SlotGrid and their selection
    // model.
    connectDocument();
}

EditPage::~EditPage() = default;

void EditPage::createGrids(QBoxLayout *page, const settings::LanguageTexts &texts)
{
    // Kept in mGrids so addSongStrip can later fill row 0, column 1 above FrameGrid.
    auto *grids = mGrids = new QGridLayout;
    grids->setSpacing(0);
    Label6 = label("Label6", "");
    Label5 = label("Label5", "");
    auto *captions = new QVBoxLayout;
    captions->setSpacing(0);
    captions->setContentsMargins(0, 0, 4, 0); // the captions must not touch FrameGrid
    for (QLabel *l : {Label6, Label5}) {
        l->setFixedHeight(GridRowHeight + 1);
        captions->addWidget(l);
    }
    // EditGrid is made first because FrameGrid and SlotGrid are built on it.
    EditGrid = named(new EditGridView(mDocument, mProfile, texts, mHidden), "EditGrid");
    FrameGrid = named(new FrameGridView(mDocument, *EditGrid, texts), "FrameGrid");
    FrameGrid->setDurationMergeId(MergeDuration);
    SlotGrid = named(new SlotGridView(*EditGrid), "SlotGrid");

    // Row 0 is the song strip's.
    grids->addLayout(captions, 1, 0);
    grids->addWidget(FrameGrid, 1, 1);
    // Beside its rows of EditGrid even where the captions above make the column wider.
    grids->addWidget(SlotGrid, 2, 0, Qt::AlignTop | Qt::AlignRight);
    grids->addWidget(EditGrid, 2, 1);
    grids->setColumnStretch(1, 1);
    page->addLayout(grids);
}

// Selecting a cell or an element shows it on the pages; a change of the current glowshow's
// cells or columns shows them again.
void EditPage::connectDocument()
{
    // Wraps a handler so that each call, with whatever arguments the signal sends, runs inside
    // runGuarded on this page.
    auto guarded = [this](auto show) {
        return [this, show](auto... arguments) { runGuarded(this, [&] { show(arguments...); }); };
    };
    // Only changes to the glowshow now shown refresh the pages; edits to other glowshows are
    // ignored.
    auto current = [this](int glowshow) { return glowshow == mDocument.position().CurrentGlowshow; };
    connect(EditGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            guarded([this](const QModelIndex &cell, const QModelIndex &) {
                // An invalid current index becomes column and row -1, which selectCell rejects,
                // hiding the frame tab and marking the selection empty.
                selectCell(cell.isValid() ? cell.column() : -1, cell.isValid() ? cell.row() : -1);
            }));
    connect(SlotGrid, &QTableWidget::currentCellChanged, this, guarded([this](int row, int, int, int) {
                // SlotGrid reports row -1 when it loses its current cell; that is ignored, so the
                // element tab stays as it was.
                if (row >= 0)
                    selectElement(row, true);
            }));
    connect(&mDocument, &EditorDocument::cellsChanged, this, guarded([this, current](int g, int first, int last) {
        if (current(g))
            showCells(first, last);
    }));
    connect(&mDocument, &EditorDocument::columnsChanged, this, guarded([this, current](int g) {
        if (current(g))
            showColumns();
    }));

    // The device view shows the current column of the current glowshow.
    for (auto signal : {&EditorDocument::columnsChanged, &EditorDocument::glowshowChanged})
        connect(&mDocument, signal, this, [this](int) { scheduleLiveView(); });
    connect(&mDocument, &EditorDocument::cellsChanged, this, [this] { scheduleLiveView(); });
    connect(EditGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { scheduleLiveView(); });
}

void EditPage::addSongStrip(playback::SongStore &songs, FileDialogs &dialogs, const settings::LanguageTexts &texts)
{
    // Call after the constructor, since it needs EditGrid and mGrids; until then mSongStrip is
    // null and every use of it here checks for that.
    mSongStrip = new SongStrip(mDocument, *EditGrid, songs, dialogs, texts);
    mGrids->addWidget(mSongStrip, 0, 1);
    connect(mSongStrip, &SongStrip::levelsChanged, SlotGrid, &SlotGridView::setLevels);
    // Each glowshowShown makes the strip read the song of the glowshow just shown.
    connect(this, &EditPage::glowshowShown, mSongStrip, &SongStrip::showSong);
    // Starts on the current element (1-based), so the strip shows the same channel that SlotGrid
    // marks.
    mSongStrip->setElement(mDocument.position().CurrentElement);
}

void EditPage::setGridMenuFiller(const GridMenuFiller &fill)
{
    EditGrid->setMenuFiller(fill);
    FrameGrid->setMenuFiller(fill);
}

void EditPage::goToCell(int column, int row)
{
    // Changing the current index fires currentChanged, so the cell is shown through selectCell
    // like a click.
    EditGrid->setCurrentIndex(EditGrid->model()->index(row, column));
}

void EditPage::redrawCell(int column, int row)
{
    EditGrid->redrawCell(column, row);
}

int EditPage::selectedElementRow() const
{
    return SlotGrid->currentRow();
}

void EditPage::setElementNames(const QStringList &names)
{
    // Elements are numbered from 1; the loop stops at whichever runs out first, so with 8 names
    // and 6 rows only names 1 to 6 are set.
    for (int n = 1; n <= names.size() && n <= ElementRows; ++n)
        SlotGrid->setElementName(n, names[n - 1]);
    slotOperations->setElementNames(names);
}

QString EditPage::elementName(int element) const
{
    return SlotGrid->elementName(element);
}

void EditPage::showTexts(const settings::LanguageTexts &texts)
{
    const std::pair<QWidget *, int> tabs[] = {{glowshows, 16}, {slotOperations, 17}, {selectedFrame, 18}};
    // Each tab is found by its page, so captions land right even while a tab is hidden.
    for (const auto &[page, n] : tabs)
        PageControl2->setTabText(PageControl2->indexOf(page), captionText(texts.s(n)));
    showCaptions(texts, {{Label6, 41}, {Label5, 42}});
    glowshows->showTexts(texts);
    slotOperations->showTexts(texts);
    selectedFrame->showTexts(texts);
    SlotGrid->setLevelCaption(editorText(texts, "LevelMeter"));
    if (mSongStrip)
        mSongStrip->showTexts(texts);
}

void EditPage::setTabVisible(QWidget *page, bool visible)
{
    PageControl2->setTabVisible(PageControl2->indexOf(page), visible);
}

void EditPage::showSelectedGlowshow(bool turnToOptions)
{
    scheduleLiveView();
    EditingPosition &pos = mDocument.position();
    const model::TDocument &doc = mDocument.content();
    const int row = glowshows->selectedLine();
    const model::TGlowshow *g = doc.glowshow(row);
    // With no glowshow on the selected line, the page shows an empty grid instead.
    if (!g) {
        showNoGlowshow();
        return;
    }
    // Set before showGlowshowProperties, which reads CurrentGlowshow to decide which move commands
    // apply.
    pos.CurrentGlowshow = std::uint8_t(row);
    showGlowshowProperties();
    // Showing is not editing: a glowshow without columns, or with channels of uneven step
    // counts, is shown as it is and changed only by an edit that needs it.
    setGridColumns(shownColumns(g));
    FrameGrid->fill();
    // Index 0 is the glowshow options tab.
    if (turnToOptions)
        PageControl2->setCurrentIndex(0);
    // The element and frame tabs stay hidden until a cell or element is selected in the new
    // glowshow.
    setTabVisible(slotOperations, false);
    setTabVisible(selectedFrame, false);
    // No cell is current until the user selects one again; the grid must not keep one
    // either, or choosing the same position in this glowshow would not select it.
    forgetCurrentCell();
    EditGrid->viewport()->update();
    emit glowshowShown();
}

void EditPage::showNoGlowshow()
{
    glowshows->showNoGlowshow();
    for (const char *name : {"AGlowCopy", "ADelGlow", "AGlowMoveUp", "AGlowMoveDown"})
        mCommand(name)->setEnabled(false);
    setGridColumns(0);
    setTabVisible(slotOperations, false);
    setTabVisible(selectedFrame, false);
    emit glowshowShown();
}

void EditPage::showGlowshowProperties()
{
    const model::TDocument &doc = mDocument.content();
    const model::TGlowshow *g = mDocument.current();
    if (!g)
        return;
    const int row = mDocument.position().CurrentGlowshow;
    const bool normal = g->Kind == model::KindNormal;
    for (const char *name : {"AGlowCopy", "ADelGlow"})
        mCommand(name)->setEnabled(true);
    // Commands that act on every frame only apply to normal glowshows.
    for (const char *name : {"AClearAllFrames", "ACopyAllFrames", "ADelAllFrames"})
        mCommand(name)->setEnabled(normal);
    // The last glowshow cannot move down and the first cannot move up: with 3 glowshows, row 2
    // disables move down and row 0 disables move up.
    mCommand("AGlowMoveDown")->setEnabled(row < int(doc.Glowshows.size()) - 1);
    mCommand("AGlowMoveUp")->setEnabled(row > 0);
    glowshows->showProperties();
    emit glowshowShown();
}

void EditPage::showColumns()
{
    if (!mDocument.current())
        return;
    // After the column count changes, the shown count is updated, a frame past the end is dropped,
    // and the remaining cell is read again.
    glowshows->showFrameCount();
    dropStaleSelection();
    showCurrentCell();
}

void EditPage::showCells(int firstColumn, int lastColumn)
{
    const QModelIndex current = EditGrid->currentIndex();
    // The range is inclusive: with first 2 and last 4, a current cell in column 4 is read again,
    // one in column 5 is not.
    if (current.isValid() && current.column() >= firstColumn && current.column() <= lastColumn)
        showCurrentCell();
}

void EditPage::showCurrentCell()
{
    // Selecting the cell or element again reads it anew; the user stays on the page they are on.
    const int page = PageControl2->currentIndex();
    const QModelIndex current = EditGrid->currentIndex();
    // The cell wins when the frame tab is visible; otherwise the element is read again,
    // CurrentElement being 1-based while rows start at 0. With neither tab visible there is
    // nothing to read, so the page is left alone.
    if (current.isValid() && PageControl2->isTabVisible(PageControl2->indexOf(selectedFrame)))
        selectCell(current.column(), current.row());
    else if (PageControl2->isTabVisible(PageControl2->indexOf(slotOperations)))
        selectElement(mDocument.position().CurrentElement - 1, false);
    else
        return;
    // selectCell turns to the frame tab, so the saved page is restored, but only if it is still
    // visible.
    if (PageControl2->isTabVisible(page))
        PageControl2->setCurrentIndex(page);
}

void EditPage::selectCell(int column, int row)
{
    EditingPosition &pos = mDocument.position();
    // row + 1 is the 1-based element; a hidden element, a row past ElementRows or a missing cell
    // leaves no frame to show.
    if (!mDocument.isLoaded() || column < 0 || row < 0 || row >= ElementRows || mHidden(row + 1)) {
        setTabVisible(selectedFrame, false);
        pos.SelectionEmpty = 1;
        return;
    }
    setTabVisible(slotOperations, true);
    setTabVisible(selectedFrame, true);
    // bringForward is false so the element tab does not come to the front; the frame tab is made
    // current right after.
    selectElement(row, false);
    PageControl2->setCurrentWidget(selectedFrame);

    // CurrentFrame holds 8 bits, so columns past 255 are held there: column 300 is stored as 255.
    pos.CurrentFrame = std::uint8_t(std::min(column, 255));
    pos.CurrentEntry = mDocument.FindEntry(std::uint8_t(row + 1), pos.CurrentFrame);
    // A position the arrays do not hold is treated as no entry.
    const model::TGlowshow *g = mDocument.current();
    // Normal glowshows look the entry up by frame then entry, other kinds by entry then frame; if
    // the arrays do not hold it, the frame tab shows no entry.
    if (pos.CurrentEntry != model::NoEntry && g &&
        !(g->Kind == model::KindNormal ? mDocument.entryAt(pos.CurrentFrame, pos.CurrentEntry) != nullptr
                                       : mDocument.stepAt(pos.CurrentEntry, pos.CurrentFrame) != nullptr))
        pos.CurrentEntry = model::NoEntry;

    mCommand("AAddNewFrame")->setEnabled(false);
    if (pos.CurrentEntry != model::NoEntry)
        selectedFrame->showEntry();
    else
        selectedFrame->showNoEntry();
}

void EditPage::selectElement(int row, bool bringForward)
{
    if (!mDocument.isLoaded() || row < 0 || row >= ElementRows)
        return;
    setTabVisible(slotOperations, true);
    if (bringForward)
        PageControl2->setCurrentWidget(slotOperations);
    slotOperations->showElement(row);
    if (mSongStrip)
        mSongStrip->setElement(row + 1);
}

void EditPage::forgetCurrentCell()
{
    {
        // Blocked so clearing does not fire currentChanged, which would run selectCell with -1 and
        // schedule another redraw; the block ends at the closing brace.
        const QSignalBlocker block(EditGrid->selectionModel());
        EditGrid->selectionModel()->clear();
    }
    mDocument.position().SelectionEmpty = 1;
}

void EditPage::setGridColumns(int columns)
{
    // Both grids get the same count, so FrameGrid's columns stay over EditGrid's.
    EditGrid->setColumns(columns);
    FrameGrid->setColumns(columns);
}

void EditPage::dropStaleSelection()
{
    // A selected frame past the new count no longer exists: nothing may be read or written
    // through it.
    EditingPosition &pos = mDocument.position();
    const model::TGlowshow *g = mDocument.current();
    // A frame inside the new count stays selected: with 8 columns, frame 7 is kept and frame 10 is
    // dropped.
    if (g && pos.CurrentFrame < model::columnCount(*g))
        return;
    pos.CurrentEntry = model::NoEntry;
    pos.SelectionEmpty = 1;
    setTabVisible(selectedFrame, false);
}

void EditPage::scheduleLiveView()
{
    // Many changes in one round of the event loop (a drag, a macro) draw the view once.
    if (mLiveViewPending)
        return;
    mLiveViewPending = true;
    // A zero-delay shot runs after the current events; the flag is cleared before drawing, so a
    // change made while drawing schedules one more redraw.
    QTimer::singleShot(0, this, [this] {
        mLiveViewPending = false;
        runGuarded(this, [this] { updateLiveView(); });
    });
}

void EditPage::updateLiveView()
{
    // Only a loaded document with a line selected in the list, and only a normal glowshow, shows
    // the device view.
    const model::TGlowshow *g = mDocument.isLoaded() && glowshows->selectedLine() >= 0 ? mDocument.current() : nullptr;
    const bool shown = g && g->Kind == model::KindNormal;
    LiveView->setVisible(shown);
    if (!shown)
        return;
    // A playing frame takes precedence over the current cell; with no current cell, column -1
    // becomes 0.
    const int column = mPlayingFrame >= 0 ? mPlayingFrame : std::max(EditGrid->currentIndex().column(), 0);
    try {
        preview::drawGlowshowFrame(*mLiveSurface, mProfile, *g, std::size_t(column));
    } catch (const std::exception &) {
        // As in playback, a skin that cannot be drawn keeps the last picture without a message.
    }
    LiveView->setShownFrame(column);
}

void EditPage::showPlayingFrame(int glowshow, int frame)
{
    // Frame -1 means playback stopped and is taken from any glowshow, so stopping always returns
    // the view to the current cell; frames of another glowshow are ignored.
    if (glowshow != mDocument.position().CurrentGlowshow && frame >= 0)
        return;
    mPlayingFrame = frame;
    // When stopped, the grid scrolls back to the current cell's column; row -1 becomes 0, so the
    // index passed to scrollTo is always valid.
    const int column = frame >= 0 ? frame : EditGrid->currentIndex().column();
    if (column >= 0 && column < EditGrid->model()->columnCount())
        EditGrid->scrollTo(EditGrid->model()->index(std::max(EditGrid->currentIndex().row(), 0), column));
    // Drawn now, not on the next round: the picture changes when the sound says so.
    updateLiveView();
}

} // namespace editor
