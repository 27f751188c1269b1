/*
 * Wires undo and redo actions to the edit history's QUndoStack and keeps their enabled state and
 * captions in step with it. Every change of the stack's index and every caption refresh reruns
 * updateActions. When the history reports a restored step, the host brings that step's place into
 * view.
 */
#include "editor/commands/UndoCommands.h"

#include "editor/widgets/ControlText.h"
#include "editor/widgets/ErrorBox.h"
#include "editor/widgets/PageWidgets.h"
#include "editor/commands/CommandHost.h"
#include "editor/document/EditorDocument.h"
#include "profiles/Profile.h"

#include <QUndoStack>
#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace editor {

UndoCommands::UndoCommands(CommandHost &form) : QObject(form.hostWidget()), mForm(form)
{
    EditHistory &history = form.history();
    // Undo and redo wait while the preview plays, as every other change does.
    mUndo = form.addCommand("AUndo", false, [&form] {
        if (form.editingAllowed())
            form.history().stack().undo();
    });
    mRedo = form.addCommand("ARedo", false, [&form] {
        if (form.editingAllowed())
            form.history().stack().redo();
    });
    mUndo->setShortcut(QKeySequence::Undo);
    // Redo answers both Ctrl+Shift+Z and Ctrl+Y.
    mRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // The caption text itself is ignored: both captions depend on the current step names, so
    // updateActions rebuilds them from the stack.
    form.addCaption("Undo", [this](const QString &) { updateActions(); });

    connect(&history.stack(), &QUndoStack::indexChanged, this, &UndoCommands::updateActions);
    connect(&history, &EditHistory::restored, this, [&form](const model::EditPlace &place) {
        runGuarded(form.hostWidget(), [&form, place] { form.showPlace(place); });
    });
}

void UndoCommands::addMenu()
{
    // The menu starts without a title; the title arrives with the captions under the key EditMenu.
    QMenu *menu = named(mForm.mainMenu()->addMenu(QString()), "EditMenu");
    menu->addAction(mUndo);
    menu->addAction(mRedo);
    mForm.addCaption("EditMenu", [menu](const QString &t) { menu->setTitle(t); });
}

void UndoCommands::updateActions()
{
    const QUndoStack &stack = mForm.history().stack();
    // An empty step name gives the plain caption; otherwise the step text fills the named
    // caption's placeholder, so a step called "Fill" gives the UndoStep text with "Fill" in it.
    auto name = [this](QAction *action, bool available, const QString &step, const char *plain, const char *named) {
        // Enabled only while the stack has a step in that direction and editing is allowed.
        action->setEnabled(available && mForm.editingAllowed());
        action->setText(step.isEmpty() ? captionText(mForm.uiText(plain).toStdString())
                                       : captionText(mForm.uiText(named).arg(step).toStdString()));
    };
    name(mUndo, stack.canUndo(), stack.undoText(), "Undo", "UndoStep");
    name(mRedo, stack.canRedo(), stack.redoText(), "Redo", "RedoStep");
}

} // namespace editor
