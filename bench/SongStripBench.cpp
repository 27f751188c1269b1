/*
 * Builds a 30-second WAV and a 255-frame glowshow with a beat track, opens them in the editor at
 * 1920x1080, and times the song strip's repaint against the EditGrid viewport's repaint at several
 * zooms. main pushes the song and the beats through the document's push, so they arrive as edits,
 * before any benchmark runs. The benchmark sets the zoom, then waits for the strip to show the
 * song before it times anything. gForm is shared by main and the benchmark, and it is valid only
 * while RunSpecifiedBenchmarks runs.
 */
#include "BenchSupport.h"
#include "WindowBench.h"

#include "editor/grids/GridWidgets.h"
#include "editor/grids/SongStrip.h"
#include "editor/window/GridZoom.h"
#include "editor/window/Unit1.h"
#include "model/SongEdits.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QPixmap>
#include <QTabWidget>

#include <cmath>
#include <cstdio>

namespace {

editor::TMForm *gForm = nullptr;

template <class T> T *namedChild(const char *name)
{
    return bench::namedChild<T>(*gForm, name);
}

// 30 s of a mono 16-bit WAV: a chord whose loudness swells, so that every column has a shape.
void writeSong(const QString &path)
{
    constexpr int Rate = 44100, Seconds = 30;
    QByteArray wav;
    // Appends `value` little-endian, lowest byte first: le(16, 4) appends 0x10 0x00 0x00 0x00.
    const auto le = [&wav](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav += char((value >> (8 * i)) & 0xFF);
    };
    // One 16-bit mono sample per tick: 44100 * 30 * 2 = 2,646,000 bytes.
    const std::uint32_t dataBytes = Rate * Seconds * 2;
    wav += "RIFF";
    // The RIFF size counts everything after this field: 36 header bytes plus the data.
    le(36 + dataBytes, 4);
    wav += "WAVEfmt ";
    // The fmt chunk in order: chunk size 16, PCM format 1, one channel, the rate, the byte rate
    // 88200 (rate * 2), block align 2 and 16 bits.
    for (const auto &[v, n] :
         {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {unsigned(Rate), 4}, {unsigned(Rate * 2), 4}, {2u, 2}, {16u, 2}})
        le(v, n);
    wav += "data";
    le(dataBytes, 4);
    for (int i = 0; i < Rate * Seconds; ++i) {
        const double t = double(i) / Rate;
        // The envelope 0.6 + 0.4 sin(3t) stays between 0.2 and 1.0, and the two sines sum to at
        // most 1.5 in magnitude, so |v| <= 13500 and fits in int16.
        const double v = 9000 * (0.6 + 0.4 * std::sin(t * 3)) * (std::sin(t * 1382) + 0.5 * std::sin(t * 2765));
        // The int16 cast truncates toward zero; through uint16, negative samples are written as
        // two's complement.
        le(std::uint16_t(std::int16_t(v)), 2);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(wav) != wav.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The strip's repaint against EditGrid's, both over the window's width at the same zoom and
// scale. Argument: the zoom in percent; 1000 + zoom: in the time scale.
void BM_SongStripPaint(benchmark::State &state)
{
    // Arg 1100 gives the time scale at zoom 100; Arg 400 gives no time scale at zoom 400.
    const bool timeScale = state.range(0) >= 1000;
    const int zoom = int(state.range(0) % 1000);
    auto *gridZoom = gForm->findChild<editor::GridZoom *>(QStringLiteral("GridZoom"));
    gridZoom->setPercent(zoom);
    gridZoom->setTimeScale(timeScale);
    QCoreApplication::processEvents();
    auto *strip = namedChild<editor::SongStrip>("SongStrip");
    QWidget *cells = namedChild<editor::EditGridView>("EditGrid")->viewport();
    // Up to 500 rounds of at most 20 ms each, stopping as soon as the strip shows the song.
    for (int i = 0; i < 500 && strip->shows() != editor::SongStrip::Shows::Song; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    if (strip->shows() != editor::SongStrip::Shows::Song || !strip->isVisible()) {
        state.SkipWithError("the strip does not show the song");
        return;
    }
    // The pixmaps are made once, outside the loop, so only render is timed.
    QPixmap stripPixmap(strip->size());
    QPixmap gridPixmap(cells->size());
    bench::PathAndFloor timing;
    for (auto _ : state) {
        timing.project([&] { strip->render(&stripPixmap); });
        timing.floor([&] { cells->render(&gridPixmap); });
    }
    // The widths go with the ratio, so the strip and the grid can be compared per pixel.
    state.counters["strip_width_px"] = strip->width();
    state.counters["grid_width_px"] = cells->width();
    timing.report(state, "strip_per_grid");
}

} // namespace

BENCHMARK(BM_SongStripPaint)
    ->Arg(50)
    ->Arg(100)
    ->Arg(400)
    ->Arg(1050)
    ->Arg(1100)
    ->Arg(1400)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    const std::string home = bench::makeWindowHome("strip");
    // Set before the forms exist, which read the environment.
    qputenv("GLOW_SOUND_MODULE", GLOW_SOUND_MODULE);
    benchmark::Initialize(&argc, argv);
    int exitCode = 0;
    {
        QApplication app(argc, argv);
        const QString song = QString::fromStdString(home) + QStringLiteral("/song.wav");
        writeSong(song);
        // A glowshow of 255 frames of 100 ms under the song, with a beat every 500 ms.
        editor::EditorForms forms =
            bench::openInEditor(home, bench::playbackDocument(std::vector<std::uint16_t>(255, 100)));
        gForm = forms.MForm.get();
        gForm->resize(1920, 1080);
        // The second page of PageControl1 is shown; the benchmark skips when the strip is not
        // visible.
        gForm->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
        // setSong gives no edit for nothing to do; only a given edit is pushed.
        if (auto edit = model::setSong(gForm->Document, 0, song.toStdString(), 0))
            gForm->document().push(std::move(*edit), QStringLiteral("Song"));
        // Sixty beats, from 0 to 29500 ms, each with an empty label, so Labels stays as long as
        // TimesMs.
        model::MarkTrack beats{"Beats", {}, {}, {}};
        for (int ms = 0; ms < 30000; ms += 500) {
            beats.TimesMs.push_back(ms);
            beats.Labels.emplace_back();
        }
        if (auto edit = model::putMarkTrack(gForm->Document, 0, beats))
            std::visit([](auto &record) { gForm->document().push(std::move(record), QStringLiteral("Beats")); }, *edit);
        QCoreApplication::processEvents();
        benchmark::RunSpecifiedBenchmarks();
        // Cleared before the forms are destroyed at the end of the block.
        gForm = nullptr;
    }
    benchmark::Shutdown();
    bench::removeTree(home);
    return exitCode;
}
