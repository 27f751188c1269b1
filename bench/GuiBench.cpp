/*
 * Benchmarks the editor's main window on the largest document: grid painting, timeline commands,
 * list rebuilds, preview ticks, live-view redraws, timer accuracy, and undo and redo of heavy
 * steps. main opens that document once in a single editor window and publishes both through gForm
 * and gLargest, which every benchmark reads. Most benchmarks first restore the largest document
 * with loadLargest, so one run's edits do not leak into the next. Many of them time the path under
 * test beside a cheaper floor, such as a plain fill or a full window repaint, through
 * bench::PathAndFloor and report the ratio. Events are pumped with processEvents so that queued
 * updates are handled where they are meant to be counted.
 */
#include "BenchSupport.h"
#include "WindowBench.h"
#include "playback/TimerClock.h"

#include "editor/commands/Clipboard.h"
#include "editor/pages/EditPage.h"
#include "files/GlowFileIO.h"
#include "editor/grids/GridWidgets.h"
#include "editor/pages/PreviewPage.h"
#include "editor/window/Startup.h"
#include "editor/commands/TimelineCommands.h"
#include "model/Clip.h"
#include "model/GlowFile.h"
#include "preview/QtDrawingSurface.h"

#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QLayout>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <thread>

namespace {


// The one editor window, set by main just before the benchmarks run and cleared after them; every
// helper dereferences it without a check, so they may only run in between.
editor::TMForm *gForm = nullptr;

// One tick of the preview's frame timer, as its timer event brings it.
void previewTick()
{
    QTimer *timer = gForm->previewClock().Timer1();
    // The event carries the timer's own id and sendEvent delivers it synchronously, so the
    // preview's handler runs at once on this thread instead of after the real interval.
    QTimerEvent tick(timer->timerId());
    QCoreApplication::sendEvent(timer, &tick);
}

template <class T> T *namedChild(const char *name)
{
    return bench::namedChild<T>(*gForm, name);
}
// Points at a document on main's stack, so it is valid only while main's QApplication scope is
// open.
const model::TDocument *gLargest = nullptr;

// Shows the largest document's first glowshow, as after opening the file.
void loadLargest()
{
    gForm->execute("ASaveActiv");
    gForm->document().replace(*gLargest);
    // Queued events are handled here so the views show the replaced document before any timing
    // starts.
    QCoreApplication::processEvents();
}

// The same 1,530 cells, filled with nothing but QPainter::fillRect.
class CellFillWidget : public QWidget {
public:
    // Keeps a reference to the glowshow, so the glowshow must outlive the widget; in BM_GridPaint
    // it is the window's own first glowshow.
    CellFillWidget(QPoint origin, const model::TGlowshow &g) : mOrigin(origin), mGlowshow(g) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Column c is a frame and row r an entry, so cell (2, 3) is drawn at origin plus two
        // column widths across and three row heights down.
        for (int c = 0; c < model::MaxCount; ++c)
            for (int r = 0; r < editor::ElementRows; ++r) {
                const model::TFrameEntry &e = mGlowshow.Frames[std::size_t(c)].Entries[std::size_t(r)];
                // The packed colour is unpacked the same way as in BM_GridPaint's check: the low
                // byte becomes red, the next green, the third blue.
                const std::uint32_t s = model::ScreenColor(e.Red, e.Green, e.Blue);
                p.fillRect(QRect(mOrigin.x() + c * editor::GridColumnWidth, mOrigin.y() + r * editor::GridRowHeight,
                                 editor::GridColumnWidth, editor::GridRowHeight),
                           QColor(int(s & 0xFF), int((s >> 8) & 0xFF), int((s >> 16) & 0xFF)));
            }
    }

private:
    QPoint mOrigin;
    const model::TGlowshow &mGlowshow;
};

// True only when the header has all MaxCount sections and both the right edge of the last column
// and the bottom edge of the last row lie inside the viewport, so that a render of the viewport
// covers every cell.
bool allColumnsShown(editor::EditGridView *grid)
{
    QHeaderView *h = grid->horizontalHeader();
    return h->count() == model::MaxCount &&
           h->sectionViewportPosition(model::MaxCount - 1) + h->sectionSize(model::MaxCount - 1) <=
               grid->viewport()->width() &&
           grid->verticalHeader()->sectionViewportPosition(editor::ElementRows - 1) + editor::GridRowHeight <=
               grid->viewport()->height();
}

// Times a render of the edit grid's viewport with every cell on screen against CellFillWidget
// filling the same area, and separately times the whole grid. It then checks the colour of the
// last cell and puts every size back.
void BM_GridPaint(benchmark::State &state)
{
    loadLargest();
    // Tab2 holds EditGrid; making it current shows and lays out the grid before its sizes are
    // read.
    namedChild<QTabWidget>("PageControl1")->setCurrentWidget(namedChild<QWidget>("Tab2"));
    // Argument 1: the window maximised on a 1920 x 1080 screen, with the device view beside.
    const QSize windowSize = gForm->size();
    if (state.range(0) == 1)
        gForm->resize(1920, 1080);
    QCoreApplication::processEvents();
    editor::EditGridView *grid = namedChild<editor::EditGridView>("EditGrid");
    // Read before any widening, so this is how many whole columns the window's own layout leaves
    // visible; for example, a 900 px viewport with 20 px columns would count 45.
    state.counters["visible_columns"] = grid->viewport()->width() / editor::GridColumnWidth;
    // The grid alone is widened for as long as it is painted here, and the window's layout
    // puts it back afterwards.
    const QSize placed = grid->size();
    // At most four widenings, each adding the width still missing for MaxCount columns plus 8 px.
    // A single resize can leave the viewport short, because the frame and scroll bar take part of
    // the widget's width. std::max keeps a negative shortfall from shrinking the grid.
    for (int attempt = 0; attempt < 4 && !allColumnsShown(grid); ++attempt) {
        const int missing = model::MaxCount * editor::GridColumnWidth - grid->viewport()->width();
        grid->resize(grid->width() + std::max(missing, 0) + 8, grid->height());
    }
    // The benchmark is skipped instead of timed when the render would not cover every cell.
    if (!allColumnsShown(grid)) {
        state.SkipWithError("EditGrid does not show all 255 columns");
        return;
    }
    // Argument 2: a range over every cell is washed, as after selecting them all.
    const bool ranged = state.range(0) == 2;
    if (ranged) {
        // The range runs from the top-left cell to the last column and row; the view is then
        // scrolled back so the rendered viewport again starts at the first cell, as it does for
        // the other arguments.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        grid->extendRange(QPoint(model::MaxCount - 1, editor::ElementRows - 1));
        grid->scrollToTop();
        grid->horizontalScrollBar()->setValue(0);
    }
    // The cells are the viewport: that is what a repaint after an edit or a scroll covers.
    // The frame and the scroll bar, stretched to 9,190 px here, are timed apart.
    QWidget *cells = grid->viewport();
    // The floor paints the same first glowshow from the viewport's origin, at the viewport's size,
    // so both renders cover the same pixels.
    CellFillWidget floorWidget(QPoint(0, 0), gForm->Document.Glowshows[0]);
    floorWidget.resize(cells->size());
    QPixmap projectPixmap(cells->size());
    QPixmap floorPixmap(cells->size());
    QPixmap wholePixmap(grid->size());
    bench::PathAndFloor timing;
    std::vector<double> wholeSeconds;
    // Each iteration renders the viewport (the path), the plain fill (the floor) and the whole
    // grid; only the first two feed the ratio, and the third goes to its own median.
    for (auto _ : state) {
        timing.project([&] { cells->render(&projectPixmap); });
        timing.floor([&] { floorWidget.render(&floorPixmap); });
        const auto start = std::chrono::steady_clock::now();
        grid->render(&wholePixmap);
        wholeSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // The last cell must really be painted with its entry's colour.
    const QImage image = projectPixmap.toImage();
    const QPoint centre = grid->visualRect(grid->model()->index(editor::ElementRows - 1, model::MaxCount - 1)).center();
    const model::TFrameEntry &e = gForm->Document.Glowshows[0].Frames.back().Entries.back();
    const std::uint32_t s = model::ScreenColor(e.Red, e.Green, e.Blue);
    const QColor entryColour(int(s & 0xFF), int((s >> 8) & 0xFF), int((s >> 16) & 0xFF));
    state.counters["last_cell_painted"] =
        image.pixel(centre) ==
        (ranged ? editor::washed(entryColour, grid->palette().color(QPalette::Highlight)) : entryColour).rgb();
    state.counters["width_px"] = cells->width();
    state.counters["height_px"] = cells->height();
    state.counters["with_frame_and_scroll_bar_ms"] = bench::median(wholeSeconds) * 1e3;
    timing.report(state, "ratio");
    // The selection is cleared, the grid is returned to its placed size with its layout
    // invalidated so the layout recomputes it, and the window is restored, so later benchmarks see
    // the window as before.
    grid->selectionModel()->clear();
    grid->resize(placed);
    if (QLayout *layout = grid->parentWidget()->layout())
        layout->invalidate();
    gForm->resize(windowSize);
    QCoreApplication::processEvents();
}

// A timeline command over all 255 columns and six rows of the largest document's first
// glowshow, through its action, with the repaint it causes; beside it a full repaint of the
// main window. Argument: 0 paste, 1 fade, 2 delete.
void BM_TimelineCommand(benchmark::State &state)
{
    loadLargest();
    namedChild<QTabWidget>("PageControl1")->setCurrentWidget(namedChild<QWidget>("Tab2"));
    QCoreApplication::processEvents();
    editor::TimelineCommands *timeline = gForm->Timeline;
    // Any argument other than 0 or 1 selects ADeleteFrames.
    QAction *command = state.range(0) == 0   ? timeline->APaste
                       : state.range(0) == 1 ? timeline->AFadeRange
                                             : timeline->ADeleteFrames;
    model::Clip clip = model::copyClip(gLargest->Glowshows[0], {0, model::MaxCount - 1, 1, 6});
    for (model::CellValue &cell : clip.cells)
        cell.colour.Red = std::uint8_t(15 - cell.colour.Red); // differs from every cell it lands on
    // The clip goes on the system clipboard, where APaste reads it as a user's paste would.
    QApplication::clipboard()->setMimeData(editor::clipMimeData(clip));
    // The first frame black, so that the fade changes every frame between.
    model::TGlowshow start = gLargest->Glowshows[0];
    for (model::TFrameEntry &e : start.Frames[0].Entries)
        e.Red = e.Green = e.Blue = 0;
    QPixmap window(gForm->size());
    bench::PathAndFloor timing;
    int columnsAfter = -1;
    for (auto _ : state) {
        // The untimed reset before each command puts back the prepared glowshow, refreshes the
        // view, selects every cell and updates the actions' enabled states. This way each trigger
        // starts from the same document and selection.
        state.PauseTiming();
        gForm->document().push(model::ReplaceGlowshow{0, 0, start}, {});
        gForm->execute("AUpdateGlowshow");
        editor::EditGridView *grid = namedChild<editor::EditGridView>("EditGrid");
        grid->setCurrentIndex(grid->model()->index(0, 0));
        grid->extendRange(QPoint(model::MaxCount - 1, editor::ElementRows - 1));
        timeline->updateActions();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        // processEvents inside the timed lambda adds the repaint that the command queues to the
        // command's own time.
        timing.project([&] {
            command->trigger();
            QCoreApplication::processEvents();
        });
        timing.floor([&] { gForm->render(&window); });
        // Only the last iteration's count reaches the columns_after counter.
        columnsAfter = model::columnCount(gForm->Document.Glowshows[0]);
    }
    state.counters["columns_after"] = columnsAfter;
    // 1 when the command left the first glowshow different from the prepared start.
    state.counters["changed"] = !(gForm->Document.Glowshows[0] == start);
    timing.report(state, "ratio");
    // Restores the unmodified document for the benchmarks that follow.
    loadLargest();
}

// Copies every row's text in order; this snapshot is what the floor adds back.
QStringList lines(QListWidget *w)
{
    QStringList out;
    for (int i = 0; i < w->count(); ++i)
        out << w->item(i)->text();
    return out;
}

// Times the form's AUpdateList command against a floor that clears and refills ListBox1, ListBox2
// and ComboBox4 with the texts they held after loading.
void BM_ListRebuild(benchmark::State &state)
{
    loadLargest();
    auto *listBox1 = namedChild<QListWidget>("ListBox1");
    auto *listBox2 = namedChild<QListWidget>("ListBox2");
    auto *comboBox4 = namedChild<QComboBox>("ComboBox4");
    const QStringList list1 = lines(listBox1);
    const QStringList list2 = lines(listBox2);
    QStringList combo;
    for (int i = 0; i < comboBox4->count(); ++i)
        combo << comboBox4->itemText(i);
    // The floor matches the command only when the lists hold 255, 255 and 23 texts as built from
    // the largest document; any other counts skip the benchmark.
    if (list1.size() != 255 || list2.size() != 255 || combo.size() != 23) {
        state.SkipWithError("the lists do not hold 255 + 255 + 23 lines");
        return;
    }
    bench::PathAndFloor timing;
    for (auto _ : state) {
        timing.project([&] { gForm->execute("AUpdateList"); });
        timing.floor([&] {
            // The blockers stay alive until the lambda ends, so no slot connected to these widgets
            // runs during the refill and only the refill itself is timed.
            const QSignalBlocker b1(listBox1), b2(listBox2), b4(comboBox4);
            listBox1->clear();
            listBox2->clear();
            comboBox4->clear();
            for (const QString &s : list1)
                listBox1->addItem(s);
            for (const QString &s : list2)
                listBox2->addItem(s);
            for (const QString &s : combo)
                comboBox4->addItem(s);
        });
    }
    // Run once more so the lists end in the state the command builds, not in the floor's copy.
    gForm->execute("AUpdateList");
    timing.report(state, "ratio");
}

// Times single preview ticks of the largest document and counts how many of them flipped the
// preview surface.
void BM_PreviewTick(benchmark::State &state)
{
    loadLargest();
    const profiles::TProfile &p = gForm->CurrentProfile;
    int circles = 0, shown = 0;
    // Over elements 1 to ElementCount, counts those that are available and full colour, and among
    // each one's first ShapeCounts[n] shapes (bounded by the vector's size) those named Circle;
    // the benchmark needs exactly six such elements and at least one circle.
    for (int n = 1; n <= profiles::ElementCount; ++n) {
        if (!p.ElementAvailable[n] || p.ElementColors[n] != profiles::FullColour)
            continue;
        ++shown;
        for (int j = 0; j < p.ShapeCounts[n] && j < int(p.Shapes[n].size()); ++j)
            circles += p.Shapes[n][std::size_t(j)].Shape == "Circle";
    }
    if (shown != 6 || circles == 0) {
        state.SkipWithError("the profile does not show six full-colour elements with circles");
        return;
    }
    int flips = 0;
    // Each flipped signal counts one drawn frame, so frames_drawn_ok comes out as 1 when every
    // timed tick drew exactly once.
    const auto connection =
        QObject::connect(&gForm->previewSurface(), &preview::QtDrawingSurface::flipped, [&flips] { ++flips; });
    // The same handler is called again after the loop to stop playback, so it toggles playback on
    // and off.
    namedChild<editor::PreviewPage>("Tab3")->Button15Click();
    int drawn = 0;
    std::vector<double> ticks;
    for (auto _ : state) {
        // After MaxCount ticks, playback is restarted untimed, so every timed tick has a frame to
        // draw.
        if (drawn == model::MaxCount) {
            state.PauseTiming();
            previewTick(); // past the last frame: stops
            namedChild<editor::PreviewPage>("Tab3")->Button15Click();
            drawn = 0;
            state.ResumeTiming();
        }
        // Each tick is timed on its own and the median is reported, so the paused restarts never
        // enter it.
        const auto start = std::chrono::steady_clock::now();
        previewTick();
        ticks.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        ++drawn;
    }
    QObject::disconnect(connection);
    namedChild<editor::PreviewPage>("Tab3")->Button15Click(); // stop
    const double tick = bench::median(ticks);
    state.counters["tick_us"] = tick * 1e6;
    // The median tick as a share of a 100 ms interval: a 2 ms tick gives 2.
    state.counters["percent_of_100ms"] = tick / 0.1 * 100;
    state.counters["circles"] = circles;
    state.counters["frames_drawn_ok"] = double(flips) / double(ticks.size());
}

// The device view redrawn after a colour change, against one preview tick of the same
// document measured alternately: both draw one whole frame of the same skin.
void BM_LiveViewRedraw(benchmark::State &state)
{
    loadLargest();
    namedChild<QTabWidget>("PageControl1")->setCurrentWidget(namedChild<QWidget>("Tab2"));
    QCoreApplication::processEvents();
    // The last column: the view also works out the on/off state of all frames before it.
    auto *grid = namedChild<editor::EditGridView>("EditGrid");
    grid->setCurrentIndex(grid->model()->index(0, model::MaxCount - 1));
    QCoreApplication::processEvents();
    // Changed behind the history's back: only the view's redraw is measured, not a step.
    model::TFrameEntry &edited =
        const_cast<model::TDocument &>(gForm->Document).Glowshows[0].Frames.back().Entries[0];
    int flips = 0;
    // Each flip of the live surface counts one redraw; redraws_ok is 1 when every updateLiveView
    // drew once.
    const auto connection =
        QObject::connect(&gForm->liveSurface(), &preview::QtDrawingSurface::flipped, [&flips] { ++flips; });
    namedChild<editor::PreviewPage>("Tab3")->Button15Click();
    int drawn = 0;
    bench::PathAndFloor timing;
    for (auto _ : state) {
        // After MaxCount ticks, playback is restarted so previewTick keeps drawing frames.
        if (drawn == model::MaxCount) {
            previewTick(); // past the last frame: stops
            namedChild<editor::PreviewPage>("Tab3")->Button15Click();
            drawn = 0;
        }
        timing.project([&] {
            // Red cycles through 0 to 15, with 15 wrapping to 0, so every iteration is a real
            // colour change that stays within four bits.
            edited.Red = std::uint8_t((edited.Red + 1) & 0x0F);
            namedChild<editor::EditPage>("Tab2")->updateLiveView();
        });
        timing.floor([&] { previewTick(); });
        ++drawn;
    }
    QObject::disconnect(connection);
    namedChild<editor::PreviewPage>("Tab3")->Button15Click(); // stop
    state.counters["redraws_ok"] = double(flips) / double(state.iterations());
    timing.report(state, "ratio");
}

// Plays a generated 12-frame document whose frames each last the argument's interval.
// bench::measureTicks gets the preview timer's timeout as its tick source and the play button as
// its start, and the errors it collects are reported. A bench::BusyCore stays alive throughout.
void BM_TimerAccuracy(benchmark::State &state)
{
    const int interval = int(state.range(0));
    const int frames = 12;
    gForm->execute("ASaveActiv");
    gForm->document().replace(bench::playbackDocument(std::vector<std::uint16_t>(frames, std::uint16_t(interval))));
    const bench::BusyCore busy;
    std::vector<double> errors;
    for (auto _ : state) {
        // frames ticks draw the frames, one more ends the glowshow.
        const auto onTick = [](std::function<void()> stamp) {
            return QObject::connect(gForm->previewClock().Timer1(), &QTimer::timeout, stamp);
        };
        const auto start = [] { namedChild<editor::PreviewPage>("Tab3")->Button15Click(); };
        // A false return skips the benchmark and leaves the loop.
        if (!bench::measureTicks(frames + 1, interval, onTick, start, errors)) {
            state.SkipWithError("the preview did not tick as often as it has frames");
            break;
        }
    }
    bench::reportTickErrors(state, errors);
}

// The heaviest single steps, undone and redone through the Edit menu's actions with the refresh
// they cause, against one full repaint of the main window.
void BM_UndoHeaviestStep(benchmark::State &state)
{
    loadLargest();
    namedChild<QTabWidget>("PageControl1")->setCurrentWidget(namedChild<QWidget>("Tab2"));
    // The history is emptied so AUndo and ARedo act only on the steps done here.
    gForm->history().reset();
    QCoreApplication::processEvents();
    // A step holds its action, an untimed setup run before it, and the undo and redo times
    // gathered for it.
    struct Step {
        const char *name;
        QAction *action;
        std::function<void()> prepare;
        std::vector<double> undo, redo;
    };
    std::vector<Step> steps;
    steps.push_back({"delete_glowshow", namedChild<QAction>("ADelGlow"), [] {}, {}, {}});
    steps.push_back({"element_over_255_frames",
                     namedChild<QAction>("ADelAllFrames"),
                     [] {
                         // Moving the current cell off and back means it really changes to (0, 0),
                         // so whatever reacts to that change runs again even when (0, 0) was
                         // already current.
                         auto *slotGrid = namedChild<QTableWidget>("SlotGrid");
                         slotGrid->setCurrentCell(-1, -1);
                         slotGrid->setCurrentCell(0, 0);
                     },
                     {},
                     {}});
    QAction *undo = namedChild<QAction>("AUndo");
    QAction *redo = namedChild<QAction>("ARedo");
    QPixmap window(gForm->size());
    std::vector<double> repaint;
    auto seconds = [](const auto &f) {
        const auto start = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        // For each step: the step itself untimed, then a timed undo and a timed redo, then an
        // untimed undo that leaves the document whole for the next step and the next iteration.
        for (Step &step : steps) {
            state.PauseTiming();
            step.prepare();
            gForm->execute(step.action);
            state.ResumeTiming();
            step.undo.push_back(seconds([&] { gForm->execute(undo); }));
            step.redo.push_back(seconds([&] { gForm->execute(redo); }));
            state.PauseTiming();
            gForm->execute(undo);
            state.ResumeTiming();
        }
        // One window render per iteration serves as the floor that each step's medians are divided
        // by; a 30 ms undo over a 10 ms repaint gives a ratio of 3.
        repaint.push_back(seconds([&] { gForm->render(&window); }));
    }
    // Each step was undone last: the document is whole again and the step waits to be redone.
    if (gForm->Document.Glowshows.size() != 255 || !gForm->history().stack().canRedo()) {
        state.SkipWithError("the steps did not run");
        return;
    }
    const double floor = bench::median(repaint);
    state.counters["window_repaint_ms"] = floor * 1e3;
    for (const Step &step : steps) {
        state.counters[std::string(step.name) + "_undo_ratio"] = bench::median(step.undo) / floor;
        state.counters[std::string(step.name) + "_redo_ratio"] = bench::median(step.redo) / floor;
    }
    // Emptied so the redo entries left here do not reach later benchmarks.
    gForm->history().reset();
}

} // namespace

// UseRealTime reports wall time. BM_UndoHeaviestStep is fixed at 20 iterations and
// BM_TimerAccuracy at one run per interval, since each of its runs plays a whole glowshow.
BENCHMARK(BM_GridPaint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LiveViewRedraw)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TimelineCommand)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UndoHeaviestStep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_PreviewTick)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TimerAccuracy)->Arg(100)->Arg(333)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Creates a window home, opens the largest document in the editor inside a QApplication scope, and
// runs the benchmarks only if the document loaded with its 255 glowshows; otherwise it exits with
// code 1.
int main(int argc, char **argv)
{
    const std::string home = bench::makeWindowHome("gui");
    benchmark::Initialize(&argc, argv);
    int exitCode = 0;
    {
        QApplication app(argc, argv);
        const model::TDocument largest = bench::largestDocument();
        // largest lives on this scope's stack, so gLargest is valid only until the closing brace;
        // forms owns the window behind gForm.
        gLargest = &largest;
        editor::EditorForms forms = bench::openInEditor(home, largest);
        gForm = forms.MForm.get();
        if (!gForm->document().isLoaded() || gForm->Document.Glowshows.size() != 255) {
            std::fprintf(stderr, "the editor did not open the largest document\n");
            exitCode = 1;
        } else {
            benchmark::RunSpecifiedBenchmarks();
        }
        // Cleared before forms and app are destroyed at the closing brace.
        gForm = nullptr;
    }
    benchmark::Shutdown();
    // The home directory is removed only after QApplication is gone.
    bench::removeTree(home);
    return exitCode;
}
