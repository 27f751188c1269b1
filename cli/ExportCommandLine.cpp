/*
 * Carries out --export: checks the glowshow argument and the numeric options, and only then
 * creates an offscreen GUI application. It reads the profile, its pictures and its ini file, and
 * fills an ExportSetup with the speed, loop, scale, texts and storyboard captions and element
 * names. An OUT that videoFormatOf does not recognise goes to exportGlowshow; a video additionally
 * needs the sound module and shows progress on a terminal. Errors thrown while loading or writing
 * are caught and reported with exit 1.
 */
#include "cli/ExportCommandLine.h"
#include "cli/CommandContext.h"

#include "audio/api/SoundModule.h"
#include "export/ExportFiles.h"
#include "export/VideoExport.h"
#include "model/IoError.h"
#include "preview/BitmapPictureSink.h"
#include "preview/QtDrawingSurface.h"
#include "profiles/IniFile.h"
#include "profiles/Skin.h"
#include "settings/EditorTexts.h"
#include "settings/LanguageFile.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QGuiApplication>

#include <memory>

namespace editor {

namespace {

// An integer option in [low, high]; an empty text takes `fallback`.
bool integerOption(const QString &text, int low, int high, int fallback, int &value)
{
    // An empty text takes the fallback without any range check.
    if (text.isEmpty()) {
        value = fallback;
        return true;
    }
    bool ok = false;
    // A text that is not a number leaves ok false, so it fails like an out-of-range one.
    value = text.toInt(&ok);
    return ok && value >= low && value <= high;
}

// The percentage on one line of a terminal, rewritten as it grows.
class TerminalProgress final : public audio::Progress {
public:
    TerminalProgress(std::ostream &err, bool shown) : mErr(err), mShown(shown) {}
    // Ends the percentage line with a newline only if a percentage was printed, so the next
    // message starts on its own line.
    ~TerminalProgress() override
    {
        if (mShown && mPercent >= 0)
            mErr << '\n';
    }
    void report(double fraction) override
    {
        // Truncates: a fraction of 0.999 shows 99. Writing only on a change bounds the output to
        // about 101 updates, however often report is called.
        const int percent = int(fraction * 100);
        if (!mShown || percent == mPercent)
            return;
        mPercent = percent;
        // "\r" returns to the start of the line, so each percentage overwrites the last.
        mErr << "\r" << percent << " %" << std::flush;
    }

private:
    std::ostream &mErr;
    bool mShown;
    int mPercent = -1;
};

} // namespace

int exportCommand(const model::TDocument &doc, const ExportArguments &a, std::ostream &err)
{
    const int index = glowshowArgument(doc, a.glowshow);
    if (index < 0) {
        err << a.in.toStdString() << ": no glowshow " << a.glowshow.toStdString() << " (it holds "
            << doc.Glowshows.size() << ", numbered from 0, or give id:0A)\n";
        return 1;
    }
    int percent = 100, scale = 1;
    if (!integerOption(a.speed, 10, 1000, 100, percent)) {
        err << "--speed takes a percentage from 10 to 1000\n";
        return 1;
    }
    if (!integerOption(a.scale, 1, 8, 1, scale)) {
        err << "--scale takes a whole number from 1 to 8\n";
        return 1;
    }
    const bool video = videoFormatOf(a.out).has_value();
    VideoOptions videoOptions;
    videoOptions.withSong = !a.noSong;
    // Rejected for an animation or storyboard. The fps check comes after, so a non-video OUT never
    // reaches it, and an empty value gives 30.
    if (!video && (a.noSong || !a.fps.isEmpty())) {
        err << "--fps and --no-song are for a video (.webm or .mp4)\n";
        return 1;
    }
    if (!integerOption(a.fps, 10, 60, 30, videoOptions.fps)) {
        err << "--fps takes a whole number from 10 to 60\n";
        return 1;
    }

    // Kept until the function returns, since the drawing and the texts need it; it stays nullptr
    // when an application already exists.
    const std::unique_ptr<QGuiApplication> application = offscreenApplication();
    try {
        CommandProfile chosen;
        if (!commandProfile(a.programDir, a.profile, chosen, err))
            return 1;
        const auto text = [&chosen](std::string_view key) { return editorText(chosen.texts, key); };
        profiles::TProfile &profile = chosen.profile;
        preview::QtDrawingSurface surface;
        preview::BitmapPictureSink pictures(surface);
        profiles::ALoadProfilePics(profile, chosen.programDir, pictures);
        const profiles::IniFile ini =
            profiles::IniFile::load(profiles::profilePath(chosen.programDir, profile.ProfileName, profile.LanguageExt));

        // The index is valid here: glowshowArgument gave -1 for a glowshow that does not exist,
        // and that was refused above.
        const model::TGlowshow &g = doc.Glowshows[std::size_t(index)];
        ExportSetup setup;
        setup.profile = &profile;
        setup.images = &surface.images();
        setup.speed = exporting::speedOfPercent(percent);
        setup.loopSwitch = a.loop;
        setup.scale = scale;
        setup.text = text;
        for (int n = 1; n <= profiles::ElementCount; ++n) {
            const profiles::ElementInfo &e = chosen.elements[std::size_t(n - 1)];
            setup.storyboard.elements[std::size_t(n - 1)] = QString::fromStdString(e.name);
            setup.storyboard.behaviours[std::size_t(n - 1)] = e.color;
            // Elements the profile hides are marked hidden on the storyboard.
            setup.storyboard.hidden[std::size_t(n - 1)] = !chosen.shown(n);
        }
        setup.storyboard.durationCaption = text("StoryboardDurations");
        setup.storyboard.parameterCaption = text("StoryboardParameters");
        QString label = QString::fromStdString(profiles::glowshowLabel(ini, g.Id));
        if (g.Kind == model::KindRhythm)
            label += QLatin1Char(' ') + QString::fromStdString(chosen.texts.s(43));
        if (!video) {
            exportGlowshow(g, label, a.out, setup);
            // An animation or a storyboard needs no sound module and is done here.
            return 0;
        }
        const audio::LoadedSoundModule sound = audio::loadSoundModule();
        if (!sound.api) {
            err << sound.error << '\n';
            return 1;
        }
        // Destroyed at the end of the try block, where it ends the percentage line.
        TerminalProgress progress(err, a.progress);
        exportVideo(*sound.api, g, label, a.out, setup, videoOptions, progress);
    } catch (const model::IoError &e) {
        err << a.out.toStdString() << ": " << e.what() << '\n';
        return 1;
    } catch (const std::exception &e) {
        err << e.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace editor
