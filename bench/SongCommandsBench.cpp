// The window while a song is read and its beats found: the longest time the event loop goes
// without running, against the same measure with the window idle for as long, in one run.
#include "BenchSupport.h"
#include "WindowBench.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

namespace {

std::string gHome;

// The longest gap (ms) between the runs of a 1 ms timer while `running` answers true; a gap
// that began while `apart` answered true goes to `*apartLongest` instead.
double longestStall(const std::function<bool()> &running, int atMostMs, const std::function<bool()> &apart = {},
                    double *apartLongest = nullptr)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1);
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    double longest = 0;
    bool wasApart = apart && apart();
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        double &into = wasApart && apartLongest ? *apartLongest : longest;
        into = std::max(into, double(now - last) / 1e6);
        last = now;
        wasApart = apart && apart();
    });
    timer.start();
    while (running() && clock.elapsed() < atMostMs)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return longest;
}

void BM_FindBeatsKeepsTheWindowResponsive(benchmark::State &state)
{
    const std::string &home = gHome;
    const std::string song = home + "/clicks.wav";
    const std::string make = "ffmpeg -v error -y -f lavfi -i \"aevalsrc='if(lt(mod(t,0.5),0.02),0.8*sin(2*PI*1000*t),0)':d=" +
                             std::to_string(state.range(0)) + "\" -ac 2 -ar 44100 " + song;
    if (std::system(make.c_str()) != 0) {
        state.SkipWithError("ffmpeg could not make the song");
        return;
    }
    model::TDocument doc = bench::playbackDocument(std::vector<std::uint16_t>(32, 100));
    doc.Glowshows[0].Song.Path = song;
    std::vector<double> busy, idle, seconds, cancelStall, applyStall;
    for (auto _ : state) {
        editor::EditorForms forms = bench::openInEditor(home, doc);
        auto *progress = forms.MForm->findChild<QProgressBar *>(QStringLiteral("AnalysisProgress"));
        auto *cancel = forms.MForm->findChild<QPushButton *>(QStringLiteral("ACancelAnalysis"));
        QElapsedTimer took;
        took.start();
        forms.MForm->command("ADetectBeats")->trigger();
        // The gaps once the result is in (its step pushed, the views told) are counted apart.
        double applying = 0;
        busy.push_back(longestStall([&] { return progress->isVisible(); }, 600000,
                                    [&] { return progress->value() >= 100; }, &applying));
        applyStall.push_back(applying);
        seconds.push_back(double(took.elapsed()) / 1000);
        const double spent = double(took.elapsed());
        idle.push_back(longestStall([] { return true; }, int(std::min(spent, 5000.0))));
        // Cancelled while the analysis runs (the song is read by now): the worker stops and is
        // joined within the next second, without holding up the loop.
        forms.MForm->command("AUndo")->trigger();
        forms.MForm->command("ADetectBeats")->trigger();
        longestStall([] { return true; }, 300);
        cancel->click();
        cancelStall.push_back(longestStall([] { return true; }, 1000));
    }
    state.counters["max_stall_ms"] = bench::median(busy);
    state.counters["idle_max_stall_ms"] = bench::median(idle);
    state.counters["analysis_s"] = bench::median(seconds);
    state.counters["apply_max_stall_ms"] = bench::median(applyStall);
    state.counters["cancel_max_stall_ms"] = bench::median(cancelStall);
}

} // namespace

BENCHMARK(BM_FindBeatsKeepsTheWindowResponsive)->Arg(60)->Arg(240)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

int main(int argc, char **argv)
{
    gHome = bench::makeWindowHome("songs");
    qputenv("GLOW_SOUND_MODULE", GLOW_SOUND_MODULE);
    benchmark::Initialize(&argc, argv);
    {
        QApplication app(argc, argv);
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    bench::removeTree(gHome);
    return 0;
}
