// Languages and the options kept between runs; profiles are in ProfileChoice.cpp.
#include "editor/window/SetupCommands.h"

#include "editor/dialogs/AboutForm.h"
#include "editor/widgets/ErrorBox.h"
#include "editor/pages/SetupPage.h"
#include "editor/window/Unit1.h"
#include "settings/LanguageFile.h"
#include "settings/SettingsStore.h"

namespace editor {

SetupCommands::SetupCommands(TMForm &form) : QObject(&form), mForm(form)
{
    const struct {
        const char *name;
        void (SetupCommands::*run)();
    } commands[] = {
        {"ASearchLangs", &SetupCommands::searchLanguages},
        {"AReadLanguage", &SetupCommands::readLanguage},
        {"ASearchProfiles", &SetupCommands::searchProfiles},
        {"ALoadProfilePics", &SetupCommands::loadProfilePics},
        {"AUpdateSlots", &SetupCommands::updateSlots},
        {"AReadOptions", &SetupCommands::readOptions},
        {"ASaveOptions", &SetupCommands::saveOptions},
    };
    for (const auto &c : commands)
        form.addCommand(c.name, true, [this, run = c.run] { (this->*run)(); });

    SetupPage *page = form.mSetup;
    connect(page, &SetupPage::languageChosen, this, [this] { runGuarded(&mForm, [this] { languageChosen(); }); });
    connect(page, &SetupPage::profileChosen, this, [this] { runGuarded(&mForm, [this] { profileChosen(); }); });
}

void SetupCommands::searchLanguages()
{
    QStringList names;
    for (const std::string &name : settings::searchLanguages(mForm.ProgramDir.toStdString()))
        names << QString::fromStdString(name);
    mForm.mSetup->addLanguages(names);
}

// The name is stored before AReadLanguage runs, because readLanguage reads
// CurrentProfile.Language. The command goes through execute, so nothing happens while
// AReadLanguage is disabled.
void SetupCommands::languageChosen()
{
    mForm.CurrentProfile.Language = mForm.mSetup->chosenLanguage().toStdString();
    mForm.execute("AReadLanguage");
}

// LanguageExt is stored here, and both the profile search and the profile's ini path depend on it.
// AForm can still be null, so the About lines are only set once that window exists. AUpdateSlots
// runs after the extension changes, so the element names are reread from the profile file of the
// new language.
void SetupCommands::readLanguage()
{
    const std::string programDir = mForm.ProgramDir.toStdString();
    const settings::LanguageTexts texts = settings::readLanguage(programDir, mForm.CurrentProfile.Language);
    mForm.CurrentProfile.LanguageExt = texts.Ext;
    mForm.applyLanguageTexts(texts);

    if (mForm.AForm) {
        QStringList about;
        for (const std::string &line : settings::readAboutLines(programDir, texts.Ext))
            about << QString::fromStdString(line);
        mForm.AForm->setLines(about);
    }
    mForm.execute("AUpdateSlots");
    // The lists name the glowshows from the profile of the language just chosen.
    mForm.relabelLists();
}

// Order matters here. The language is found and chosen first, because choosing it sets the
// LanguageExt that the profile search filters by. languageChosen and profileChosen are called
// directly rather than through the page's signals.
void SetupCommands::readOptions()
{
    settings::SettingsStore &store = mForm.settingsStore();
    profiles::TProfile &profile = mForm.CurrentProfile;
    SetupPage *page = mForm.mSetup;
    profile.Language = settings::readStoredLanguage(store);
    profile.ProfileName = settings::readStoredProfile(store);
    page->setHideUnused(settings::readStoredHideUnusedSlots(store));

    // A stored name only ever picks an item of the lists found on disk.
    mForm.execute("ASearchLangs");
    page->chooseLanguage(QString::fromStdString(profile.Language));
    languageChosen();

    mForm.execute("ASearchProfiles");
    page->chooseProfile(QString::fromStdString(profile.ProfileName));
    profileChosen();

    // Both choose handlers overwrite Language and ProfileName with what the page actually
    // selected. Saving at this point therefore stores the names that were really picked, not the
    // raw stored ones.
    mForm.execute("ASaveOptions");
}

// Stores the language name, the profile name and the hide-unused tick, which isElementHidden
// consults.
void SetupCommands::saveOptions()
{
    settings::saveOptions(mForm.settingsStore(), mForm.CurrentProfile.Language, mForm.CurrentProfile.ProfileName,
                          mForm.mSetup->hideUnusedTicked());
}

} // namespace editor
