#pragma once

#include "model/Document.h"
#include "profiles/Profile.h"
#include "settings/LanguageFile.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <ostream>

class QGuiApplication;

// What every command of the command line works with: the program's folder, the language and
// profile, the glowshow an argument names, and reading and writing files for a command.
namespace editor {

// The folder of the running executable, where Profiles/ and Languages/ are, found without an
// application object (asking one before it exists only gets a warning on standard error).
QString executableFolder(const char *argv0);

// The language, profile and elements a command works with: the stored ones, or the profile
// `--profile` names.
struct CommandProfile {
    std::string programDir; // ends in '/'
    settings::LanguageTexts texts;
    profiles::TProfile profile; // name, language extension and ElementColors
    std::array<profiles::ElementInfo, profiles::ElementCount> elements;
    bool hideUnused = true;
    // Elements the profile shows: all but those not on the model while the hide option is on.
    bool shown(int element) const;
};

// The drawing and the storyboard's texts need a GUI application, but no display: one on the
// offscreen platform when there is none yet, else nullptr.
std::unique_ptr<QGuiApplication> offscreenApplication();

// Reads them; reports an unknown --profile to `err` and returns false.
bool commandProfile(const QString &programDir, const QString &profileName, CommandProfile &out, std::ostream &err);

// The glowshow GLOWSHOW names: an index from 0, or "id:" and a hexadecimal identifier (the
// first glowshow with it). -1 when it names none.
int glowshowArgument(const model::TDocument &doc, const QString &text);

// "A-B" or "A": frames numbered from 1 as the window shows them, 1 <= A <= B <= 255.
struct FrameNumbers {
    int first = 1;
    int last = 1;
};
std::optional<FrameNumbers> frameRangeArgument(const QString &text);
// The message for a frames=TEXT that is not such a range.
std::string badFrameRangeText(const QString &text);

// Reads `fileName` for a command; on failure reports to `err` (naming the file) and returns false.
bool readForCommand(model::TDocument &doc, const QString &fileName, std::ostream &err);
// A folder named where a file is wanted: reported to `err`, true.
bool refuseDirectory(const QString &fileName, std::ostream &err);

} // namespace editor
