/*
 * Checks a glowshow file and reports its findings, as text lines or as a JSON list.
 * validateCommand first resolves an optional profile into the set of elements its model has. It
 * then reads the file, runs model::CheckDocument and prints each finding. The text form names
 * glowshows with labels built from the profile and language the commands use, while the JSON form
 * carries numbers and problem names. The exit code tells a clean file, a file with errors and an
 * unreadable file apart.
 */
#include "cli/ValidateCommandLine.h"
#include "cli/CommandContext.h"

#include "settings/CheckFindings.h"
#include "settings/EditorTexts.h"
#include "files/GlowFileIO.h"
#include "model/CheckDocument.h"
#include "profiles/IniFile.h"
#include "profiles/Profile.h"
#include "settings/LanguageFile.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <sstream>

namespace editor {

namespace {

// The language file's text that follows a Clublight glowshow's name in the lists.
constexpr int RhythmSuffixText = 43;

QString englishText(std::string_view key)
{
    // Texts are looked up against a LanguageTexts that holds nothing; it is built once and kept
    // for every call.
    static const settings::LanguageTexts none;
    return editorText(none, key);
}

// Why the file cannot be checked, or empty when `doc` holds it.
QString readProblem(model::TDocument &doc, const QString &fileName)
{
    // A directory is reported as such before ReadGlowFile is tried on it.
    if (QFileInfo(fileName).isDir())
        return QStringLiteral("is a directory, not a file");
    try {
        // A false return and an IoError both become a message, so the caller only tests for an
        // empty string.
        if (!ReadGlowFile(doc, fileName))
            return QStringLiteral("not a glowshow file (the first word is not 257)");
    } catch (const model::IoError &e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

// The elements the named profile's model has, in the language the editor was last used in.
std::optional<model::ElementsOnModel> profileElements(const QString &name, const QString &programDir)
{
    // An empty programDir means the executable's folder; the path always ends in '/'.
    const std::string dir =
        QDir(programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir).absolutePath().toStdString() +
        '/';
    const settings::SettingsStore store;
    const std::string ext = settings::readLanguage(dir, settings::readStoredLanguage(store)).Ext;
    const std::vector<std::string> known = profiles::searchProfiles(dir, ext);
    // Only a name among the profiles found in that folder for the stored language counts. Anything
    // else gives nullopt, which the caller reports as an unknown profile.
    if (std::find(known.begin(), known.end(), name.toStdString()) == known.end())
        return std::nullopt;
    const auto elements =
        profiles::readElements(profiles::IniFile::load(profiles::profilePath(dir, name.toStdString(), ext)));
    model::ElementsOnModel onModel{};
    // An element is on the model unless its colour is NotOnModel; element i of the profile fills
    // slot i.
    for (std::size_t i = 0; i < onModel.size(); ++i)
        onModel[i] = elements[i].color != profiles::NotOnModel;
    return onModel;
}

QJsonObject findingJson(const model::Finding &f)
{
    QJsonObject o{{QStringLiteral("kind"),
                   f.severity == model::Severity::Error ? QStringLiteral("error") : QStringLiteral("note")},
                  {QStringLiteral("problem"), QString::fromLatin1(problemName(f.problem))},
                  {QStringLiteral("glowshow"), f.glowshow},
                  {QStringLiteral("path"), findingPath(f)},
                  {QStringLiteral("message"), findingText(f, englishText)}};
    // Place fields appear only when set: frame, channel and step when not negative, and element
    // when not 0.
    if (f.frame >= 0)
        o.insert(QStringLiteral("frame"), f.frame);
    if (f.channel >= 0)
        o.insert(QStringLiteral("channel"), f.channel);
    if (f.step >= 0)
        o.insert(QStringLiteral("step"), f.step);
    if (f.element != 0)
        o.insert(QStringLiteral("element"), f.element);
    return o;
}

void print(std::ostream &out, const QJsonArray &list)
{
    out << QJsonDocument(list).toJson(QJsonDocument::Indented).toStdString();
}

// The list's labels of the glowshows ("(01) Incoming call", "(9E) Standby glow [Clublight]")
// in the language and profile a command works with.
struct GlowshowLabels {
    QStringList labels;
    QString of(int glowshow) const
    {
        // An index outside the list gives an empty label rather than failing.
        return glowshow >= 0 && glowshow < labels.size() ? labels[glowshow] : QString();
    }
};

GlowshowLabels glowshowLabels(const model::TDocument &doc, const QString &profileName, const QString &programDir)
{
    CommandProfile chosen;
    // commandProfile's messages go to a stream that is never read; whatever profile it settles on
    // is used.
    std::ostringstream ignored; // the profile was checked already; the default serves otherwise
    commandProfile(programDir, profileName, chosen, ignored);
    const profiles::IniFile profile = profiles::IniFile::load(
        profiles::profilePath(chosen.programDir, chosen.profile.ProfileName, chosen.profile.LanguageExt));
    // Every '&' is taken out of the suffix; an empty suffix leaves rhythm labels bare.
    const QString suffix = QString::fromStdString(chosen.texts.s(RhythmSuffixText)).remove(QLatin1Char('&'));
    GlowshowLabels result;
    for (const model::TGlowshow &g : doc.Glowshows) {
        const QString label = QString::fromStdString(profiles::glowshowLabel(profile, g.Id));
        // Only rhythm glowshows get the suffix, after a space. Labels stay in the document's
        // glowshow order, so of() takes a glowshow index.
        result.labels << (g.Kind == model::KindRhythm && !suffix.isEmpty() ? label + QLatin1Char(' ') + suffix : label);
    }
    return result;
}

} // namespace

int validateCommand(const QString &fileName, const QString &profile, bool json, const QString &programDir,
                    std::ostream &out, std::ostream &err)
{
    std::optional<model::ElementsOnModel> onModel;
    // The profile is resolved before the file is read, so a wrong name stops the command with
    // ValidateProblems even when the file is also unreadable.
    if (!profile.isEmpty()) {
        onModel = profileElements(profile, programDir);
        // A profile that is not there is a wrong argument, not an unreadable file.
        if (!onModel) {
            err << englishText("ExportUnknownProfile").arg(profile).toStdString() << '\n';
            return ValidateProblems;
        }
    }
    model::TDocument doc;
    if (const QString problem = readProblem(doc, fileName); !problem.isEmpty()) {
        // In JSON mode an unreadable file still gives a one-item list with problem Unreadable, so
        // a reader of `out` gets a list here too; the message also goes to `err`.
        if (json)
            print(out, {QJsonObject{{QStringLiteral("kind"), QStringLiteral("error")},
                                    {QStringLiteral("problem"), QStringLiteral("Unreadable")},
                                    {QStringLiteral("message"), problem}}});
        err << fileName.toStdString() << ": " << problem.toStdString() << '\n';
        return ValidateUnreadable;
    }

    // onModel stays empty when no profile was named.
    const std::vector<model::Finding> findings = model::CheckDocument(doc, onModel);
    if (json) {
        QJsonArray list;
        for (const model::Finding &f : findings)
            list.append(findingJson(f));
        print(out, list);
    } else {
        // Named as the window names them: the glowshow's label, frames counted from 1.
        const GlowshowLabels labels = glowshowLabels(doc, profile, programDir);
        for (const model::Finding &f : findings) {
            // Each line reads FILE: error|note: LABEL, PLACE: TEXT, and the place part is left out
            // when findingPlace gives nothing.
            QString place = labels.of(f.glowshow);
            if (const QString within = findingPlace(f, englishText); !within.isEmpty())
                place += QStringLiteral(", ") + within;
            out << fileName.toStdString() << ": " << (f.severity == model::Severity::Error ? "error" : "note") << ": "
                << place.toStdString() << ": " << findingText(f, englishText).toStdString() << '\n';
        }
        // The clean line appears whenever there are no errors, even when notes were printed.
        if (!model::hasErrors(findings))
            out << fileName.toStdString() << ": " << englishText("ValidateClean").toStdString() << '\n';
    }
    out.flush();
    // Notes alone give ValidateClean; any error gives ValidateProblems.
    return model::hasErrors(findings) ? ValidateProblems : ValidateClean;
}

} // namespace editor
