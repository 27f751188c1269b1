/*
 * Exercises the command-line front end through editor_test's run helpers, each of which reports an
 * exit code with the captured standard output and standard error. Before every fixture test, SetUp
 * writes three pattern files into a fresh temporary folder: the complete example, a short file the
 * tests expect to be refused as not a glowshow file, and the example's first seven bytes. The
 * tests check which arguments fall through to the GUI, the JSON printed by --dump, the
 * byte-for-byte round trip of --resave, and that each failure exits 1, names its cause on standard
 * error and writes no output file. One test calls editor::dumpJson directly on a document built in
 * memory.
 */
#include "cli/CommandLine.h"
#include "CommandRun.h"

#include "TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Outcome = editor_test::CommandRun;

// Lets a test choose the program name the command sees; only the messages test uses a name other
// than the one fixed in run.
Outcome runAs(const std::string &program, std::vector<std::string> args)
{
    return editor_test::runCommandAs(program, std::move(args));
}

Outcome run(std::vector<std::string> args)
{
    return runAs("GlowshowEditor2", std::move(args));
}

// ResaveWritesTheSameBytes compares its output with this exact hex text, and the field values
// expected from --dump are tied to it, so editing these bytes changes what several tests must
// find.
const char *const Example2 = "01 01 00 0F 01 00 09 01 00 00 01 02 01 F4 01 01 0F 80 0B B8 00 02 38 59 00";

class CommandLine : public ::testing::Test {
protected:
    // SetUp runs before each TEST_F, so every test gets its own folder; the ASSERT ends the test
    // early when the temporary folder could not be created.
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        testing_support::writeAll(mDir.filePath("ex2.pat"), testing_support::fromHex(Example2));
        testing_support::writeAll(mDir.filePath("gimp.pat"), testing_support::fromHex("01 02 00 00 00"));
        // These are the first seven bytes of Example2, which the failure cases expect to stop with
        // "Read beyond end of file".
        testing_support::writeAll(mDir.filePath("short.pat"), testing_support::fromHex("01 01 00 0F 01 00 09"));
    }
    // Builds a path inside the temporary folder whether or not the file exists, so failure cases
    // can name absent files.
    std::string path(const char *name) const { return mDir.filePath(name).toStdString(); }
    QTemporaryDir mDir;
};

} // namespace

TEST_F(CommandLine, GuiStartsWithoutArgumentsOrWithAFile)
{
    EXPECT_EQ(run({}).code, editor_test::StartsGui);
    EXPECT_EQ(run({path("ex2.pat")}).code, editor_test::StartsGui);
    // Once the first argument is a file, later arguments are ignored, so the --dump after it does
    // not run as a command.
    EXPECT_EQ(run({path("ex2.pat"), "--dump", "x"}).code, editor_test::StartsGui); // further arguments ignored
    // A lone "-" also opens the GUI rather than naming standard input as it does for the import
    // command.
    EXPECT_EQ(run({"-"}).code, editor_test::StartsGui);
}

TEST_F(CommandLine, DumpPrintsTheDocumentAsJson)
{
    const Outcome r = run({"--dump", path("ex2.pat")});
    ASSERT_EQ(r.code, 0) << r.err;
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &parseError);
    ASSERT_EQ(parseError.error, QJsonParseError::NoError) << r.out;
    const QJsonObject doc = json.object();
    EXPECT_EQ(doc["HeaderWord"].toInt(), 15);
    EXPECT_EQ(doc["GlowshowCount"].toInt(), 1);
    EXPECT_EQ(doc["HasTrailer"].toInt(), 1);
    EXPECT_EQ(doc["TrailerText1"].toString(), "Hi");
    EXPECT_EQ(doc["TrailerText2"].toString(), "");
    const QJsonArray glowshows = doc["Glowshows"].toArray();
    ASSERT_EQ(glowshows.size(), 1);
    const QJsonObject g = glowshows[0].toObject();
    // Each field is checked to be a JSON number before its value, because toInt on a string would
    // quietly give 0 and could pass a case expecting 0.
    const std::pair<const char *, int> fields[] = {
        {"StoredSize", 9}, {"FrameCount", 1}, {"StepCount", 0},        {"Id", 1},
        {"Kind", 2},       {"Repeating", 1},  {"RepeatDuration", 3000}};
    for (const auto &[name, value] : fields) {
        ASSERT_TRUE(g[name].isDouble()) << name;
        EXPECT_EQ(g[name].toInt(), value) << name;
    }
    // A glowshow with frames must still list Channels as an empty array, not leave the key out.
    ASSERT_TRUE(g["Channels"].isArray());
    EXPECT_TRUE(g["Channels"].toArray().isEmpty());
    const QJsonArray frames = g["Frames"].toArray();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0]["Duration"].toInt(), 500);
    EXPECT_EQ(frames[0]["EntryCount"].toInt(), 1);
    const QJsonObject entry = frames[0]["Entries"].toArray()[0].toObject();
    EXPECT_EQ(entry["Element"].toInt(), 1);
    EXPECT_EQ(entry["Red"].toInt(), 15);
    EXPECT_EQ(entry["Green"].toInt(), 8);
    EXPECT_EQ(entry["Blue"].toInt(), 0);
}

TEST(DumpJson, TrailerBytesBecomeLatin1CharactersAndRhythmStepsAreListed)
{
    model::TDocument doc;
    doc.HasTrailer = 1;
    // The length is given explicitly because the string holds a NUL byte; quote, backslash,
    // control characters, DEL and high bytes each have to come back as the Latin-1 character of
    // the same value.
    doc.TrailerText1 = std::string("\"\\\x00\x1f\x7f\xe9\xff", 7);
    model::TGlowshow g;
    g.Kind = model::KindRhythm;
    g.FrameCount = 1;
    g.StepCount = 1;
    // The channel's values come back as Element 3, StepCount 1, UpperFrequency 1000 and
    // LowerFrequency 200, and its step's third and fourth values as Blue and Parameter.
    g.Channels = {model::TClubFrame{3, 1, 1000, 200, {model::TClubStep{1, 2, 3, 250}}}};
    doc.Glowshows = {g};
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(editor::dumpJson(doc))).object();
    EXPECT_EQ(json["TrailerText1"].toString(), QString::fromLatin1("\"\\\x00\x1f\x7f\xe9\xff", 7));
    const QJsonObject c = json["Glowshows"][0]["Channels"][0].toObject();
    EXPECT_EQ(c["Element"].toInt(), 3);
    EXPECT_EQ(c["StepCount"].toInt(), 1);
    EXPECT_EQ(c["UpperFrequency"].toInt(), 1000);
    EXPECT_EQ(c["LowerFrequency"].toInt(), 200);
    EXPECT_EQ(c["Steps"][0]["Parameter"].toInt(), 250);
    EXPECT_EQ(c["Steps"][0]["Blue"].toInt(), 3);
    // A rhythm glowshow lists Frames as an empty array.
    EXPECT_TRUE(json["Glowshows"][0]["Frames"].toArray().isEmpty());
}

TEST_F(CommandLine, ResaveWritesTheSameBytes)
{
    const Outcome r = run({"--resave", path("ex2.pat"), path("out.pat")});
    ASSERT_EQ(r.code, 0) << r.err;
    // The output is compared with the hex text itself, so a resave that also altered the input
    // file would still be caught.
    EXPECT_EQ(testing_support::readAll(QString::fromStdString(path("out.pat"))), testing_support::fromHex(Example2));
}

TEST_F(CommandLine, FailuresExitOneWithTheErrorAndWriteNothing)
{
    struct Case {
        std::vector<std::string> args;
        const char *errorText;
    };
    const Case cases[] = {
        {{"--dump", path("absent.pat")}, "File not found"},
        {{"--dump", path("short.pat")}, "Read beyond end of file"},
        {{"--dump", path("gimp.pat")}, "not a glowshow file"},
        {{"--resave", path("absent.pat"), path("out.pat")}, "File not found"},
        {{"--resave", path("gimp.pat"), path("out.pat")}, "not a glowshow file"},
        {{"--resave", path("short.pat"), path("out.pat")}, "Read beyond end of file"},
        {{"--resave", path("ex2.pat"), path("nofolder/out.pat")}, "Invalid filename"},
        {{"--dump"}, "--dump FILE"},
        {{"--resave", path("ex2.pat")}, "--resave IN OUT"},
        {{"--bogus"}, "bogus"},
    };
    // out.pat is never removed between cases, so one case that wrongly writes it also fails every
    // later check.
    for (const Case &c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, 1) << c.args[0] << " " << c.errorText;
        EXPECT_NE(r.err.find(c.errorText), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << c.errorText;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path("out.pat")))) << c.errorText;
    }
}

TEST_F(CommandLine, MessagesNameTheProgramTheWayOutAndAFolderForWhatItIs)
{
    // A folder whose name looks like a pattern file, so --dump has to tell a folder from a file by
    // what it is rather than by its name.
    ASSERT_TRUE(QDir(mDir.path()).mkdir("folder.pat"));
    struct Case {
        std::vector<std::string> args;
        int code;
        const char *out;
        const char *err;
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: glowedit [options]", ""},
        {{"--bogus"}, 1, "", "See glowedit --help."},
        {{"--dump", path("folder.pat")}, 1, "", "folder.pat: is a directory, not a file"},
        {{"--resave", path("ex2.pat"), mDir.path().toStdString()}, 1, "", ": is a directory, not a file"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = c.args;
        // The program is started under a full path, so finding "Usage: glowedit" means the
        // messages print only the last path component.
        const Outcome r = runAs("/opt/tools/glowedit", args);
        EXPECT_EQ(r.code, c.code) << c.args[0];
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

TEST_F(CommandLine, HelpAndVersion)
{
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.code, 0);
    // Compared whole, trailing newline included, so any extra output fails.
    EXPECT_EQ(version.out, "Glowshow Editor 2 2.1.1\n");
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--dump"), std::string::npos);
    EXPECT_NE(help.out.find("--resave"), std::string::npos);

    // Every command with its arguments, and every effect with the keys it reads: nothing sends
    // the reader elsewhere.
    const char *const shown[] = {
        " --dump FILE\n", " --resave IN OUT\n", " --export IN GLOWSHOW OUT [--profile NAME]",
        " --effect IN GLOWSHOW OUT NAME [frames=A-B]", " --import-json IN.json OUT.pat\n",
        " --validate FILE [--profile NAME] [--json]\n", " --import-animation IN.gif|IN.webp OUT.pat",
        " --song-info SONG [--json]\n", " --beats SONG [--onsets|--bars]", " --sync IN GLOWSHOW SONG OUT",
        "  solid      colours\n", "  chase      colours width direction cycles\n", "  rainbow    cycles spread\n",
        "  flicker    colours low seed\n", "ease: linear in out in-out"};
    for (const char *text : shown)
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
    // Help must describe everything itself and never point to a README.
    EXPECT_EQ(help.out.find("README"), std::string::npos);
}
