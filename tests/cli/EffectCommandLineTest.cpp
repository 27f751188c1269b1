/*
 * Runs --effect against a three-glowshow document written before each test, then reads the written
 * file back to check the result. The fixture's run prepends "--effect" and the input path, so each
 * case gives the glowshow, output path, effect name and KEY=VALUE options. gridOf turns a glowshow
 * into tab-separated colours for rows 1 to 6 of every frame followed by the frame durations, so
 * one string states the whole expected glowshow and the two untouched glowshows must keep their
 * input grids. Further tests check writing over the input and that bad input exits 1 without
 * creating the output.
 */
#include "CommandRun.h"
#include "TestGlowshows.h"
#include "model/Clip.h"
#include "model/GlowFile.h"

#include "TestHelpers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using editor_test::normalOf;

model::TDocument document()
{
    model::TDocument doc;
    // The first normalOf argument is the frame count and the second the id: four frames, two
    // frames with id 0x0A, and none, which the errors test relies on for "has no frames".
    doc.Glowshows = {normalOf(4, 1), normalOf(2, 0x0A), normalOf(0, 3)};
    // Set by hand so the header count agrees with the three glowshows in the list.
    doc.GlowFile.GlowshowCount = 3;
    return doc;
}

class EffectCommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        model::TDocument doc = document();
        // Rewritten before every test, so the in-place test cannot leave a changed file for
        // another test.
        editor_test::writePat(mDir.filePath("in.pat"), doc);
    }
    std::string path(const char *name) const { return mDir.filePath(name).toStdString(); }
    std::pair<int, std::string> run(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--effect", path("in.pat")});
        const editor_test::CommandRun r = editor_test::runCommand(std::move(args));
        // Standard output is dropped; callers see only the exit code and the error text.
        return {r.code, r.err};
    }
    model::TDocument read(const char *name) const
    {
        model::TDocument doc;
        // EXPECT rather than ASSERT because the helper returns a value; a failed read records the
        // failure and returns whatever doc holds.
        EXPECT_TRUE(model::ReadGlowFile(doc, path(name)));
        return doc;
    }
    QTemporaryDir mDir;
};

std::string gridOf(const model::TGlowshow &g)
{
    // The column range is inclusive, hence columnCount minus one.
    std::string grid = model::clipText(model::copyClip(g, {0, model::columnCount(g) - 1, 1, 6}));
    for (const model::TFrame &f : g.Frames)
        grid += std::to_string(f.Duration) + ' ';
    return grid;
}

} // namespace

TEST_F(EffectCommandLine, AppliesTheEffectToItsRangeOnly)
{
    // The grids trace each effect: gradient on frames 2-3 of element 2 gives #F00 and #00F there
    // while frames 1 and 4 keep #077 and #377; solid on frames 2-4 of a two-frame glowshow adds
    // frames 3 and 4 with duration=40, copying the last frame's #177 on row 2; without duration
    // the added frame 3 takes 200 from the last frame; blink on a glowshow with no frames creates
    // two 100 ms frames.
    const struct {
        std::vector<std::string> args;
        int glowshow;
        const char *grid;
    } cases[] = {
        {{"0", "out.pat", "gradient", "colours=#F00,#00F", "frames=2-3", "elements=2"},
         0,
         "\t\t\t\n#077\t#F00\t#00F\t#377\n\t\t\t\n\t\t\t\n\t\t\t\n\t\t\t\n100 200 300 400 "},
        // The second frame starts a third of the way in: the chase is still on the first element.
        {{"id:0a", "out.pat", "chase", "colours=#F00,#000", "elements=3,1"},
         1,
         "#000\t#000\n#077\t#177\n#F00\t#F00\n\t\n\t\n\t\n100 200 "},
        {{"1", "out.pat", "solid", "colours=#00F", "frames=2-4", "elements=6", "duration=40"},
         1,
         "\t\t\t\n#077\t#177\t#177\t#177\n\t\t\t\n\t\t\t\n\t\t\t\n\t#00F\t#00F\t#00F\n100 200 40 40 "},
        {{"1", "out.pat", "solid", "colours=#00F", "frames=3"},
         1,
         "\t\t#00F\n#077\t#177\t#00F\n\t\t#00F\n\t\t#00F\n\t\t#00F\n\t\t#00F\n100 200 200 "},
        {{"2", "out.pat", "blink", "frames=1-2", "elements=1"}, 2, "#FFF\t#000\n\t\n\t\n\t\n\t\n\t\n100 100 "},
        // Elements 1 and 6 switch on and off, 3 and 4 are not on this model.
        {{"1", "out.pat", "solid", "colours=#200", "--profile", "Motorola Pico S2"},
         1,
         "#FFF\t#FFF\n#200\t#200\n\t\n\t\n#200\t#200\n#FFF\t#FFF\n100 200 "},
    };
    const model::TDocument in = document();
    for (const auto &c : cases) {
        // Removed first so the read below sees only this case's output.
        QFile::remove(QString::fromStdString(path("out.pat")));
        std::vector<std::string> args = c.args;
        // The bare name in the case becomes a path inside the temporary folder.
        args[1] = path("out.pat");
        const auto [code, err] = run(args);
        ASSERT_EQ(code, 0) << err;
        const model::TDocument out = read("out.pat");
        ASSERT_EQ(out.Glowshows.size(), 3u);
        // args[2] is the effect name, shown when a grid differs.
        EXPECT_EQ(gridOf(out.Glowshows[std::size_t(c.glowshow)]), c.grid) << c.args[2];
        for (int g = 0; g < 3; ++g) {
            if (g == c.glowshow)
                continue;
            EXPECT_EQ(gridOf(out.Glowshows[std::size_t(g)]), gridOf(in.Glowshows[std::size_t(g)])) << c.args[2];
        }
    }
}

TEST_F(EffectCommandLine, OutMayBeInAndAnEffectChangingNothingCopies)
{
    const QByteArray before = testing_support::readAll(mDir.filePath("in.pat"));
    // Frame 1 of element 2 already holds #077, so the file must come back byte for byte.
    ASSERT_EQ(run({"0", path("in.pat"), "solid", "colours=#077", "elements=2", "frames=1"}).first, 0);
    EXPECT_EQ(testing_support::readAll(mDir.filePath("in.pat")), before);
    // Frame 4 already exists in glowshow 0, so no frame is added and the file keeps its size.
    ASSERT_EQ(run({"0", path("in.pat"), "solid", "colours=#0F0", "elements=2", "frames=4"}).first, 0);
    const QByteArray after = testing_support::readAll(mDir.filePath("in.pat"));
    ASSERT_EQ(after.size(), before.size());
    // first keeps the earliest differing index and last the latest, so last minus first measures
    // the changed span.
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < after.size(); ++i)
        if (after[i] != before[i])
            last = i, first = first < 0 ? i : first;
    EXPECT_GE(first, 0);
    EXPECT_LT(last - first, 3) << "only the bytes of one entry change";
    EXPECT_NE(after, before);
}

TEST_F(EffectCommandLine, BadInputExitsOneNamingTheProblemAndWritesNothing)
{
    const struct {
        std::vector<std::string> args;
        const char *error;
    } cases[] = {
        {{"0", "out.pat", "sparkle"}, "unknown effect \"sparkle\"; the effects are solid, gradient,"},
        {{"0", "out.pat", "pulse", "speed=2"}, "unknown key \"speed\""},
        {{"0", "out.pat", "pulse", "cycles"}, "\"cycles\" is not KEY=VALUE"},
        {{"0", "out.pat", "pulse", "cycles=x"}, "cycles: \"x\" is not a whole number"},
        {{"0", "out.pat", "pulse", "colours=#F00,#GGG"}, "colours: \"#GGG\" is not a colour"},
        {{"0", "out.pat", "pulse", "frames=0-3"}, "frames: \"0-3\" is not a range"},
        {{"0", "out.pat", "pulse", "frames=3-256"}, "frames: \"3-256\" is not a range"},
        {{"0", "out.pat", "pulse", "frames=3-2"}, "frames: \"3-2\" is not a range"},
        {{"0", "out.pat", "pulse", "frames=a"}, "frames: \"a\" is not a range"},
        {{"0", "out.pat", "pulse", "elements=1,7"}, "elements: \"1,7\" is not a list of elements from 1 to 6"},
        {{"0", "out.pat", "pulse", "elements=0"}, "elements: \"0\""},
        {{"0", "out.pat", "pulse", "elements="}, "elements: \"\""},
        {{"0", "out.pat", "pulse", "duration=65536"}, "duration: \"65536\" is not a whole number of milliseconds"},
        {{"3", "out.pat", "pulse"}, "no glowshow 3"},
        {{"id:0B", "out.pat", "pulse"}, "no glowshow id:0B"},
        {{"2", "out.pat", "pulse"}, "has no frames; give frames=A-B"},
        {{"0", "out.pat", "pulse", "--profile", "Nokia"}, "no profile \"Nokia\""},
        {{"0", "nofolder/out.pat", "pulse"}, "Invalid filename"},
        {{"0", "out.pat"}, "usage: --effect IN GLOWSHOW OUT NAME"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args = c.args;
        // Joining onto the folder makes "nofolder/out.pat" point into a subfolder that does not
        // exist.
        if (args.size() > 1)
            args[1] = mDir.filePath(QString::fromStdString(args[1])).toStdString();
        const auto [code, err] = run(args);
        EXPECT_EQ(code, 1) << c.error;
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        // out.pat is never created by any case, so each case checks that nothing was written.
        EXPECT_FALSE(QFile::exists(mDir.filePath("out.pat"))) << c.error;
    }
}
