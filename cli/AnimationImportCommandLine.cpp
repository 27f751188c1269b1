/*
 * Reads the animation file and copies `into`, or starts an empty document. It then checks that one
 * more glowshow fits. Next it loads the chosen profile's pictures on an offscreen surface, so the
 * import can use the device's look. Imported glowshows get free Ids, each renumbering is reported,
 * and the glowshow is appended and written. Any failure goes to `err` with exit code 1 before
 * anything is written.
 */
#include "cli/AnimationImportCommandLine.h"

#include "cli/CommandContext.h"
#include "cli/ExportCommandLine.h"
#include "files/GlowFileIO.h"
#include "export/AnimationImport.h"
#include "model/GlowshowImport.h"
#include "model/IoError.h"
#include "preview/BitmapPictureSink.h"
#include "preview/QtDrawingSurface.h"
#include "profiles/Skin.h"

#include <QGuiApplication>

#include <cstdio>

namespace editor {

int importAnimationCommand(const AnimationImportArguments &a, const model::TDocument *into, std::ostream &out,
                           std::ostream &err)
{
    QByteArray bytes;
    try {
        bytes = readWholeFile(a.in);
    } catch (const model::IoError &e) {
        err << a.in.toStdString() << ": " << e.what() << '\n';
        return 1;
    }
    model::TDocument doc = into ? *into : model::TDocument{};
    // Checked before the application and the profile are loaded, so a full file fails early.
    if (!model::glowshowsFit(doc, 1)) {
        err << "the file given by --into holds " << model::MaxCount << " glowshows already\n";
        return 1;
    }

    // Null when an application already exists; the unique_ptr then owns nothing.
    const std::unique_ptr<QGuiApplication> application = offscreenApplication();
    std::vector<model::TGlowshow> imported;
    try {
        CommandProfile chosen;
        if (!commandProfile(a.programDir, a.profile, chosen, err))
            return 1;
        preview::QtDrawingSurface surface;
        preview::BitmapPictureSink pictures(surface);
        profiles::ALoadProfilePics(chosen.profile, chosen.programDir, pictures);
        const exporting::DeviceLook look(chosen.profile, surface.images());
        imported.push_back(exporting::importAnimation(bytes, look));
    } catch (const exporting::AnimationImportError &e) {
        err << a.in.toStdString() << ": " << e.what() << '\n';
        return 1;
    } catch (const std::exception &e) {
        err << e.what() << '\n';
        return 1;
    }
    for (const model::IdChange &change : model::assignFreeIds(doc, imported)) {
        char note[80];
        // Ids in hex: a clash on 0x0A moved to 0x0B prints "Id 0A is in use: the new glowshow has
        // Id 0B".
        std::snprintf(note, sizeof note, "Id %02X is in use: the new glowshow has Id %02X\n", change.from, change.to);
        out << note;
    }
    // Appended at index equal to the current count, that is, at the end.
    model::AppendGlowshows{int(doc.Glowshows.size()), std::move(imported)}.apply(doc);
    return writeGlowFileForCommand(doc, a.out, err);
}

} // namespace editor
