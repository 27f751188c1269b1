/*
 * Registers the import, export and check commands with the host and enables them from the
 * document's state. Each action is created under the name "A" plus its key, and its caption is
 * bound to the bare key. updateActions later finds the actions again by that name through the
 * host, so no pointers are kept.
 */
#include "editor/commands/TransferCommands.h"

#include "editor/commands/CommandHost.h"
#include "editor/document/EditorDocument.h"
#include "profiles/Profile.h"

#include <QAction>
#include <QListWidget>

namespace editor {

TransferCommands::TransferCommands(CommandHost &form) : QObject(form.hostWidget()), mForm(form)
{
    // Object name "A" + key; the key names the caption in the language files.
    const struct {
        const char *key;
        void (TransferCommands::*run)();
    } commands[] = {
        {"ImportGlowshows", &TransferCommands::importGlowshows},
        {"ImportAnimation", &TransferCommands::importAnimation},
        {"ExportAnimation", &TransferCommands::exportAnimation},
        {"ExportStoryboard", &TransferCommands::exportStoryboard},
        {"ExportVideo", &TransferCommands::exportVideo},
        {"CheckFile", &TransferCommands::checkFile},
    };
    for (const auto &c : commands) {
        const std::string name = std::string("A") + c.key;
        // The member pointer is captured by value, because the local table ends with the
        // constructor while the action lives on.
        QAction *action = form.addCommand(name.c_str(), false, [this, run = c.run] { (this->*run)(); });
        form.addCaption(c.key, [action](const QString &t) { action->setText(t); });
    }
}

void TransferCommands::updateActions()
{
    const bool loaded = mForm.document().isLoaded();
    // With no document loaded no glowshow is looked up, so every export command stays disabled.
    const model::TGlowshow *g =
        loaded ? mForm.content().glowshow(mForm.chosenGlowshow()) : nullptr;
    mForm.command("AExportAnimation")->setEnabled(g && g->Kind == model::KindNormal);
    mForm.command("AExportStoryboard")->setEnabled(g != nullptr);
    // A Clublight glowshow is refused with the reason.
    mForm.command("AExportVideo")->setEnabled(g != nullptr);
    mForm.command("ACheckFile")->setEnabled(loaded);
    // Both imports need a loaded document that has room for one more glowshow.
    const bool room = loaded && mForm.content().canAddGlowshow();
    mForm.command("AImportGlowshows")->setEnabled(room);
    mForm.command("AImportAnimation")->setEnabled(room);
}

} // namespace editor
