/*
 * Helpers for benchmarks that drive the editor's real window. openInEditor writes a document into
 * a home folder and opens it the way a command-line file is opened. measureTicks stamps the calls
 * of a signal inside a local event loop. appendTickErrors turns those stamps into deviations from
 * the expected interval.
 */
#include "WindowBench.h"

#include "files/GlowFileIO.h"
#include "editor/window/Unit1.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <chrono>

namespace bench {

editor::EditorForms openInEditor(const std::string &home, const model::TDocument &document)
{
    const QString file = QFile::decodeName((home + "/document.pat").c_str());
    model::TDocument copy = document;
    editor::WriteGlowFile(copy, file);
    editor::EditorEnvironment environment;
    environment.programDir = QStringLiteral(GLOW_DATA_DIR);
    environment.arguments = QStringList{file};
    environment.settingsFile = QFile::decodeName((home + "/settings.ini").c_str());
    editor::EditorForms forms = editor::createForms(std::move(environment));
    forms.MForm->show();
    // Lets the window handle its show events before any timing.
    QCoreApplication::processEvents();
    return forms;
}

bool measureTicks(int count, int interval,
                  const std::function<QMetaObject::Connection(std::function<void()>)> &connectTick,
                  const std::function<void()> &start, std::vector<double> &errors)
{
    std::vector<std::chrono::steady_clock::time_point> stamps;
    QEventLoop loop;
    const QMetaObject::Connection connection = connectTick([&] {
        stamps.push_back(std::chrono::steady_clock::now());
        // The quit is queued, so it happens after this slot returns.
        if (int(stamps.size()) == count)
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    // A generous timeout: 50 ticks of 40 ms wait at most 40 * 52 + 2000 = 4080 ms.
    QTimer::singleShot(interval * (count + 2) + 2000, &loop, &QEventLoop::quit);
    start();
    loop.exec();
    // Disconnected before `stamps` goes away, since the slot holds it by reference.
    QObject::disconnect(connection);
    appendTickErrors(stamps, interval, errors);
    return int(stamps.size()) == count;
}

void appendTickErrors(const std::vector<std::chrono::steady_clock::time_point> &stamps, int interval,
                      std::vector<double> &errors)
{
    // n stamps give n - 1 errors: stamps at 0, 41 and 80 ms with interval 40 give 1 and -1.
    for (std::size_t i = 1; i < stamps.size(); ++i)
        errors.push_back(std::chrono::duration<double, std::milli>(stamps[i] - stamps[i - 1]).count() - interval);
}

} // namespace bench
