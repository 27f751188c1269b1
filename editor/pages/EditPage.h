#pragma once

#include "settings/EditorTexts.h"
#include "editor/widgets/DXDraw.h"
#include "editor/grids/GridMenu.h"
#include "editor/widgets/PageWidgets.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QBoxLayout;
class QTabWidget;

namespace preview {
class QtDrawingSurface;
} // namespace preview

namespace profiles {
struct TProfile;
}

namespace settings {
struct LanguageTexts;
}
namespace playback {
class SongStore;
}
class QGridLayout;

namespace editor {

class EditGridView;
class FileDialogs;
class SongStrip;
class EditorDocument;
class FrameGridView;
class GlowshowPage;
class SelectedFramePage;
class SlotGridView;
class SlotOperationsPage;

// The "Edit glowshows" page (object name Tab2): the glowshow list and its three pages above the
// grids and the device view. It shows the selected glowshow and cell, and follows the
// document's changes of the current glowshow's cells and columns.
class EditPage : public QWidget {
    Q_OBJECT
public:
    // `hidden` says whether an element's row is hidden now.
    EditPage(EditorDocument &document, const profiles::TProfile &profile, const settings::LanguageTexts &texts,
             TextOf text, CommandOf command, std::function<bool(int element)> hidden);
    ~EditPage() override;

    // Shows the glowshow selected in the list with no cell selected; `turnToOptions` turns to
    // its options page.
    void showSelectedGlowshow(bool turnToOptions);
    // The selected glowshow's values and which of its commands are offered.
    void showGlowshowProperties();
    // Shows the values of the selected cell again, on the page the user is on.
    void showCurrentCell();
    // The cell of EditGrid the user selected, or none (-1).
    void selectCell(int column, int row);
    // Shows the element of a grid row on the slot page; `bringForward` also turns to it.
    void selectElement(int row, bool bringForward);
    // Shows the frame of the grid's current column on the device view, or hides the view when
    // no normal glowshow is shown; at most once per round of the event loop.
    void scheduleLiveView();
    void updateLiveView();
    // While a song plays: the device view shows `frame` of `glowshow` (when it is the one shown)
    // and the grid keeps it in sight; -1 shows the current cell again.
    void showPlayingFrame(int glowshow, int frame);
    preview::QtDrawingSurface &liveSurface() { return *mLiveSurface; }

    // The three pages above the grids, each with its own face.
    GlowshowPage &glowshowPage() { return *glowshows; }
    SlotOperationsPage &slotOperationsPage() { return *slotOperations; }
    SelectedFramePage &selectedFramePage() { return *selectedFrame; }
    // The grid of cells, for commands that select the ranges they made.
    EditGridView &editGrid() { return *EditGrid; }
    // The song strip above FrameGrid, reading its songs from `songs`.
    void addSongStrip(playback::SongStore &songs, FileDialogs &dialogs, const settings::LanguageTexts &texts);
    // The strip playback moves the play-head of; nullptr before addSongStrip.
    SongStrip *songStrip() { return mSongStrip; }
    // The menu both grids open on a right click.
    void setGridMenuFiller(const GridMenuFiller &fill);
    // Makes a cell of EditGrid current, as a click on it does.
    void goToCell(int column, int row);
    void redrawCell(int column, int row);
    // The grid row of the element the user selected beside the grid, or -1.
    int selectedElementRow() const;
    // The names of the chosen profile's six elements, beside the grid and in the copy target list.
    void setElementNames(const QStringList &names);
    // The name shown for element 1..6.
    QString elementName(int element) const;
    void showTexts(const settings::LanguageTexts &texts);

signals:
    // Another glowshow, or none, is shown: the commands that depend on it may change.
    void glowshowShown();

private:
    GlowshowPage *glowshows;
    SlotOperationsPage *slotOperations;
    SelectedFramePage *selectedFrame;
    QTabWidget *PageControl2;
    QLabel *Label5, *Label6; // the captions beside FrameGrid
    SlotGridView *SlotGrid;
    FrameGridView *FrameGrid;
    EditGridView *EditGrid;
    editor::DXDraw *LiveView;
    QGridLayout *mGrids = nullptr;
    SongStrip *mSongStrip = nullptr;

    void createGrids(QBoxLayout *page, const settings::LanguageTexts &texts);
    void connectDocument();
    void showNoGlowshow();
    void showColumns();
    void showCells(int firstColumn, int lastColumn);
    // Sets the column count of EditGrid and FrameGrid.
    void setGridColumns(int columns);
    // Leaves EditGrid without a current cell and the colour controls without an entry.
    void forgetCurrentCell();
    // Forgets a selected cell that no longer exists.
    void dropStaleSelection();
    void setTabVisible(QWidget *page, bool visible);

    EditorDocument &mDocument;
    const profiles::TProfile &mProfile;
    CommandOf mCommand;
    std::function<bool(int)> mHidden;
    std::unique_ptr<preview::QtDrawingSurface> mLiveSurface;
    bool mLiveViewPending = false;
    int mPlayingFrame = -1;
};

} // namespace editor
