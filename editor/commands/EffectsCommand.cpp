// Edit > Effects...: the effects dialog on the selected range (a single cell is no range: then
// every frame and every shown element), its edit pushed as one step named after the effect.
#include "editor/commands/TimelineCommands.h"

#include "editor/dialogs/EffectsDialog.h"
#include "editor/grids/GridWidgets.h"
#include "editor/commands/CommandHost.h"
#include "editor/document/EditorDocument.h"
#include "profiles/Profile.h"

#include "preview/QtDrawingSurface.h"

#include <algorithm>

namespace editor {

// Builds the scope the dialog works on, pushes the accepted edit, then scrolls the grids to what
// changed.
void TimelineCommands::effects()
{
    const model::TGlowshow *g = mForm.document().current();
    if (!g)
        return;
    const int count = model::columnCount(*g);
    const std::optional<model::FrameRange> range = selection();
    // A selection of one column and one row counts as no range, so the scope becomes every column
    // and elements 1 to 6.
    const bool ranged = range && (range->columns() > 1 || range->rows() > 1);
    const QModelIndex current = mForm.editGrid().currentIndex();
    EffectsScope scope{mForm.content(),
                       mForm.position().CurrentGlowshow,
                       ranged ? range->firstColumn : 0,
                       ranged ? range->lastColumn : count - 1,
                       {},
                       current.isValid() ? std::min(current.column(), count - 1) : count - 1,
                       mForm.profile(),
                       mForm.deviceImages()};
    // Hidden elements are left out; if every candidate is hidden, no dialog opens.
    for (int e = ranged ? range->firstElement : 1; e <= (ranged ? range->lastElement : 6); ++e)
        if (!mForm.isElementHidden(e))
            scope.elements.push_back(std::uint8_t(e));
    if (scope.elements.empty())
        return;
    EffectsDialog dialog(
        scope, mForm.settingsStore(), [this](std::string_view key) { return mForm.uiText(key); }, mForm.hostWidget());
    if (dialog.exec() != QDialog::Accepted || !dialog.edit())
        return;
    const effects::EffectTarget target = dialog.target();
    const int first = dialog.edit()->shown.column;
    const auto [low, high] = std::minmax_element(scope.elements.begin(), scope.elements.end());
    mForm.document().push(*dialog.edit(), dialog.stepName());
    // Shows the columns from the edit's first column across target.columns, for the lowest to
    // highest element in scope; for example, first 4 with 3 columns gives 4 to 6.
    showColumns({first, first + target.columns - 1, *low, *high});
}

} // namespace editor
