/*
 * Keeps the list of recently opened files in the settings and shows it as numbered entries under
 * File > Open Recent. load reads the stored list, remember moves a file to the front, and setFiles
 * rebuilds the menu and then saves the list. Choosing an entry opens that file after asking to
 * save changes, or drops the entry if the file no longer exists.
 */
#include "editor/commands/RecentFiles.h"

#include "editor/widgets/ErrorBox.h"
#include "editor/widgets/PageWidgets.h"
#include "editor/commands/CommandHost.h"
#include "editor/document/EditorDocument.h"
#include "profiles/Profile.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace editor {

RecentFiles::RecentFiles(CommandHost &form, QMenu *fileMenu)
    : QObject(form.hostWidget()), mForm(form), mMenu(named(new QMenu(fileMenu), "RecentFiles1"))
{
    // The submenu stays disabled until fillMenu finds at least one file.
    QAction *submenu = named(mMenu->menuAction(), "ARecentFiles");
    submenu->setEnabled(false);
    fileMenu->addAction(submenu);
    form.addCaption("OpenRecent", [submenu](const QString &t) { submenu->setText(t); });
}

void RecentFiles::load()
{
    mFiles = settings::readRecentFiles(mForm.settingsStore());
    fillMenu();
}

void RecentFiles::remember(const QString &fileName)
{
    // The file is stored as an absolute path, so the same file reached through different relative
    // paths is one entry.
    setFiles(settings::withRecentFile(mFiles, QFileInfo(fileName).absoluteFilePath()));
}

void RecentFiles::setFiles(const QStringList &files)
{
    mFiles = files;
    fillMenu();
    settings::saveRecentFiles(mForm.settingsStore(), mFiles);
}

void RecentFiles::fillMenu()
{
    mMenu->clear();
    for (int i = 0; i < mFiles.size(); ++i) {
        const QString fileName = mFiles[i];
        QString shown = QDir::toNativeSeparators(fileName);
        // A literal '&' is doubled so it is not read as a mnemonic; the leading "&1", "&2" and so
        // on give each entry a digit shortcut.
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *a = mMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        a->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
        connect(a, &QAction::triggered, this,
                [this, fileName] { runGuarded(mForm.hostWidget(), [this, fileName] { open(fileName); }); });
    }
    mMenu->menuAction()->setEnabled(!mFiles.isEmpty());
}

void RecentFiles::open(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile()) {
        QStringList files = mFiles;
        files.removeAll(fileName);
        setFiles(files);
        showErrorBox(mForm.hostWidget(), mForm.uiText("RecentFileMissing").arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    // The file opens only when askToSaveChanges returns true.
    if (mForm.askToSaveChanges())
        mForm.openDocumentFile(fileName);
}

} // namespace editor
