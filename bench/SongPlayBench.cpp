#include "BenchSupport.h"
#include "WindowBench.h"

#include "editor/commands/SongPlayCommands.h"
#include "editor/widgets/DXDraw.h"
#include "preview/FrameDrawing.h"
#include "preview/QtDrawingSurface.h"

#include <QAction>
#include <QApplication>

namespace {

editor::TMForm *gForm = nullptr;

template <class T> T *namedChild(const char *name)
{
    return bench::namedChild<T>(*gForm, name);
}

// One playing tick in the real window, every tick a new frame (the most a tick does): the
// clock read, the play-head moved, the grid kept on the frame and LiveView drawn and painted.
// Floor: the least any tick showing a frame does, drawing that frame and painting LiveView.
void BM_PlayingTick(benchmark::State &state)
{
    auto *commands = gForm->findChild<editor::SongPlayCommands *>(QStringLiteral("SongPlayCommands"));
    std::int64_t nowUs = 0;
    commands->useSound(nullptr, [&nowUs] { return nowUs; });
    auto *live = namedChild<editor::DXDraw>("LiveView");
    gForm->execute("APlayPause");
    if (!commands->player().playing()) {
        state.SkipWithError("nothing plays");
        return;
    }
    const model::TGlowshow &g = gForm->Document.Glowshows[0];
    int floorFrame = 0;
    bench::PathAndFloor timing;
    for (auto _ : state) {
        nowUs += 100000; // every frame lasts 100 ms
        timing.project([&] {
            commands->player().clock().poll();
            live->repaint();
        });
        timing.floor([&] {
            preview::drawGlowshowFrame(gForm->liveSurface(), gForm->CurrentProfile, g, std::size_t(floorFrame));
            floorFrame = (floorFrame + 1) % int(g.Frames.size());
            live->repaint();
        });
        if (!commands->player().playing()) {
            state.PauseTiming();
            nowUs = 0;
            gForm->execute("AStopSong");
            gForm->execute("APlayPause");
            state.ResumeTiming();
        }
    }
    gForm->execute("AStopSong");
    timing.report(state, "ratio");
}
BENCHMARK(BM_PlayingTick)->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace

int main(int argc, char **argv)
{
    const std::string home = bench::makeWindowHome("songplay");
    benchmark::Initialize(&argc, argv);
    int exitCode = 0;
    {
        QApplication app(argc, argv);
        model::TDocument doc = bench::largestDocument();
        doc.Glowshows.resize(1);
        doc.GlowFile.GlowshowCount = 1;
        for (model::TFrame &f : doc.Glowshows[0].Frames)
            f.Duration = 100;
        editor::EditorForms forms = bench::openInEditor(home, doc);
        gForm = forms.MForm.get();
        if (!gForm->document().isLoaded()) {
            std::fprintf(stderr, "the editor did not open the document\n");
            exitCode = 1;
        } else {
            benchmark::RunSpecifiedBenchmarks();
        }
        gForm = nullptr;
    }
    benchmark::Shutdown();
    bench::removeTree(home);
    return exitCode;
}
