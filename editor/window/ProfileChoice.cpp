// Choosing a device profile: its skin for the preview and its element names and colours.
#include "editor/window/SetupCommands.h"

#include "editor/pages/EditPage.h"
#include "editor/pages/SetupPage.h"
#include "editor/window/Unit1.h"
#include "preview/BitmapPictureSink.h"
#include "preview/QtDrawingSurface.h"
#include "profiles/IniFile.h"
#include "profiles/Skin.h"

namespace editor {

// The profile names under the program folder are filtered by the current LanguageExt. That
// extension is set by readLanguage, so a language must be read before this search can match its
// files.
void SetupCommands::searchProfiles()
{
    QStringList names;
    for (const std::string &name :
         profiles::searchProfiles(mForm.ProgramDir.toStdString(), mForm.CurrentProfile.LanguageExt))
        names << QString::fromStdString(name);
    mForm.mSetup->addProfiles(names);
}

// The chosen name is stored first, and then its pictures are loaded. Refreshing the list, the
// glowshow and the slots needs a document, so with nothing loaded only the skin changes.
void SetupCommands::profileChosen()
{
    mForm.CurrentProfile.ProfileName = mForm.mSetup->chosenProfile().toStdString();
    mForm.execute("ALoadProfilePics");
    if (!mForm.document().isLoaded())
        return;
    mForm.execute("AUpdateList");
    mForm.execute("AUpdateGlowshow");
    mForm.execute("AUpdateSlots");
}

// The pictures are loaded into the preview surface and then copied as an image list to the live
// surface. The live view is refreshed only after that copy, so it draws the new skin.
void SetupCommands::loadProfilePics()
{
    preview::QtDrawingSurface &surface = mForm.previewSurface();
    preview::BitmapPictureSink pictures(surface);
    profiles::ALoadProfilePics(mForm.CurrentProfile, mForm.ProgramDir.toStdString(), pictures);
    // The device view draws the same pictures on its own surface.
    mForm.liveSurface().images() = surface.images();
    mForm.mEdit->updateLiveView();
}

void SetupCommands::updateSlots()
{
    const profiles::TProfile &chosen = mForm.CurrentProfile;
    const profiles::IniFile profile = profiles::IniFile::load(
        profiles::profilePath(mForm.ProgramDir.toStdString(), chosen.ProfileName, chosen.LanguageExt));
    const auto elements = profiles::readElements(profile);
    QStringList names;
    // Element numbers run from 1 to ElementCount. The vector from readElements is 0-based, while
    // ElementColors is indexed by the element number itself. For example, element 1 reads
    // elements[0] and writes ElementColors[1].
    for (int n = 1; n <= profiles::ElementCount; ++n) {
        const profiles::ElementInfo &element = elements[std::size_t(n - 1)];
        names << QString::fromStdString(element.name);
        mForm.CurrentProfile.ElementColors[n] = element.color;
    }
    mForm.mEdit->setElementNames(names);
}

} // namespace editor
