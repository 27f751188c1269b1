/*
 * Runs an export chosen by the file name's extension: PNG writes a storyboard picture, WebP
 * encodes a whole rendered animation, and GIF feeds frames to an encoder as they are drawn. Every
 * refusal throws std::runtime_error with a text from the setup before anything is written, and
 * every write goes through writeFileSafely.
 */
#include "export/ExportFiles.h"

#include "files/GlowFileIO.h"
#include "export/AnimationWriters.h"
#include "preview/DrawingSurface.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace editor {

std::optional<ExportType> exportTypeOf(const QString &fileName)
{
    // The suffix is taken after the last dot and compared in lower case, so "show.GIF" gives Gif;
    // a missing or other suffix gives nullopt.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("gif"))
        return ExportType::Gif;
    if (suffix == QLatin1String("webp"))
        return ExportType::Webp;
    if (suffix == QLatin1String("png"))
        return ExportType::Png;
    return std::nullopt;
}

namespace {

bool loops(const model::TGlowshow &glowshow, const ExportSetup &setup)
{
    // Loops when the preview's switch is on or the glowshow itself repeats.
    return setup.loopSwitch || glowshow.Repeating == 1;
}

} // namespace

exporting::Animation glowshowAnimation(const model::TGlowshow &glowshow, const ExportSetup &setup)
{
    return exporting::renderAnimation(glowshow, *setup.profile, *setup.images, setup.speed, loops(glowshow, setup));
}

void exportGlowshow(const model::TGlowshow &glowshow, const QString &label, const QString &fileName,
                    const ExportSetup &setup, ExportChoice choice)
{
    const std::optional<ExportType> type = exportTypeOf(fileName);
    const bool storyboard = type == ExportType::Png;
    // The text named depends on the choice, not the type: a Storyboard choice always reports
    // ExportNotStoryboard, an Animation choice ExportNotAnimation, and Any fails only on an
    // unknown extension.
    if (!type || (choice == ExportChoice::Animation && storyboard) ||
        (choice == ExportChoice::Storyboard && !storyboard))
        throw std::runtime_error(setup
                                     .text(choice == ExportChoice::Storyboard  ? "ExportNotStoryboard"
                                           : choice == ExportChoice::Animation ? "ExportNotAnimation"
                                                                               : "ExportUnknownType")
                                     .arg(QDir::toNativeSeparators(fileName))
                                     .toStdString());
    if (storyboard) {
        // A copy, so that setting the title leaves the setup unchanged.
        exporting::StoryboardSource source = setup.storyboard;
        source.title = label;
        writeFileSafely(fileName, exporting::encodePng(exporting::renderStoryboard(glowshow, source, setup.scale)));
        return;
    }
    // Storyboards take any kind of glowshow; these checks apply only to animations.
    if (glowshow.Kind != model::KindNormal)
        throw std::runtime_error(setup.text("ExportRhythmAnimation").arg(label).toStdString());
    if (!exporting::hasVisibleFrames(glowshow, setup.speed))
        throw std::runtime_error(setup.text("ExportNoFrames").arg(label).toStdString());
    if (type == ExportType::Webp) {
        writeFileSafely(fileName, exporting::encodeWebp(glowshowAnimation(glowshow, setup)));
        return;
    }
    // Each frame is encoded as soon as it is drawn: nothing of the whole animation is kept but
    // the GIF's own indexes.
    exporting::GifEncoder gif(QSize(preview::SurfaceWidth, preview::SurfaceHeight), loops(glowshow, setup));
    exporting::renderAnimation(glowshow, *setup.profile, *setup.images, setup.speed,
                               [&gif](const exporting::AnimationFrame &frame) { gif.add(frame); });
    // The encoder's bytes are complete only after finish, so the file is written once, after the
    // last frame.
    writeFileSafely(fileName, gif.finish());
}

} // namespace editor
