// Exporting the selected glowshow as an animation or a storyboard.
#include "editor/commands/TransferCommands.h"

#include "export/ExportFiles.h"
#include "editor/widgets/ErrorBox.h"
#include "editor/widgets/FileDialogs.h"
#include "editor/grids/SlotGridView.h"
#include "editor/commands/CommandHost.h"
#include "editor/document/EditorDocument.h"
#include "profiles/Profile.h"
#include "preview/QtDrawingSurface.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QSlider>

namespace editor {

// Gathers everything an export needs from the form: profile, device images, preview speed and
// loop, text lookup, and each element's storyboard name, colour and hidden flag.
ExportSetup TransferCommands::exportSetup() const
{
    ExportSetup setup;
    setup.profile = &mForm.profile();
    setup.images = &mForm.deviceImages();
    setup.speed = exporting::speedOfTrackBar(mForm.previewSpeed());
    setup.loopSwitch = mForm.previewLoop();
    setup.text = [this](std::string_view key) { return mForm.uiText(key); };
    // Elements are numbered from 1 to ElementCount; the storyboard arrays start at 0, hence n - 1,
    // while ElementColors is read at n.
    for (int n = 1; n <= profiles::ElementCount; ++n) {
        setup.storyboard.elements[std::size_t(n - 1)] = mForm.elementName(n);
        setup.storyboard.behaviours[std::size_t(n - 1)] = mForm.profile().ElementColors[n];
        setup.storyboard.hidden[std::size_t(n - 1)] = mForm.isElementHidden(n);
    }
    setup.storyboard.durationCaption = mForm.uiText("StoryboardDurations");
    setup.storyboard.parameterCaption = mForm.uiText("StoryboardParameters");
    return setup;
}

// animation true offers GIF or WebP; false offers a PNG storyboard.
void TransferCommands::exportSelected(bool animation)
{
    const int row = mForm.chosenGlowshow();
    const model::TGlowshow *g = mForm.content().glowshow(row);
    if (!g)
        return;
    const QString label = mForm.glowshowLabel(row);
    const ExportSetup setup = exportSetup();
    // Say why before asking for a name: nothing would be written.
    if (animation && !exporting::hasVisibleFrames(*g, setup.speed))
        throw std::runtime_error(mForm.uiText("ExportNoFrames").arg(label).toStdString());

    const QString document = QString::fromStdString(mForm.content().GlowFile.FileName);
    // An unsaved document gives the base "glowshow"; otherwise it is the file name without its
    // last suffix, so "show.glow" gives "show".
    const QString base = document.isEmpty() ? QStringLiteral("glowshow") : QFileInfo(document).completeBaseName();
    // The Id is written as two uppercase hex digits, so Id 10 with base "show" gives the stem
    // "show-0A".
    const QString stem =
        QStringLiteral("%1-%2").arg(base, QStringLiteral("%1").arg(g->Id, 2, 16, QLatin1Char('0')).toUpper());
    const QStringList filters =
        animation ? QStringList{mForm.uiText("GifFilter"), mForm.uiText("WebpFilter")} : QStringList{mForm.uiText("PngFilter")};
    const QString suggested = stem + (animation ? QStringLiteral(".gif") : QStringLiteral(".png"));
    const QString fileName =
        mForm.fileDialogs().exportFileName(mForm.hostWidget(), filters, suggested, dialogFolder(ExportFolder));
    // An empty name means the dialog was cancelled; nothing is written.
    if (fileName.isEmpty())
        return;
    // Remembering the folder runs under runGuarded, and its result is not checked before the
    // export goes on.
    runGuarded(mForm.hostWidget(), [&] { rememberFolder(mForm.settingsStore(), ExportFolder, fileName); });
    exportGlowshow(*g, label, fileName, setup, animation ? ExportChoice::Animation : ExportChoice::Storyboard);
    // The status is shown only after exportGlowshow returns.
    mForm.showStatus(mForm.uiText("ExportDone").arg(label, QDir::toNativeSeparators(fileName)));
}

} // namespace editor
