// File > Import glowshows... and File > Import animation...: glowshows appended as one step.
#include "editor/commands/TransferCommands.h"

#include "editor/widgets/ErrorBox.h"
#include "editor/widgets/FileDialogs.h"
#include "files/GlowFileIO.h"
#include "editor/dialogs/ImportGlowshowsDialog.h"
#include "editor/commands/CommandHost.h"
#include "editor/document/EditorDocument.h"
#include "profiles/Profile.h"
#include "export/AnimationImport.h"
#include "model/GlowshowImport.h"
#include "preview/QtDrawingSurface.h"
#include "profiles/IniFile.h"

#include <QAction>
#include <QDir>
#include <stdexcept>

namespace editor {

// The start folder for a dialog of this kind: the last folder remembered for the kind, with the
// document's file name as the fallback.
QString TransferCommands::dialogFolder(const char *kind) const
{
    return startFolder(mForm.settingsStore(), kind, QString::fromStdString(mForm.content().GlowFile.FileName));
}

// Does nothing when the list is empty or will not fit; otherwise free Ids are given out before the
// push, so the status reports the final Ids.
void TransferCommands::appendImported(std::vector<model::TGlowshow> glowshows, const QString &step)
{
    if (glowshows.empty() || !model::glowshowsFit(mForm.content(), glowshows.size()))
        return;
    model::assignFreeIds(mForm.content(), glowshows);
    QStringList ids;
    for (const model::TGlowshow &g : glowshows)
        ids << QStringLiteral("%1").arg(g.Id, 2, 16, QLatin1Char('0')).toUpper();
    // The insert position is the current count, so the glowshows go after the last one, as one
    // step.
    mForm.document().push(model::AppendGlowshows{int(mForm.content().Glowshows.size()), std::move(glowshows)}, step);
    mForm.showStatus(mForm.uiText("ImportedIds").arg(ids.join(QStringLiteral(", "))));
}

// Returns at once with no document loaded or no room for another glowshow.
void TransferCommands::importGlowshows()
{
    if (!mForm.document().isLoaded() || !mForm.content().canAddGlowshow())
        return;
    const QString fileName = mForm.fileDialogs().openFileName(mForm.hostWidget(), dialogFolder(ImportGlowshowsFolder));
    if (fileName.isEmpty())
        return;
    runGuarded(mForm.hostWidget(), [&] { rememberFolder(mForm.settingsStore(), ImportGlowshowsFolder, fileName); });
    model::TDocument other = readGlowFileAsOpen(fileName);
    // The profile's ini file is loaded here to label the other file's glowshows by Id; a rhythm
    // glowshow also gets the profile's rhythm suffix.
    const profiles::IniFile profile = profiles::IniFile::load(
        profiles::profilePath(mForm.programDir().toStdString(), mForm.profile().ProfileName, mForm.profile().LanguageExt));
    const QString suffix = QString::fromStdString(mForm.profile().RhythmSuffix);
    const auto labelOf = [&](const model::TGlowshow &g) {
        const QString label = QString::fromStdString(profiles::glowshowLabel(profile, g.Id));
        return g.Kind == model::KindRhythm ? label + QLatin1Char(' ') + suffix : label;
    };
    // The dialog takes the other file's glowshows, and its choice is appended only when it is
    // accepted.
    ImportGlowshowsDialog dialog(
        mForm.content(), std::move(other.Glowshows), labelOf, [this](std::string_view key) { return mForm.uiText(key); }, mForm.hostWidget());
    if (dialog.exec() == QDialog::Accepted)
        appendImported(dialog.chosen(), mForm.uiText("StepImportGlowshows"));
}

void TransferCommands::importAnimation()
{
    if (!mForm.document().isLoaded() || !mForm.content().canAddGlowshow())
        return;
    const QString fileName = mForm.fileDialogs().importFileName(mForm.hostWidget(), {mForm.uiText("AnimationFilter")},
                                                                dialogFolder(ImportAnimationFolder));
    if (fileName.isEmpty())
        return;
    runGuarded(mForm.hostWidget(), [&] { rememberFolder(mForm.settingsStore(), ImportAnimationFolder, fileName); });
    QByteArray bytes;
    // The file is read whole through namingFile before any decoding.
    namingFile(fileName, [&] { bytes = readWholeFile(fileName); });
    const exporting::DeviceLook look(mForm.profile(), mForm.deviceImages());
    try {
        // The imported animation becomes a single-item list for appendImported.
        appendImported({exporting::importAnimation(bytes, look)}, mForm.uiText("StepImportAnimation"));
    } catch (const exporting::AnimationImportError &e) {
        // TooManyFrames has its own message; any other import failure reports that the file is not
        // an animation, naming the file.
        const char *key =
            e.reason() == exporting::AnimationImportError::TooManyFrames ? "ImportTooManyFrames" : "ImportNotAnimation";
        throw std::runtime_error(mForm.uiText(key).arg(QDir::toNativeSeparators(fileName)).toStdString());
    }
}

} // namespace editor
