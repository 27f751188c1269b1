#pragma once

#include "editor/grids/GridMenu.h"
#include "model/Edits.h"

#include <QString>

#include <functional>
#include <string_view>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace model {
struct TDocument;
}
namespace playback {
class SongStore;
}
namespace preview {
class ImageList;
}
namespace profiles {
struct TProfile;
}
namespace settings {
class SettingsStore;
}

namespace editor {

class EditGridView;
class EditHistory;
class EditorDocument;
class FileDialogs;
struct EditingPosition;

// The one face of the window that the command groups see: the document, the profile, the
// texts, the action list, the grids and what the user has chosen; never a page's widgets.
// The window implements it.
class CommandHost {
public:
    virtual ~CommandHost() = default;

    // The window: parent of the command objects, their actions and dialogs.
    virtual QWidget *hostWidget() = 0;
    virtual EditorDocument &document() = 0;
    virtual EditHistory &history() = 0;
    // The document's content; it changes only through the history.
    virtual const model::TDocument &content() const = 0;
    // Where the user is editing: the current glowshow, cell and copy target.
    virtual EditingPosition &position() = 0;
    virtual profiles::TProfile &profile() = 0;
    // The executable's folder, with a trailing separator.
    virtual QString programDir() const = 0;
    virtual settings::SettingsStore &settingsStore() = 0;
    virtual FileDialogs &fileDialogs() const = 0;

    // A text of the editor's additions in the chosen language, and a caption kept in it.
    virtual QString uiText(std::string_view key) const = 0;
    virtual void addCaption(std::string_view key, std::function<void(const QString &)> apply) = 0;

    virtual QAction *addCommand(const char *name, bool enabled, std::function<void()> handler) = 0;
    virtual QAction *command(std::string_view name) const = 0;
    virtual QMenu *menu(std::string_view name) const = 0;
    virtual QMenuBar *mainMenu() = 0;

    // False while the preview plays: nothing may change the document meanwhile.
    virtual bool editingAllowed() const = 0;
    // The editing page is shown and usable, with a glowshow chosen.
    virtual bool editingPageActive() const = 0;
    virtual bool askToSaveChanges() = 0;
    virtual void openDocumentFile(const QString &fileName) = 0;
    virtual void openRecoveredCopy(const QString &copyPath, const QString &originalName) = 0;
    // Brings a glowshow and cell into sight, keeping to what exists now.
    virtual void showPlace(const model::EditPlace &place) = 0;
    // Tells how a command ended in the status bar (an export's file, an import's Ids).
    virtual void showStatus(const QString &message) = 0;
    virtual bool isElementHidden(int element) const = 0;

    // The glowshow chosen in the list (-1: none) and the list's label of a glowshow.
    virtual int chosenGlowshow() const = 0;
    virtual QString glowshowLabel(int glowshow) const = 0;
    // An element's name (1..6) as the grid shows it.
    virtual QString elementName(int element) const = 0;
    // The colour grid, for the commands of a range, and the menu both grids open.
    virtual EditGridView &editGrid() = 0;
    virtual void setGridMenuFiller(const GridMenuFiller &fill) = 0;
    // The preview's speed (track bar position, 0 for 100 % to 100 for 50 %) and repeat switch.
    virtual int previewSpeed() const = 0;
    virtual bool previewLoop() const = 0;
    // The device pictures of the current profile, as the preview draws them.
    virtual preview::ImageList &deviceImages() = 0;
    // The songs of the open document, read once in the background.
    virtual playback::SongStore &songStore() = 0;
    // While a song plays: the device view shows this frame of the glowshow and the grid keeps
    // it in sight; -1 returns both to the current cell.
    virtual void showPlayingFrame(int glowshow, int frame) = 0;
};

} // namespace editor
