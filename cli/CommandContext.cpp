/*
 * Holds the helpers the command-line commands share. They find the executable's folder and make an
 * offscreen Qt application when none exists. They also parse glowshow and frame-range arguments.
 * commandProfile resolves the profile, its language texts and its element colours from the stored
 * settings. readForCommand reads a glowshow file and reports each failure to `err`, naming the
 * file.
 */
#include "cli/CommandContext.h"

#include "files/GlowFileIO.h"
#include "model/IoError.h"
#include "profiles/IniFile.h"
#include "settings/EditorTexts.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace editor {

QString executableFolder(const char *argv0)
{
#ifdef Q_OS_WIN
    // 32768 wide characters is the longest Windows path; a result that fills the buffer was cut
    // off and falls through.
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    if (length > 0 && length < std::size(path))
        return QFileInfo(QString::fromWCharArray(path, int(length))).absolutePath();
#else
    // On Linux this link names the running binary; canonicalFilePath resolves the link.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists())
        return QFileInfo(self.canonicalFilePath()).absolutePath();
#endif
    // No /proc: the program as it was started, searched on the PATH when it has no folder.
    QString program = QString::fromLocal8Bit(argv0 ? argv0 : "");
    // A bare name such as "editor" is searched on the PATH.
    if (!program.contains(QLatin1Char('/')))
        program = QStandardPaths::findExecutable(program);
    return QFileInfo(program).absolutePath();
}

std::unique_ptr<QGuiApplication> offscreenApplication()
{
    // Null when an application exists, so the caller never makes a second one.
    if (QCoreApplication::instance())
        return nullptr;
    // Static, because Qt keeps argc and argv for the application's lifetime; -platform offscreen
    // needs no display.
    static int argc = 3;
    static char name[] = "GlowshowEditor2", platform[] = "-platform", offscreen[] = "offscreen";
    static char *argv[] = {name, platform, offscreen, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

namespace {

// A dead end of every run-time lookup: the application's folder, else the working folder.
QString programFolder(const QString &programDir)
{
    if (!programDir.isEmpty())
        return programDir;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

} // namespace

int glowshowArgument(const model::TDocument &doc, const QString &text)
{
    bool ok = false;
    if (text.startsWith(QLatin1String("id:"), Qt::CaseInsensitive)) {
        const QString hex = text.mid(3);
        // The prefix ignores case: "id:1F" looks for Id 31, while "id:100" gives -1 because ok
        // stays false.
        const int id = hex.size() <= 2 ? hex.toInt(&ok, 16) : -1;
        for (std::size_t i = 0; ok && i < doc.Glowshows.size(); ++i)
            if (doc.Glowshows[i].Id == id)
                return int(i);
        return -1;
    }
    const int index = text.toInt(&ok, 10);
    // A plain decimal index, accepted only when doc.glowshow finds it.
    return ok && doc.glowshow(index) ? index : -1;
}

std::optional<FrameNumbers> frameRangeArgument(const QString &text)
{
    // "7" gives 7-7 and "3-12" gives 3 to 12; "12-3", "0" and four digits are refused.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,3})(?:-(\\d{1,3}))?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const FrameNumbers range{m.captured(1).toInt(), (m.hasCaptured(2) ? m.captured(2) : m.captured(1)).toInt()};
    if (range.first < 1 || range.last > model::MaxCount || range.first > range.last)
        return std::nullopt;
    return range;
}

std::string badFrameRangeText(const QString &text)
{
    return "frames: \"" + text.toStdString() + "\" is not a range A-B of frames from 1 to 255";
}

bool CommandProfile::shown(int element) const
{
    // Element numbers start at 1; an element is hidden only when hiding is on and it is
    // NotOnModel.
    return !(hideUnused && elements[std::size_t(element - 1)].color == profiles::NotOnModel);
}

bool commandProfile(const QString &programDir, const QString &profileName, CommandProfile &out, std::ostream &err)
{
    // The trailing slash lets later paths be appended directly.
    out.programDir =
        QDir(programFolder(programDir)).absolutePath().toStdString() +
        '/';
    const settings::SettingsStore store;
    out.texts = settings::readLanguage(out.programDir, settings::readStoredLanguage(store));
    profiles::TProfile &profile = out.profile;
    profile.LanguageExt = out.texts.Ext;
    const std::vector<std::string> known = profiles::searchProfiles(out.programDir, out.texts.Ext);
    // An unknown stored name falls back quietly to the default, but an unknown name that was given
    // is an error.
    profile.ProfileName = profileName.isEmpty() ? settings::readStoredProfile(store) : profileName.toStdString();
    if (std::find(known.begin(), known.end(), profile.ProfileName) == known.end()) {
        if (!profileName.isEmpty()) {
            err << editorText(out.texts, "ExportUnknownProfile").arg(profileName).toStdString() << '\n';
            return false;
        }
        profile.ProfileName = profiles::DefaultProfileName;
    }
    out.elements = profiles::readElements(
        profiles::IniFile::load(profiles::profilePath(out.programDir, profile.ProfileName, profile.LanguageExt)));
    // ElementColors is indexed from 1, `elements` from 0.
    for (int n = 1; n <= profiles::ElementCount; ++n)
        profile.ElementColors[n] = out.elements[std::size_t(n - 1)].color;
    out.hideUnused = settings::readStoredHideUnusedSlots(store);
    return true;
}

std::string notGlowshowFile(const QString &fileName)
{
    return fileName.toStdString() + ": not a glowshow file (the first word is not 257)";
}

// The run-time would call a folder a read failure.
bool refuseDirectory(const QString &fileName, std::ostream &err)
{
    // Returns false for anything that is not a folder, so the caller goes on reading.
    if (!QFileInfo(fileName).isDir())
        return false;
    err << fileName.toStdString() << ": is a directory, not a file\n";
    return true;
}

bool readForCommand(model::TDocument &doc, const QString &fileName, std::ostream &err)
{
    if (refuseDirectory(fileName, err))
        return false;
    try {
        // False means the file read but is no glowshow file; a read failure throws IoError
        // instead.
        if (ReadGlowFile(doc, fileName))
            return true;
        err << notGlowshowFile(fileName) << '\n';
    } catch (const model::IoError &e) {
        err << fileName.toStdString() << ": " << e.what() << '\n';
    }
    return false;
}

} // namespace editor
