/*
 * Registers the program as the opener of .pat files for the current user. On Windows it passes the
 * open command to writePatFileType on the user's class registry and notifies the shell of the
 * change. Elsewhere it copies a MIME package and a desktop entry from the compiled-in resources
 * into the XDG data home, puts the executable's path into the entry's Exec line, and runs the
 * desktop's cache and default-application tools when they are installed. A folder, resource or
 * file that cannot be made, read or written throws std::runtime_error.
 */
#include "files/FileRegistration.h"

#include "files/PatFileType.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <stdexcept>

#ifdef Q_OS_WIN
#include <shlobj.h>
#endif

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this global helper, which
// resource() calls before each read.
static void initDesktopResources()
{
    Q_INIT_RESOURCE(desktop);
}

namespace editor {

namespace {

QString quoted(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QByteArray resource(const QString &name)
{
    initDesktopResources();
    QFile f(QStringLiteral(":/desktop/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot open file " + name.toStdString());
    return f.readAll();
}

void makeFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw std::runtime_error("Failed to create key " + QDir::toNativeSeparators(folder).toStdString());
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    makeFolder(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    // Any failed step, a short write included, drops the temporary file, so an existing target is
    // kept.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush() || !f.commit()) {
        f.cancelWriting();
        throw std::runtime_error("Failed to set data for '" + QDir::toNativeSeparators(path).toStdString() + "'");
    }
}

// The helpers refresh caches; a desktop without them still finds the files on its next scan.
void runIfPresent(const QString &program, const QStringList &arguments)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return;
    QProcess p;
    p.start(program, arguments);
    // Waits at most 30 000 ms, and the tool's result does not change what registration does.
    p.waitForFinished(30000);
}

QString xdgHome(const char *variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    // An unset or empty variable falls back to the home folder plus `fallback`: "/.local/share"
    // gives ~/.local/share.
    return value.isEmpty() ? QDir::homePath() + fallback : value;
}

} // namespace

QString openCommand(const QString &executable)
{
    // With C:\Apps\edit.exe this gives "C:\Apps\edit.exe" "%1", where the shell puts the opened
    // file's path in place of %1.
    return quoted(QDir::toNativeSeparators(executable)) + QStringLiteral(" \"%1\"");
}

void registerPatFileType(const QString &executable)
{
#ifdef Q_OS_WIN
    UserClassesRegistry classes;
    writePatFileType(classes, openCommand(executable).toStdString());
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
#else
    const QString dataHome = xdgHome("XDG_DATA_HOME", QStringLiteral("/.local/share"));
    const QString id = QString::fromLatin1(DesktopId);
    const QString mimeFolder = dataHome + QStringLiteral("/mime");
    const QString appsFolder = dataHome + QStringLiteral("/applications");

    writeFile(mimeFolder + QStringLiteral("/packages/") + id + QStringLiteral(".xml"),
              resource(QStringLiteral("glowshow-editor.xml")));
    QByteArray entry = resource(QStringLiteral("glowshow-editor.desktop"));
    // Desktop entries quote arguments with double quotes and escape them inside.
    QString program = executable;
    // Backslashes are doubled first, so the backslashes added before quotes are not doubled again:
    // a"b becomes a\"b.
    program.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    // Only an Exec line that exactly matches this text is rewritten.
    entry.replace("Exec=glowshow-editor %f", "Exec=\"" + program.toUtf8() + "\" %f");
    writeFile(appsFolder + QLatin1Char('/') + id + QStringLiteral(".desktop"), entry);

    runIfPresent(QStringLiteral("update-mime-database"), {mimeFolder});
    runIfPresent(QStringLiteral("update-desktop-database"), {appsFolder});
    runIfPresent(QStringLiteral("xdg-mime"),
                 {QStringLiteral("default"), id + QStringLiteral(".desktop"), QString::fromLatin1(GlowshowMimeType)});
#endif
}

} // namespace editor
