/*
 * Runs the built program as a separate process over a copy of the shipped Sample.pat and checks
 * each command's exit code and standard error. The fixture takes `run`, `valid` and the working
 * folder `work` from ProgramRun, and SetUp copies the sample in before every test. The order of
 * the cases matters: the --dump output becomes dump.json for --import-json, and --export writes
 * show.gif for --import-animation, so moving a case ahead of the one that feeds it breaks it.
 */
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using editor_test::Finished;

class ProgramRunTest : public ::testing::Test, protected editor_test::ProgramRun {
protected:
    void SetUp() override
    {
        // If the helper is not usable, every later run would fail for the same reason, so the test
        // stops here instead.
        ASSERT_TRUE(valid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(GLOW_DATA_DIR "/samples/Sample.pat"), work.filePath("Sample.pat")));
    }
};

TEST_F(ProgramRunTest, EveryCommandFindsTheShippedProfilesAndSaysNothingOnStandardErrorWhenItSucceeds)
{
    const QString profile = QStringLiteral("Motorola Lumen X1");
    const QStringList cases[] = {
        {"--version"},
        {"--dump", "Sample.pat"},
        {"--resave", "Sample.pat", "resaved.pat"},
        {"--export", "Sample.pat", "0", "show.gif", "--profile", profile},
        {"--export", "Sample.pat", "id:01", "board.png", "--profile", profile},
        {"--effect", "Sample.pat", "0", "out.pat", "gradient", "colours=#000,#FFF", "--profile", profile},
        {"--effect", "Sample.pat", "0", "out2.pat", "pulse", "--profile", "Motorola Pico S2"},
        {"--import-animation", "show.gif", "animated.pat", "--profile", profile},
        {"--import-json", "dump.json", "from-json.pat"},
    };
    for (const QStringList &arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Finished r = run(arguments);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.err, QByteArray());
        // Standard output of --dump is saved as dump.json in the working folder, which the
        // --import-json case at the end of the list reads.
        if (arguments.first() == "--dump") {
            QFile dump(work.filePath("dump.json"));
            ASSERT_TRUE(dump.open(QIODevice::WriteOnly) && dump.write(r.out) == r.out.size());
        }
    }
}

TEST_F(ProgramRunTest, UnknownProfileIsNamedAndNothingIsWritten)
{
    for (const QStringList &arguments :
         {QStringList{"--effect", "Sample.pat", "0", "out.pat", "pulse", "--profile", "Motorola Nothing"},
          QStringList{"--export", "Sample.pat", "0", "out.gif", "--profile", "Motorola Nothing"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Finished r = run(arguments);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("Motorola Nothing")) << r.err.toStdString();
        // In both cases arguments[3] is the output file (out.pat, out.gif), so a refused profile
        // must leave nothing at that path.
        EXPECT_FALSE(QFile::exists(work.filePath(arguments[3])));
    }
}

} // namespace
