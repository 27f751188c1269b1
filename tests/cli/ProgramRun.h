#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

// The real program, started from a folder that is not its own, as a user in a terminal would,
// with a settings home of its own and no display.
namespace editor_test {

struct Finished {
    int exitCode = -1;
    QByteArray out, err;
};

class ProgramRun {
public:
    ProgramRun()
    {
        QDir(home.path()).mkdir(QStringLiteral("runtime"));
        QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool valid() const { return work.isValid() && home.isValid(); }

    // `program` empty: the built executable.
    Finished run(const QStringList &arguments, const QString &program = {}) const
    {
        QProcess p;
        p.setWorkingDirectory(work.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath("runtime"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        p.setProcessEnvironment(env);
        p.start(program.isEmpty() ? QStringLiteral(GLOW_EDITOR_BINARY) : program, arguments);
        if (!p.waitForFinished(60000))
            return {};
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }
    QString path(const QString &name) const { return work.filePath(name); }

    QTemporaryDir work, home;
};

} // namespace editor_test
