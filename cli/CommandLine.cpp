/*
 * Parses the program's arguments and runs at most one non-GUI command, returning its exit code, or
 * std::nullopt so that the caller starts the GUI instead. runCommandLine first decides between GUI
 * and command from the first argument, then converts argv to a QStringList and registers every
 * option with a QCommandLineParser. It answers --help and --version itself, rejects more than one
 * command option, and checks the positional argument count of the chosen command. The commands
 * that edit or print a document (dump, resave, export, effect) get it already read through
 * readForCommand; the others get file names. All text goes to the given streams, so a caller can
 * capture it.
 */
#include "cli/CommandLine.h"
#include "cli/CommandContext.h"
#include "effects/EffectText.h"
#include "effects/Effects.h"

#include "cli/AnimationImportCommandLine.h"
#include "cli/BeatsCommandLine.h"
#include "cli/EffectCommandLine.h"
#include "cli/ExportCommandLine.h"
#include "files/GlowFileIO.h"
#include "cli/ImportJsonCommandLine.h"
#include "cli/SongInfoCommandLine.h"
#include "cli/SyncCommandLine.h"
#include "cli/ValidateCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace editor {

namespace {

// Stored on the QCoreApplication statics before parsing, and printed as "name version" by
// --version.
constexpr const char *ApplicationName = "Glowshow Editor 2";
constexpr const char *ApplicationVersion = "2.1.1";

// Prints the whole document as one JSON text and a newline. The exit code is 0 only when the
// stream is still good after the flush, so a write that failed on `out` gives 1 even though the
// document was read.
int dumpCommand(const QString &fileName, std::ostream &out, std::ostream &err)
{
    model::TDocument doc;
    if (!readForCommand(doc, fileName, err))
        return 1;
    out << dumpJson(doc) << '\n';
    out.flush();
    return out ? 0 : 1;
}

// A folder named as OUT is refused before any writing starts; otherwise the exit code is the one
// writeGlowFileForCommand returns.
int resaveCommand(const QString &in, const QString &outName, std::ostream &err)
{
    model::TDocument doc;
    if (!readForCommand(doc, in, err) || refuseDirectory(outName, err))
        return 1;
    return writeGlowFileForCommand(doc, outName, err);
}

// Every command with its arguments, and the effects with the keys each reads, so that a user
// needs nothing but --help.
QString commandsHelp(const QString &program)
{
    // One usage line per command, each printed after the program's file name, in this order; keep
    // them in step with the usage messages in runCommandLine.
    const char *const commands[] = {
        "FILE", "--dump FILE", "--resave IN OUT",
        "--export IN GLOWSHOW OUT [--profile NAME] [--speed PERCENT] [--loop] [--scale N] [--no-song] [--fps N]",
        "--effect IN GLOWSHOW OUT NAME [frames=A-B] [elements=LIST] [duration=MS] [KEY=VALUE]... [--profile NAME]",
        "--import-json IN.json OUT.pat", "--validate FILE [--profile NAME] [--json]",
        "--import-animation IN.gif|IN.webp OUT.pat [--profile NAME] [--into FILE.pat]", "--song-info SONG [--json]",
        "--beats SONG [--onsets|--bars] [--format lines|labels|json]",
        "--sync IN GLOWSHOW SONG OUT [frames=A-B] [marks=beats|bars|onsets|LABELS.txt] [every=N] [offset=MS]"};
    // The GLOWSHOW form stated here is the one glowshowArgument accepts.
    QString text = QStringLiteral("Commands (GLOWSHOW: an index from 0, or id:0A):\n");
    for (const char *command : commands)
        text += QStringLiteral("  %1 %2\n").arg(program, QString::fromLatin1(command));
    text += QStringLiteral("\nEffects of --effect and the keys each reads (colours=#RGB,#RRGGBB,...):\n");
    // One line per effect: its name left-aligned in a field of 10 characters (the negative field
    // width pads on the right), then the keys it reads separated by spaces. A 4-letter name thus
    // gets 6 spaces before its keys.
    for (int e = 0; e < effects::EffectCount; ++e) {
        QStringList keys;
        for (const effects::Key key : effects::keysOf(effects::Effect(e)))
            keys << QString::fromLatin1(effects::keyName(key));
        text += QStringLiteral("  %1 %2\n").arg(QString::fromLatin1(effects::effectName(effects::Effect(e))), -10)
                    .arg(keys.join(QLatin1Char(' ')));
    }
    // Joins a list of std::string names with single spaces, for the direction, blend and ease
    // line.
    const auto names = [](const std::vector<std::string> &list) {
        QStringList q;
        for (const std::string &n : list)
            q << QString::fromStdString(n);
        return q.join(QLatin1Char(' '));
    };
    text += QStringLiteral("  direction: %1; blend: %2; ease: %3\n")
                .arg(names(effects::directionNames()), names(effects::blendNames()), names(effects::easeNames()));
    return text;
}

// Decides whether a percentage rewritten with carriage returns can be shown; output redirected to
// a file or pipe gets none.
bool standardErrorIsTerminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

} // namespace

// Writes to the process's own standard output and error, with the folder taken from argv[0].
std::optional<int> runCommandLine(int argc, char **argv)
{
    return runCommandLine(argc, argv, std::cout, std::cerr);
}

std::optional<int> runCommandLine(int argc, char **argv, std::ostream &out, std::ostream &err,
                                  const QString &givenProgramDir)
{
    // No argument at all, or a null argv, means the GUI.
    if (argc < 2 || !argv || !argv[1])
        return std::nullopt;
    // A first argument that is not an option is the file to open; the rest is ignored.
    if (argv[1][0] != '-' || argv[1][1] == '\0')
        return std::nullopt;

    // Found now: every command finds the profiles beside the program, from any working folder.
    const QString programDir = givenProgramDir.isEmpty() ? executableFolder(argv[0]) : givenProgramDir;
    // Stops at the first null entry even if argc is larger; each argument is decoded from the
    // local 8-bit encoding.
    QStringList args;
    for (int i = 0; i < argc && argv[i]; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ApplicationVersion));

    // Only the file name of argv[0], without its folder, for usage lines and the "See ... --help"
    // hint.
    const QString program = QFileInfo(args.constFirst()).fileName();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Editor for .pat glowshow files."));
    // Help and version are plain options: parse() only records them, and they are answered by hand
    // further down.
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help and exit."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Show the version and exit."));
    const QCommandLineOption dumpOption(QStringLiteral("dump"),
                                        QStringLiteral("Print the document read from FILE as JSON."));
    const QCommandLineOption resaveOption(QStringLiteral("resave"),
                                          QStringLiteral("Read IN and save it as OUT."));
    const QCommandLineOption exportOption(
        QStringLiteral("export"), QStringLiteral("Export glowshow GLOWSHOW of IN (an index from 0, or id:0A) as OUT: "
                                                 ".gif or .webp an animation, .webm or .mp4 a video with "
                                                 "the glowshow's song, .png a storyboard."));
    const QCommandLineOption effectOption(
        QStringLiteral("effect"),
        QStringLiteral("Write OUT as IN with effect NAME applied to glowshow GLOWSHOW: --effect IN GLOWSHOW OUT "
                       "NAME [KEY=VALUE]... (the effects and their keys are listed below)."));
    // Options given a value name take one value each; the rest are flags. --profile is read by
    // export, effect, validate and import-animation.
    const QCommandLineOption profileOption(QStringLiteral("profile"),
                                           QStringLiteral("Device profile of the export or the effect "
                                                          "(default: the chosen one)."),
                                           QStringLiteral("NAME"));
    const QCommandLineOption speedOption(QStringLiteral("speed"),
                                         QStringLiteral("Animation speed in percent, 10 to 1000 (default 100)."),
                                         QStringLiteral("PERCENT"));
    const QCommandLineOption loopOption(QStringLiteral("loop"), QStringLiteral("The animation loops for ever."));
    const QCommandLineOption scaleOption(QStringLiteral("scale"), QStringLiteral("Storyboard or video scale, 1 to 8."),
                                         QStringLiteral("N"));
    const QCommandLineOption fpsOption(
        QStringLiteral("fps"), QStringLiteral("Video pictures a second, 10 to 60 (default 30)."), QStringLiteral("N"));
    const QCommandLineOption noSongOption(QStringLiteral("no-song"),
                                          QStringLiteral("The video is silent and as long as the glowshow."));
    const QCommandLineOption importJsonOption(QStringLiteral("import-json"),
                                              QStringLiteral("Save the JSON document IN (as --dump prints it; "
                                                             "- reads standard input) as OUT."));
    const QCommandLineOption validateOption(QStringLiteral("validate"),
                                            QStringLiteral("Check FILE for what a phone may not accept; exit 0 clean, "
                                                           "1 problems found, 2 unreadable."));
    // Shared by --validate and --song-info; the other commands ignore it.
    const QCommandLineOption jsonOption(QStringLiteral("json"),
                                        QStringLiteral("--validate prints a JSON list, --song-info a JSON object."));
    const QCommandLineOption importAnimationOption(
        QStringLiteral("import-animation"),
        QStringLiteral("Read the animation IN (.gif or .webp) into a glowshow and save OUT with it."));
    const QCommandLineOption intoOption(QStringLiteral("into"),
                                        QStringLiteral("The imported glowshow is appended to FILE's glowshows."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption songInfoOption(
        QStringLiteral("song-info"),
        QStringLiteral("Print the format, codec, duration, rate, channels, tempo and beats of SONG."));
    const QCommandLineOption beatsOption(
        QStringLiteral("beats"),
        QStringLiteral("Print the beats of SONG (from the file for MIDI and ringtones, else detected)."));
    const QCommandLineOption onsetsOption(QStringLiteral("onsets"), QStringLiteral("--beats prints the note onsets."));
    const QCommandLineOption barsOption(QStringLiteral("bars"), QStringLiteral("--beats prints the bars."));
    const QCommandLineOption formatOption(QStringLiteral("format"),
                                          QStringLiteral("--beats prints seconds one a line (lines, the default), an "
                                                         "Audacity label file (labels) or a JSON list of ms (json)."),
                                          QStringLiteral("FORMAT"));
    const QCommandLineOption syncOption(
        QStringLiteral("sync"),
        QStringLiteral("Write OUT as IN with the frames of glowshow GLOWSHOW starting on the marks of SONG: --sync IN "
                       "GLOWSHOW SONG OUT [frames=A-B] [marks=beats|bars|onsets|LABELS.txt] [every=N] [offset=MS]."));
    // An option missing from this list would make parse() fail with an unknown-option error
    // whenever it is given.
    for (const QCommandLineOption *o :
         {&helpOption, &versionOption, &dumpOption, &resaveOption, &exportOption, &effectOption, &profileOption,
          &speedOption, &loopOption, &scaleOption, &fpsOption, &noSongOption, &importJsonOption, &validateOption,
          &jsonOption, &importAnimationOption, &intoOption, &songInfoOption, &beatsOption, &onsetsOption, &barsOption,
          &formatOption, &syncOption})
        parser.addOption(*o);
    // The parser accepts any number of positional arguments; each command checks its own count
    // below.
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A .pat file to open."),
                                 QStringLiteral("[file]"));

    // Fails on an unknown option or an option missing its value; nothing has been run yet, exit 1.
    if (!parser.parse(args)) {
        err << parser.errorText().toStdString() << "\nSee " << program.toStdString() << " --help.\n";
        return 1;
    }
    // Checked before the command options, so "--help --dump FILE" prints the help and dumps
    // nothing.
    if (parser.isSet(helpOption)) {
        // Without an application object the parser knows no program name for its usage line.
        QString help = parser.helpText();
        const QString usage = QStringLiteral("Usage: ");
        if (help.startsWith(usage)) {
            // The name in "Usage: NAME [options] ..." runs from after "Usage: " to the next space,
            // or to the end of the first line when no space follows. For "Usage: x [options]" the
            // span from 7 to 8 is replaced by `program`.
            qsizetype end = help.indexOf(QLatin1Char(' '), usage.size());
            if (end < 0)
                end = help.indexOf(QLatin1Char('\n'));
            help.replace(usage.size(), end - usage.size(), program);
        }
        // The parser's own option list comes first, then the commands and effects from
        // commandsHelp.
        out << help.toStdString() << '\n' << commandsHelp(program).toStdString();
        return 0;
    }
    if (parser.isSet(versionOption)) {
        out << ApplicationName << ' ' << ApplicationVersion << '\n';
        return 0;
    }
    // The command options are flags, so their operands land here in order: "--resave a.pat b.pat"
    // gives ["a.pat", "b.pat"].
    const QStringList files = parser.positionalArguments();
    // Each command option set adds 1; more than one is rejected, so the chain below never has to
    // choose between commands and its order does not matter.
    if (int(parser.isSet(dumpOption)) + int(parser.isSet(resaveOption)) + int(parser.isSet(exportOption)) +
            int(parser.isSet(effectOption)) + int(parser.isSet(importJsonOption)) + int(parser.isSet(validateOption)) +
            int(parser.isSet(importAnimationOption)) + int(parser.isSet(songInfoOption)) +
            int(parser.isSet(beatsOption)) + int(parser.isSet(syncOption)) >
        1) {
        err << "--dump, --resave, --export, --effect, --import-json, --validate, --import-animation, --song-info, "
               "--beats and --sync cannot be used together\n";
        return 1;
    }
    if (parser.isSet(importJsonOption)) {
        if (files.size() != 2) {
            err << "usage: --import-json IN.json OUT.pat\n";
            return 1;
        }
        // std::cin is passed so that an IN of "-" can be read from standard input.
        return importJsonCommand(files[0], files[1], std::cin, err);
    }
    if (parser.isSet(validateOption)) {
        if (files.size() != 1) {
            err << "usage: --validate FILE [--profile NAME] [--json]\n";
            // A wrong argument count gives the validate command's own code for an unreadable file
            // rather than 1, keeping the exit codes its help text promises.
            return ValidateUnreadable;
        }
        return validateCommand(files[0], parser.value(profileOption), parser.isSet(jsonOption), programDir, out, err);
    }
    if (parser.isSet(dumpOption)) {
        if (files.size() != 1) {
            err << "usage: --dump FILE\n";
            return 1;
        }
        return dumpCommand(files[0], out, err);
    }
    if (parser.isSet(resaveOption)) {
        if (files.size() != 2) {
            err << "usage: --resave IN OUT\n";
            return 1;
        }
        return resaveCommand(files[0], files[1], err);
    }
    if (parser.isSet(exportOption)) {
        if (files.size() != 3) {
            err << "usage: --export IN GLOWSHOW OUT [--profile NAME] [--speed PERCENT] [--loop] [--scale N] "
                   "[--no-song] [--fps N]\n";
            return 1;
        }
        model::TDocument doc;
        // IN is read before any export option is checked, so an unreadable IN is reported first
        // and nothing else is.
        if (!readForCommand(doc, files[0], err))
            return 1;
        ExportArguments arguments;
        arguments.in = files[0];
        arguments.glowshow = files[1];
        arguments.out = files[2];
        arguments.profile = parser.value(profileOption);
        arguments.speed = parser.value(speedOption);
        arguments.scale = parser.value(scaleOption);
        arguments.loop = parser.isSet(loopOption);
        arguments.fps = parser.value(fpsOption);
        arguments.noSong = parser.isSet(noSongOption);
        // Progress is shown only when `err` is the real std::cerr and that is a terminal; a stream
        // passed in by a caller never gets it.
        arguments.progress = &err == &std::cerr && standardErrorIsTerminal();
        arguments.programDir = programDir;
        return exportCommand(doc, arguments, err);
    }
    if (parser.isSet(effectOption)) {
        // IN GLOWSHOW OUT NAME are required; everything after them (mid(4)) is passed on as
        // KEY=VALUE items.
        if (files.size() < 4) {
            err << "usage: --effect IN GLOWSHOW OUT NAME [KEY=VALUE]... [--profile NAME]\n";
            return 1;
        }
        model::TDocument doc;
        // OUT is checked for being a folder before the effect is worked out, so that mistake is
        // reported without any effect work.
        if (!readForCommand(doc, files[0], err) || refuseDirectory(files[2], err))
            return 1;
        return effectCommand(
            doc, {files[0], files[1], files[2], files[3], files.mid(4), parser.value(profileOption), programDir}, err);
    }
    if (parser.isSet(importAnimationOption)) {
        if (files.size() != 2) {
            err << "usage: --import-animation IN.gif|IN.webp OUT.pat [--profile NAME] [--into FILE.pat]\n";
            return 1;
        }
        model::TDocument into;
        // FILE is read only when --into is given; otherwise the import gets nullptr.
        if (parser.isSet(intoOption) && !readForCommand(into, parser.value(intoOption), err))
            return 1;
        return importAnimationCommand({files[0], files[1], parser.value(profileOption), programDir},
                                      parser.isSet(intoOption) ? &into : nullptr, out, err);
    }
    if (parser.isSet(songInfoOption)) {
        if (files.size() != 1) {
            err << "usage: --song-info SONG [--json]\n";
            return 1;
        }
        return songInfoCommand(files[0], parser.isSet(jsonOption), out, err);
    }
    if (parser.isSet(beatsOption)) {
        // --onsets and --bars exclude each other; with neither, beats are printed.
        if (files.size() != 1 || (parser.isSet(onsetsOption) && parser.isSet(barsOption))) {
            err << "usage: --beats SONG [--onsets|--bars] [--format lines|labels|json]\n";
            return 1;
        }
        const MarkKind kind = parser.isSet(onsetsOption) ? MarkKind::Onsets
                              : parser.isSet(barsOption) ? MarkKind::Bars
                                                         : MarkKind::Beats;
        // The format is passed as typed, and is empty when --format is absent.
        return beatsCommand(files[0], kind, parser.value(formatOption), out, err);
    }
    if (parser.isSet(syncOption)) {
        // IN GLOWSHOW SONG OUT are required; the rest (mid(4)) are KEY=VALUE items for the sync.
        if (files.size() < 4) {
            err << "usage: --sync IN GLOWSHOW SONG OUT [frames=A-B] [marks=beats|bars|onsets|LABELS.txt] [every=N] "
                   "[offset=MS]\n";
            return 1;
        }
        model::TDocument doc;
        if (!readForCommand(doc, files[0], err) || refuseDirectory(files[3], err))
            return 1;
        return syncCommand(doc, {files[0], files[1], files[2], files[3], files.mid(4)}, err);
    }
    // Reached also when only options such as --profile or --loop are given without a command.
    err << "no command given; see --help\n";
    return 1;
}

} // namespace editor
