#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

// The real program, started from a folder that is not its own, as a user in a terminal would.
namespace {

struct Finished {
    int exitCode = -1;
    QByteArray out, err;
};

class ProgramRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid() && home.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(GLOW_DATA_DIR "/samples/Sample.pat"), work.filePath("Sample.pat")));
        QDir(home.path()).mkdir(QStringLiteral("runtime"));
        QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    Finished run(const QStringList &arguments) const
    {
        QProcess p;
        p.setWorkingDirectory(work.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath("runtime"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(GLOW_EDITOR_BINARY), arguments);
        if (!p.waitForFinished(60000))
            return {};
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }

    QTemporaryDir work, home;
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
        EXPECT_FALSE(QFile::exists(work.filePath(arguments[3])));
    }
}

} // namespace
