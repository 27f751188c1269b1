/*
 * Adds the Glowshow menu's song commands (choose or remove a song, find beats or onsets, import or
 * export label files) and a status-bar progress bar with a cancel button for the mark search. Each
 * command runs only while editing is allowed and acts on the glowshow chosen in the list, pushing
 * its change as a named undo step. updateActions enables each command from the chosen glowshow's
 * song and marks and from whether a search is running; it runs again on document signals and each
 * time the menu opens. Replacing the document cancels a running search.
 */
#include "editor/commands/SongCommands.h"

#include "editor/commands/CommandHost.h"
#include "editor/document/EditorDocument.h"
#include "editor/widgets/ControlText.h"
#include "editor/widgets/FileDialogs.h"
#include "files/GlowFileIO.h"
#include "files/LabelFiles.h"
#include "model/SongEdits.h"
#include "playback/MarkFinder.h"
#include "playback/SongStore.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include <variant>

namespace editor {

namespace {


// Null when no document is loaded or the chosen index holds no glowshow.
const model::TGlowshow *chosen(CommandHost &form)
{
    return form.document().isLoaded() ? form.content().glowshow(form.chosenGlowshow()) : nullptr;
}

// Where a song or label file dialog starts: its kind's last folder, else the document's.
QString dialogFolder(CommandHost &form, const char *kind)
{
    return startFolder(form.settingsStore(), kind,
                       QString::fromStdString(form.content().GlowFile.FileName));
}

} // namespace

SongCommands::SongCommands(CommandHost &form) : QObject(form.hostWidget()), mForm(form)
{
    // The action name is "A" plus the key, so "ChooseSong" becomes "AChooseSong", while the
    // caption uses the bare key; a trigger does nothing while editing is not allowed.
    const auto add = [&](const char *key, std::function<void()> run) {
        const std::string name = std::string("A") + key;
        QAction *action = form.addCommand(name.c_str(), false, [this, run = std::move(run)] {
            if (mForm.editingAllowed())
                run();
        });
        form.addCaption(key, [action](const QString &t) { action->setText(t); });
        return action;
    };
    mChoose = add("ChooseSong", [this] { chooseSong(); });
    mRemove = add("RemoveSong", [this] { removeSong(); });
    mBeats = add("DetectBeats", [this] { findMarks(playback::MarkKind::Beats); });
    mOnsets = add("DetectOnsets", [this] { findMarks(playback::MarkKind::Onsets); });
    mImport = add("ImportLabels", [this] { importLabels(); });
    mExport = add("ExportLabels", [this] { exportLabels(); });

    // The six actions go after a new separator at the end of the Glowshow menu.
    QMenu *menu = form.menu("GlowshowMenu");
    menu->addSeparator();
    for (QAction *a : {mChoose, mRemove, mBeats, mOnsets, mImport, mExport})
        menu->addAction(a);

    mProgress = new QProgressBar;
    mProgress->setObjectName(QStringLiteral("AnalysisProgress"));
    mProgress->setRange(0, 100);
    mProgress->setMaximumWidth(160);
    mCancel = new QPushButton;
    mCancel->setObjectName(QStringLiteral("ACancelAnalysis"));
    connect(mCancel, &QPushButton::clicked, this, &SongCommands::cancelFinding);
    // The progress bar shows no caption, so the caption becomes its accessible name.
    form.addCaption("FindingMarks", [this](const QString &t) { mProgress->setAccessibleName(t); });
    form.addCaption("CancelFinding", [this](const QString &t) {
        mCancel->setText(t);
        // The accessible name drops the mnemonic '&'.
        mCancel->setAccessibleName(QString(t).remove(QLatin1Char('&')));
    });
    // The progress bar and cancel button go into the status bar only when the host widget is a
    // QMainWindow.
    if (auto *window = qobject_cast<QMainWindow *>(form.hostWidget())) {
        window->statusBar()->addPermanentWidget(mProgress);
        window->statusBar()->addPermanentWidget(mCancel);
    }
    // Both stay hidden until findMarks starts a search.
    mProgress->hide();
    mCancel->hide();

    EditorDocument &doc = form.document();
    // updateActions follows every change, insert, removal and swap of glowshows.
    for (auto signal : {&EditorDocument::glowshowChanged, &EditorDocument::glowshowInserted,
                        &EditorDocument::glowshowRemoved, &EditorDocument::glowshowsSwapped})
        connect(&doc, signal, this, &SongCommands::updateActions);
    connect(&doc, &EditorDocument::documentReplaced, this, [this] {
        // The result would be for a document that is gone.
        if (mFinder) {
            mFinder->cancel();
            endFinding(mForm.uiText("MarksGlowshowGone"));
        }
        updateActions();
    });
    // The chosen glowshow is the list's: the menu asks again as it opens.
    connect(menu, &QMenu::aboutToShow, this, &SongCommands::updateActions);
    updateActions();
}

SongCommands::~SongCommands()
{
    // Deletes a finder still running when the commands are destroyed; with none, the pointer is
    // null and nothing is deleted.
    delete mFinder.data();
}

// Choose and import need a chosen glowshow, remove needs a song, the find commands need a song and
// no running search, and export needs at least one mark track.
void SongCommands::updateActions()
{
    const model::TGlowshow *g = chosen(mForm);
    const bool song = g && !g->Song.Path.empty();
    mChoose->setEnabled(g != nullptr);
    mRemove->setEnabled(song);
    mBeats->setEnabled(song && !mFinder);
    mOnsets->setEnabled(song && !mFinder);
    mImport->setEnabled(g != nullptr);
    mExport->setEnabled(g && !g->Song.Marks.empty());
}

void SongCommands::chooseSong()
{
    const int index = mForm.chosenGlowshow();
    const model::TGlowshow *g = chosen(mForm);
    if (!g)
        return;
    const QString fileName = mForm.fileDialogs().importFileName(
        mForm.hostWidget(),
        {mForm.uiText("SongFilter").arg(QLatin1String(SongPatterns)), mForm.uiText("AllFilesFilter")},
        dialogFolder(mForm, SongFolder));
    if (fileName.isEmpty())
        return;
    rememberFolder(mForm.settingsStore(), SongFolder, fileName);
    const QString path = QFileInfo(fileName).absoluteFilePath();
    // The current offset is kept, and a step is pushed only when setSong returns an edit.
    if (auto edit = model::setSong(mForm.content(), index, path.toStdString(), g->Song.OffsetMs))
        mForm.document().push(std::move(*edit), stepName(mChoose).remove(QStringLiteral("...")));
    // The store starts reading it now, so that it is ready when it is shown or analysed.
    mForm.songStore().retry(path.toStdString());
    mForm.songStore().song(path.toStdString());
    mForm.showStatus(mForm.uiText("SongChosen").arg(mForm.glowshowLabel(index), QDir::toNativeSeparators(path)));
}

void SongCommands::removeSong()
{
    const int index = mForm.chosenGlowshow();
    // Removing clears the path and resets the offset to 0.
    if (auto edit = model::setSong(mForm.content(), index, std::string(), 0))
        mForm.document().push(std::move(*edit), stepName(mRemove));
}

void SongCommands::importLabels()
{
    const int index = mForm.chosenGlowshow();
    if (!chosen(mForm))
        return;
    const QString fileName = mForm.fileDialogs().importFileName(
        mForm.hostWidget(), {mForm.uiText("LabelsFilter"), mForm.uiText("AllFilesFilter")}, dialogFolder(mForm, LabelsFolder));
    if (fileName.isEmpty())
        return;
    rememberFolder(mForm.settingsStore(), LabelsFolder, fileName);
    model::MarkTrack track = readLabelFile(fileName);
    // The count is taken before the track is moved into putMarkTrack, and the status reports it
    // even when no edit is pushed.
    const std::size_t count = track.TimesMs.size();
    if (auto put = model::putMarkTrack(mForm.content(), index, std::move(track)))
        std::visit([&](auto &edit) { mForm.document().push(std::move(edit), stepName(mImport).remove(QStringLiteral("..."))); },
                   *put);
    mForm.showStatus(mForm.uiText("LabelsImported").arg(count).arg(QDir::toNativeSeparators(fileName)));
}

void SongCommands::exportLabels()
{
    const model::TGlowshow *g = chosen(mForm);
    if (!g || g->Song.Marks.empty())
        return;
    // The beats when there are, else the first track.
    const int named = model::markTrackNamed(g->Song, "Beats");
    // A negative result means there is no "Beats" track, so the first track is used.
    const model::MarkTrack track = g->Song.Marks[std::size_t(named >= 0 ? named : 0)];
    const QString document = QString::fromStdString(mForm.content().GlowFile.FileName);
    const QString base = document.isEmpty() ? QStringLiteral("glowshow") : QFileInfo(document).completeBaseName();
    // The suggested name joins the document's base with the track name, for example
    // "show-Beats.txt".
    const QString suggested = QStringLiteral("%1-%2.txt").arg(base, QString::fromStdString(track.Name));
    const QString fileName = mForm.fileDialogs().exportFileName(mForm.hostWidget(), {mForm.uiText("LabelsFilter")},
                                                                suggested, dialogFolder(mForm, LabelsFolder));
    if (fileName.isEmpty())
        return;
    rememberFolder(mForm.settingsStore(), LabelsFolder, fileName);
    // The file is written through namingFile, and the status follows only after the write returns.
    namingFile(fileName, [&] { writeLabelFile(fileName, track); });
    mForm.showStatus(mForm.uiText("LabelsExported").arg(track.TimesMs.size()).arg(QDir::toNativeSeparators(fileName)));
}

} // namespace editor
