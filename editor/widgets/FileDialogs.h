#pragma once

#include <QString>

class QWidget;

namespace settings {
class SettingsStore;
}

namespace editor {

// The Open and Save dialogs, behind a seam so tests can supply the chosen name.
// An empty result means the user cancelled. `folder` is where a dialog starts; empty: where
// the system's dialog starts by itself.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual QString openFileName(QWidget *parent, const QString &folder) = 0;
    virtual QString saveFileName(QWidget *parent) = 0;
    // A Save dialog for an export: `filters` as QFileDialog takes them, the first one's
    // extension added to a name typed without one; `suggested` is the proposed name.
    virtual QString exportFileName(QWidget *parent, const QStringList &filters, const QString &suggested,
                                   const QString &folder) = 0;
    // An Open dialog for a file to import: `filters` as QFileDialog takes them.
    virtual QString importFileName(QWidget *parent, const QStringList &filters, const QString &folder) = 0;
};

// What the sound library reads: the synthesizer's songs and FFmpeg's usual audio files, as a
// dialog's filter lists them.
inline constexpr const char *SongPatterns = "*.mid *.midi *.kar *.rmi *.rtttl *.rtx *.imy *.mp3 *.ogg *.oga *.opus "
                                            "*.wav *.flac *.m4a *.aac *.amr *.awb *.wma *.aif *.aiff *.ape *.wv *.mka "
                                            "*.webm *.mp4 *.3gp *.ac3 *.au *.caf *.mpc";

// The real dialogs: default extension "pat", filter "All glowshow files|*.pat|All files|*.*";
// Open accepts a name that does not exist, Save does not ask before replacing.
class StandardFileDialogs : public FileDialogs {
public:
    QString openFileName(QWidget *parent, const QString &folder) override;
    QString saveFileName(QWidget *parent) override;
    QString exportFileName(QWidget *parent, const QStringList &filters, const QString &suggested,
                           const QString &folder) override;
    QString importFileName(QWidget *parent, const QStringList &filters, const QString &folder) override;
};

// The kinds of file whose dialogs each remember their own folder, named as the settings keep
// them (group "Folders").
inline constexpr const char *ExportFolder = "Export";
inline constexpr const char *ImportGlowshowsFolder = "ImportGlowshows";
inline constexpr const char *ImportAnimationFolder = "ImportAnimation";
inline constexpr const char *SongFolder = "Song";
inline constexpr const char *LabelsFolder = "Labels";

// Where a dialog for files of `kind` starts: the folder the last one was chosen in while that
// folder exists, else the folder of the document's file, else empty.
QString startFolder(const settings::SettingsStore &store, const char *kind, const QString &documentFile);
// Keeps the folder of a chosen file as the next start of dialogs of its kind.
void rememberFolder(settings::SettingsStore &store, const char *kind, const QString &chosenFile);

} // namespace editor
