/*
 * Runs the system's file dialogs for documents, exports and imports, and keeps the folder each
 * kind of dialog starts in. Open and Save share one helper that sets the glowshow filters and the
 * pat suffix. The export dialog instead follows whichever filter is picked. startFolder and
 * rememberFolder read and write the settings store, so the folder of one chosen file becomes the
 * start of the next dialog of that kind.
 */
#include "editor/widgets/FileDialogs.h"

#include "settings/SettingsStore.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace editor {

namespace {

const QStringList nameFilters{QStringLiteral("All glowshow files (*.pat)"), QStringLiteral("All files (*)")};

QString runDialog(QWidget *parent, QFileDialog::AcceptMode mode, const QString &folder = {})
{
    QFileDialog dialog(parent, QString(), folder);
    dialog.setAcceptMode(mode);
    dialog.setNameFilters(nameFilters);
    dialog.setDefaultSuffix(QStringLiteral("pat"));
    if (mode == QFileDialog::AcceptOpen)
        dialog.setFileMode(QFileDialog::AnyFile); // a missing name is reported by the reader
    else
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A rejected dialog, or one with no selection, returns an empty name, which callers read as a
    // cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString StandardFileDialogs::openFileName(QWidget *parent, const QString &folder)
{
    return runDialog(parent, QFileDialog::AcceptOpen, folder);
}

QString StandardFileDialogs::saveFileName(QWidget *parent)
{
    return runDialog(parent, QFileDialog::AcceptSave);
}

QString StandardFileDialogs::exportFileName(QWidget *parent, const QStringList &filters, const QString &suggested,
                                            const QString &folder)
{
    QFileDialog dialog(parent, QString(), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    // With no start folder the suggested name is selected as it is; otherwise it is placed inside
    // that folder.
    dialog.selectFile(folder.isEmpty() ? suggested : QDir(folder).filePath(suggested));
    // The chosen filter gives a name typed without an extension its own.
    auto suffixOf = [](const QString &filter) {
        // Example: "Wave (*.wav)" gives "wav". "All files (*)" has no "*." and gives an empty
        // suffix, so nothing is added to the name.
        return filter.section(QStringLiteral("*."), 1).section(QLatin1Char(')'), 0, 0);
    };
    dialog.setDefaultSuffix(suffixOf(filters.value(0)));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, suffixOf](const QString &filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString StandardFileDialogs::importFileName(QWidget *parent, const QStringList &filters, const QString &folder)
{
    return QFileDialog::getOpenFileName(parent, QString(), folder, filters.join(QStringLiteral(";;")));
}

QString startFolder(const settings::SettingsStore &store, const char *kind, const QString &documentFile)
{
    const QString last = settings::readLastFolder(store, QLatin1String(kind));
    // A remembered folder that no longer exists falls through to the document's folder.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    if (documentFile.isEmpty())
        return {};
    const QFileInfo document(documentFile);
    return document.absoluteDir().exists() ? document.absolutePath() : QString();
}

void rememberFolder(settings::SettingsStore &store, const char *kind, const QString &chosenFile)
{
    // A cancelled dialog's empty name leaves the stored folder as it was.
    if (!chosenFile.isEmpty())
        settings::saveLastFolder(store, QLatin1String(kind), QFileInfo(chosenFile).absolutePath());
}

} // namespace editor
