// Glowshow > Find beats and Find onsets: the search runs in the background; its result is one
// step, taken only if the glowshow it was for is still there with the same song.
#include "editor/commands/SongCommands.h"

#include "editor/commands/CommandHost.h"
#include "editor/document/EditorDocument.h"
#include "editor/widgets/ControlText.h"
#include "model/SongEdits.h"
#include "playback/MarkFinder.h"
#include "playback/SongStore.h"

#include <QAction>
#include <QProgressBar>
#include <QPushButton>

#include <variant>

namespace editor {

// Starts one background search; it does nothing with no glowshow, no song, or a search already
// running.
void SongCommands::findMarks(playback::MarkKind kind)
{
    const int index = mForm.chosenGlowshow();
    const model::TGlowshow *g = mForm.document().isLoaded() ? mForm.content().glowshow(index) : nullptr;
    if (!g || g->Song.Path.empty() || mFinder)
        return;
    // Both the index and the Id are kept, because after other edits the index may point at a
    // different glowshow; marksFound checks both.
    mGlowshow = index;
    mGlowshowId = g->Id;
    mStep = stepName(kind == playback::MarkKind::Onsets ? mOnsets : mBeats);
    mFinder = new playback::MarkFinder(mForm.songStore(), g->Song.Path, kind, this);
    connect(mFinder, &playback::MarkFinder::progress, mProgress,
            [this](double fraction) { mProgress->setValue(int(fraction * 100)); });
    connect(mFinder, &playback::MarkFinder::finished, this, &SongCommands::marksFound);
    connect(mFinder, &playback::MarkFinder::failed, this, &SongCommands::marksFailed);
    mProgress->setValue(0);
    mProgress->show();
    mCancel->show();
    // With mFinder set, updateActions disables both find commands.
    updateActions();
    mForm.showStatus(mForm.uiText("FindingMarksIn").arg(mForm.glowshowLabel(index)));
    mFinder->start();
}

void SongCommands::marksFound()
{
    // mFinder is null once the search has been cancelled or ended, so a late result is dropped.
    if (!mFinder)
        return;
    const std::vector<model::MarkTrack> tracks = mFinder->tracks();
    const std::string path = mFinder->path();
    const model::TGlowshow *g = mForm.document().isLoaded() ? mForm.content().glowshow(mGlowshow) : nullptr;
    // The result is dropped if the glowshow is gone, has been replaced by one with another Id, or
    // now has a different song.
    if (!g || g->Id != mGlowshowId || g->Song.Path != path) {
        endFinding(mForm.uiText("MarksGlowshowGone"));
        return;
    }
    // Built one after another on a copy, so the second record fits the document after the first.
    model::TDocument after = mForm.content();
    std::vector<model::PutMarkTrack> puts;
    for (const model::MarkTrack &track : tracks)
        if (std::optional<model::PutMarkTrack> put = model::putMarkTrack(after, mGlowshow, track)) {
            std::visit([&](auto edit) { edit.apply(after); }, *put);
            puts.push_back(std::move(*put));
        }
    // Counts every time found, including those on tracks that changed nothing.
    std::size_t count = 0;
    for (const model::MarkTrack &track : tracks)
        count += track.TimesMs.size();
    const QString label = mForm.glowshowLabel(mGlowshow);
    // When no track changes anything, no step is made.
    if (puts.empty()) {
        endFinding(mForm.uiText("MarksUnchanged").arg(label));
        return;
    }
    EditHistory &history = mForm.history();
    // beginStep and endStep group the pushes into one undo step under the search's name.
    history.beginStep(mStep);
    for (model::PutMarkTrack &put : puts)
        std::visit([&](auto &edit) { mForm.document().push(std::move(edit), mStep); }, put);
    history.endStep();
    endFinding(mForm.uiText("MarksFound").arg(label).arg(count));
}

void SongCommands::marksFailed(const QString &message)
{
    endFinding(message);
}

void SongCommands::cancelFinding()
{
    if (!mFinder)
        return;
    mFinder->cancel();
    endFinding(mForm.uiText("MarksCancelled"));
}

// deleteLater is used because this can run inside the finder's own finished or failed signal.
void SongCommands::endFinding(const QString &status)
{
    if (mFinder)
        mFinder->deleteLater();
    mFinder = nullptr;
    mProgress->hide();
    mCancel->hide();
    updateActions();
    mForm.showStatus(status);
}

} // namespace editor
