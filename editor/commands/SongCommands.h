#pragma once

#include "playback/SongMarks.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <string>

class QAction;
class QProgressBar;
class QPushButton;

namespace playback {
class MarkFinder;
}

namespace editor {

class CommandHost;

// The chosen glowshow's song and its marks: Glowshow > Song..., Remove song, Find beats, Find
// onsets, Import labels... and Export labels... Each change is one step; finding marks runs in
// the background with its progress and a cancel button in the status bar.
class SongCommands : public QObject {
    Q_OBJECT
public:
    explicit SongCommands(CommandHost &form);
    ~SongCommands() override;

    // Each command while it can do something for the chosen glowshow.
    void updateActions();

private:
    void chooseSong();
    void removeSong();
    void importLabels();
    void exportLabels();
    // MarkCommands.cpp
    void findMarks(playback::MarkKind kind);
    void marksFound();
    void marksFailed(const QString &message);
    void cancelFinding();
    void endFinding(const QString &status);

    CommandHost &mForm;
    QAction *mChoose, *mRemove, *mBeats, *mOnsets, *mImport, *mExport;
    QProgressBar *mProgress;
    QPushButton *mCancel;
    // The search under way, and what its result is for: checked again when it arrives.
    QPointer<playback::MarkFinder> mFinder;
    int mGlowshow = -1;
    std::uint8_t mGlowshowId = 0;
    QString mStep;
};

} // namespace editor
