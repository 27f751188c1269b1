#pragma once

#include "editor/document/EditHistory.h"
#include "model/Document.h"
#include "model/Edits.h"

#include <QObject>

#include <cstdint>
#include <string>

namespace editor {

// Where the user is editing: the current glowshow, the current cell (frame or step, element and
// the entry FindEntry found for it), the copy target and whether the cell holds nothing. Views
// and commands move it freely; it is not content, so undo never restores it and a file never
// holds it. Every index may be stale: read it through EditorDocument's checked lookups.
struct EditingPosition {
    std::uint8_t CurrentGlowshow = 0;
    std::uint8_t CurrentFrame = 0;
    std::uint8_t CurrentEntry = 0;
    std::uint8_t CurrentElement = 1;
    std::uint8_t CopyTargetElement = 1;
    std::uint8_t SelectionEmpty = 1;
    bool operator==(const EditingPosition &) const = default;
};

// The document the editor works on: the model document, its history and the editing position.
// Every change goes through push(); after each apply or revert it says what changed, and the
// views that show it listen and refresh themselves. Signals carry indexes, never pointers:
// a view reads the document again.
// Controls whose runs of changes merge into one step.
enum MergeId {
    MergeRed = 1,
    MergeGreen,
    MergeBlue,
    MergeParameter,
    MergeDuration,
    MergeRepeatDuration,
    MergeUpperFrequency,
    MergeLowerFrequency,
    MergeFirstNote,
    MergeSecondNote,
    MergeMark
};

class EditorDocument : public QObject {
    Q_OBJECT
public:
    explicit EditorDocument(QObject *parent = nullptr);

    // Only records pushed on the history change the content.
    const model::TDocument &content() const { return mContent; }
    EditingPosition &position() { return mPosition; }
    const EditingPosition &position() const { return mPosition; }
    EditHistory &history() { return mHistory; }

    // The glowshow at CurrentGlowshow, or nullptr when the index names none.
    const model::TGlowshow *current() const { return mContent.glowshow(mPosition.CurrentGlowshow); }
    // model::FindEntry, entryAt and stepAt on the current glowshow; "none" without one.
    std::uint8_t FindEntry(std::uint8_t element, std::uint8_t frame) const;
    const model::TFrameEntry *entryAt(std::uint8_t frame, std::uint8_t entry) const;
    const model::TClubStep *stepAt(std::uint8_t channel, std::uint8_t step) const;

    // The name Save writes to: set by Open, Save As and a recovered copy. Not an edit.
    void setFileName(std::string fileName) { mContent.GlowFile.FileName = std::move(fileName); }

    template <model::EditRecord E> void push(E edit, const QString &text, int mergeId = -1)
    {
        mHistory.push(std::move(edit), text, mergeId);
    }

    // Takes `content` as the whole document (Open, New, a recovered copy), with a new history
    // and the editing position at its start.
    void replace(model::TDocument content);
    // True from the first replace() until the window closes.
    bool isLoaded() const { return mLoaded; }
    // The window is closing: nothing may be shown or edited any more.
    void unload() { mLoaded = false; }

signals:
    // Colours, parameters or durations of these columns of a glowshow.
    void cellsChanged(int glowshow, int firstColumn, int lastColumn);
    // The columns of a glowshow as a whole: their count may have changed.
    void columnsChanged(int glowshow);
    // A glowshow's own values: identifier, kind, repeat, channel frequencies.
    void glowshowChanged(int glowshow);
    void glowshowInserted(int index);
    void glowshowRemoved(int index);
    // The glowshows at `first` and `first` + 1 changed places.
    void glowshowsSwapped(int first);
    // The trailer switch or texts.
    void fileValuesChanged();
    // Open, New or recovery: everything is new.
    void documentReplaced();

private:
    void changed(const model::EditChange &change);
    // The current glowshow stays on the glowshow it named across inserts, removals and moves.
    void followGlowshows(const model::EditChange &change);

    model::TDocument mContent;
    EditingPosition mPosition;
    EditHistory mHistory;
    bool mLoaded = false;
};

} // namespace editor
