/*
 * Holds the content, its history and the editing position, and passes each change on as a signal
 * that carries only indexes. Edits reach changed() through EditHistory::edited, which keeps
 * CurrentGlowshow on its glowshow and then emits the signal for that kind of change.
 */
#include "editor/document/EditorDocument.h"

#include <algorithm>
#include <utility>

namespace editor {

// The history keeps a reference to mContent, which is declared before it and so already exists.
EditorDocument::EditorDocument(QObject *parent) : QObject(parent), mHistory(mContent)
{
    connect(&mHistory, &EditHistory::edited, this, &EditorDocument::changed);
}

void EditorDocument::replace(model::TDocument content)
{
    mContent = std::move(content);
    mPosition = EditingPosition{};
    mLoaded = true;
    // The reset comes after the assignment, so the new content counts as unmodified and no undo
    // step reaches the old document.
    mHistory.reset();
    emit documentReplaced();
}

std::uint8_t EditorDocument::FindEntry(std::uint8_t element, std::uint8_t frame) const
{
    const model::TGlowshow *g = current();
    return g ? model::FindEntry(*g, element, frame) : model::NoEntry;
}

const model::TFrameEntry *EditorDocument::entryAt(std::uint8_t frame, std::uint8_t entry) const
{
    const model::TGlowshow *g = current();
    return g ? model::entryAt(*g, frame, entry) : nullptr;
}

const model::TClubStep *EditorDocument::stepAt(std::uint8_t channel, std::uint8_t step) const
{
    const model::TGlowshow *g = current();
    return g ? model::stepAt(*g, channel, step) : nullptr;
}

void EditorDocument::followGlowshows(const model::EditChange &change)
{
    const int count = int(mContent.Glowshows.size());
    int current = mPosition.CurrentGlowshow;
    switch (change.kind) {
    // count already includes the new glowshow: current 2, an insert at 1 and count 5 give 3; the
    // only glowshow just inserted (count 1) leaves 0.
    case model::EditChange::Inserted:
        // An empty document's position names no glowshow yet and stays at 0.
        if (current >= change.glowshow && current < count - 1)
            ++current;
        break;
    case model::EditChange::Removed:
        // Current 3 with 1 removed gives 2; removing the last glowshow while on it clamps to the
        // new last one, and to 0 when none remain.
        if (current > change.glowshow)
            --current;
        current = std::clamp(current, 0, std::max(count - 1, 0));
        break;
    case model::EditChange::Swapped:
        // The glowshows at glowshow and glowshow + 1 trade places; current moves with the one it
        // named.
        if (current == change.glowshow)
            ++current;
        else if (current == change.glowshow + 1)
            --current;
        break;
    default:
        // Other kinds leave the position unwritten.
        return;
    }
    mPosition.CurrentGlowshow = std::uint8_t(current);
}

void EditorDocument::changed(const model::EditChange &change)
{
    followGlowshows(change);
    switch (change.kind) {
    case model::EditChange::Cells:
        emit cellsChanged(change.glowshow, change.first, change.last);
        break;
    case model::EditChange::Columns:
        emit columnsChanged(change.glowshow);
        break;
    case model::EditChange::Glowshow:
        emit glowshowChanged(change.glowshow);
        break;
    case model::EditChange::Inserted:
        emit glowshowInserted(change.glowshow);
        break;
    case model::EditChange::Removed:
        emit glowshowRemoved(change.glowshow);
        break;
    case model::EditChange::Swapped:
        emit glowshowsSwapped(change.glowshow);
        break;
    case model::EditChange::FileValues:
        emit fileValuesChanged();
        break;
    }
}

} // namespace editor
