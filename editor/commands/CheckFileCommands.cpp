// File > Check file...: the findings of the open document, and showing the one chosen.
#include "editor/commands/TransferCommands.h"

#include "editor/dialogs/CheckFileDialog.h"
#include "editor/widgets/ErrorBox.h"
#include "editor/grids/GridGeometry.h"
#include "editor/commands/CommandHost.h"
#include "editor/document/EditorDocument.h"
#include "profiles/Profile.h"
#include "model/CheckDocument.h"

#include <QAction>
#include <algorithm>
#include <QListWidget>

namespace editor {

void TransferCommands::checkFile()
{
    if (!mForm.document().isLoaded())
        return;
    // Built anew each time, so that its captions follow the language chosen meanwhile.
    delete mCheckFileDialog;
    mCheckFileDialog = new CheckFileDialog([this](std::string_view key) { return mForm.uiText(key); }, mForm.hostWidget());
    connect(mCheckFileDialog, &CheckFileDialog::findingChosen, this,
            [this](const model::Finding &f) { runGuarded(mForm.hostWidget(), [this, f] { showFinding(f); }); });
    model::ElementsOnModel onModel{};
    for (int n = 1; n <= profiles::ElementCount; ++n)
        onModel[std::size_t(n - 1)] = mForm.profile().ElementColors[n] != profiles::NotOnModel;
    QStringList labels;
    for (int row = 0; row < int(mForm.content().Glowshows.size()); ++row)
        labels << mForm.glowshowLabel(row);
    mCheckFileDialog->showFindings(model::CheckDocument(mForm.content(), onModel), labels);
    mCheckFileDialog->show();
    mCheckFileDialog->raise();
}

void TransferCommands::showFinding(const model::Finding &f)
{
    // The document may have changed since the check; showPlace keeps to what exists.
    if (!mForm.content().glowshow(f.glowshow))
        return;
    const bool onRow = f.element >= 1 && f.element <= ElementRows;
    // A channel's cell is its row: the step named, else its first step.
    const int column = f.frame >= 0 ? f.frame : (f.channel >= 0 ? std::max(f.step, 0) : -1);
    mForm.showPlace({f.glowshow, column, onRow ? f.element : (column >= 0 ? int(mForm.position().CurrentElement) : 0)});
}

} // namespace editor
