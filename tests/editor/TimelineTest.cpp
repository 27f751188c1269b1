// The timeline commands driven as a user drives them: mouse and keys on the grid, the
// clipboard, saving; the saved bytes are compared with a document edited here by hand.
#include "GridFixture.h"

#include "editor/commands/TimelineCommands.h"
#include "model/GlowFile.h"

#include <QDialog>
#include <QListWidget>
#include <QMimeData>
#include <QRadioButton>

namespace editor_test {
namespace {

// The helpers turn grid coordinates (column = frame, row = element) into mouse and key events on
// the edit grid and the frame-number grid.
class TimelineTest : public GridFixtureBase {
protected:
    QPoint centreOf(int column, int row) const { return editGrid()->visualRect(cell(column, row)).center(); }

    // The QPoint arguments hold the column as x and the row as y, which centreOf takes in that
    // order.
    void dragCells(QPoint from, QPoint to)
    {
        QWidget *viewport = editGrid()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, centreOf(from.x(), from.y()));
        QTest::mouseMove(viewport, centreOf(to.x(), to.y()));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, centreOf(to.x(), to.y()));
        processEvents();
    }

    void keys(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(editGrid(), key, modifiers);
        processEvents();
    }

    void clickFrameNumber(int column, Qt::KeyboardModifiers modifiers = {})
    {
        QTableWidget *numbers = frameGrid();
        // Row 0 of the frame grid holds the frame numbers; row 1 holds the durations that the
        // frame-numbers test edits.
        QTest::mouseClick(numbers->viewport(), Qt::LeftButton, modifiers,
                          numbers->visualItemRect(numbers->item(0, column)).center());
        processEvents();
    }

    QRect range() const { return editGrid()->range(); }
};

model::TFrame frameOf(std::uint16_t duration, std::vector<model::TFrameEntry> entries)
{
    return frame(duration, std::move(entries));
}

TEST_F(TimelineTest, TheCurrentCellShowsAMarkOnBlackWhiteFullColourAndHatchedCells)
{
    openHere(documentOf({normalGlowshow(
        1, {frameOf(100, {entry(1, 0, 0, 0), entry(2, 15, 15, 15), entry(4, 15, 8, 0)}), frameOf(100, {})})}));
    // Row n shows element n + 1, so rows 0, 1 and 3 hold elements 1, 2 and 4, while row 5 (element
    // 6) has no entry.
    const int rows[] = {0, 1, 3, 5}; // black, white, orange, no entry (hatched)
    for (int row : rows) {
        // Clicking another cell first means `before` shows the cell without the current-cell mark.
        clickCell(1, 0);
        const QImage before = editGrid()->viewport()->grab().toImage();
        clickCell(0, row);
        const QImage after = editGrid()->viewport()->grab().toImage();
        const QRect r = editGrid()->visualRect(cell(0, row));
        const QColor fill = before.pixelColor(r.center());
        int strongest = 0;
        // The mark is looked for in the cell's three leftmost pixel columns; the summed channel
        // difference must reach 300, for example 765 for white on black.
        for (int inset = 0; inset < 3; ++inset) {
            const QColor mark = after.pixelColor(r.left() + inset, r.center().y());
            strongest = std::max(strongest, std::abs(mark.red() - fill.red()) + std::abs(mark.green() - fill.green()) +
                                                std::abs(mark.blue() - fill.blue()));
        }
        EXPECT_GE(strongest, 300) << "row " << row;
        EXPECT_EQ(after.pixelColor(r.center()), fill) << "the mark leaves the colour readable, row " << row;
        // The hatched cell is skipped, because hatching may already differ from its centre at the
        // left edge.
        if (row != 5) {
            EXPECT_EQ(before.pixelColor(r.left() + 1, r.center().y()), fill) << "no mark before, row " << row;
        }
    }
}

TEST_F(TimelineTest, ARangeIsDrawnOverTheCellsWithoutHidingTheirColours)
{
    openHere(documentOf({normalGlowshow(1, {frameOf(100, {entry(1, 15, 0, 0)}), frameOf(100, {entry(1, 15, 0, 0)}),
                                            frameOf(100, {entry(1, 15, 0, 0)})})}));
    clickCell(0, 0);
    const QColor bare = cellColour(1, 0);
    // Dragging from (0, 0) to (2, 1) selects three columns by two rows.
    dragCells({0, 0}, {2, 1});
    EXPECT_EQ(range(), QRect(QPoint(0, 0), QPoint(2, 1)));
    const QColor washed = cellColour(1, 0);
    EXPECT_NE(washed, bare);
    EXPECT_GT(washed.red(), 150) << "red stays red under the range";
    EXPECT_EQ(editGrid()->currentIndex(), cell(0, 0)) << "a drag never moves the current cell";
}

TEST_F(TimelineTest, DragShiftArrowsDuplicateMoveFadeCopyPasteAndSaveGiveTheExpectedBytes)
{
    model::TGlowshow a =
        normalGlowshow(1, {frameOf(100, {entry(1, 0, 0, 0), entry(2, 0, 15, 0)}),
                           frameOf(200, {entry(1, 3, 0, 0), entry(2, 0, 0, 15)}), frameOf(300, {entry(1, 6, 0, 0)}),
                           frameOf(400, {entry(2, 1, 1, 1), entry(1, 15, 0, 0)})});
    model::TGlowshow b = normalGlowshow(2, {frameOf(50, {entry(2, 1, 2, 3)}), frameOf(60, {})});
    const model::TDocument opened = documentOf({a, b});
    openHere(opened);

    clickCell(1, 0);
    dragCells({1, 0}, {2, 1});
    ASSERT_EQ(range(), QRect(QPoint(1, 0), QPoint(2, 1)));
    // The copies of columns 1 and 2 are inserted after column 2, and the selection moves onto
    // them.
    keys(Qt::Key_D, Qt::ControlModifier); // duplicate: f0 f1 f2 f1 f2 f3
    ASSERT_EQ(shown().FrameCount, 6);
    EXPECT_EQ(range(), QRect(QPoint(3, 0), QPoint(4, 1))) << "the copies are selected";
    // Ctrl+Shift+Left swaps the range with the column before it, so f1 f2 goes ahead of f2.
    keys(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier); // move: f0 f1 f1 f2 f2 f3
    EXPECT_EQ(range(), QRect(QPoint(2, 0), QPoint(3, 1)));

    clickCell(0, 0);
    // The range is row 0 (element 1) over columns 0 to 4, whose reds are 0, 3, 3, 6 and 6 before
    // the fade.
    keys(Qt::Key_Right, Qt::ShiftModifier, 4);
    ASSERT_EQ(range(), QRect(QPoint(0, 0), QPoint(4, 0)));
    // A straight fade from 0 to 6 over five steps gives 0, 1.5, 3, 4.5 and 6, stored as 0, 2, 3, 5
    // and 6 (see faded below).
    trigger(action("AFadeRange")); // red 0 → 6 over five frames
    keys(Qt::Key_C, Qt::ControlModifier);

    QListWidget *list = widget<QListWidget>("ListBox1");
    // List item 1 selects the second glowshow, b.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    processEvents();
    clickCell(0, 0);
    // Pasting five cells at column 0 of a two-frame glowshow adds three frames.
    keys(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown().FrameCount, 5) << "pasting past the end adds frames";
    saveAsThroughDialog(path(QStringLiteral("saved.pat")));

    model::TDocument expected = opened;
    std::vector<model::TFrame> &fa = expected.Glowshows[0].Frames;
    fa = {fa[0], fa[1], fa[1], fa[2], fa[2], fa[3]};
    const std::uint8_t faded[] = {0, 2, 3, 5, 6};
    for (int c = 0; c < 5; ++c)
        for (model::TFrameEntry &e : fa[std::size_t(c)].Entries)
            if (e.Element == 1)
                e.Red = faded[c];
    expected.Glowshows[0].FrameCount = 6;
    std::vector<model::TFrame> &fb = expected.Glowshows[1].Frames;
    // Pasting into row 0 adds an element 1 entry after the existing element 2 entry.
    fb[0] = frameOf(50, {entry(2, 1, 2, 3), entry(1, 0, 0, 0)});
    fb[1] = frameOf(60, {entry(1, 2, 0, 0)});
    // Frames added by pasting past the end have a duration of 0.
    fb.push_back(frameOf(0, {entry(1, 3, 0, 0)}));
    fb.push_back(frameOf(0, {entry(1, 5, 0, 0)}));
    fb.push_back(frameOf(0, {entry(1, 6, 0, 0)}));
    expected.Glowshows[1].FrameCount = 5;
    // The expected bytes are encoded from the hand-edited document, for comparison with the saved
    // file.
    const std::vector<std::uint8_t> bytes = model::EncodeGlowFile(expected);
    const QByteArray edited(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    EXPECT_EQ(fileBytes(path(QStringLiteral("saved.pat"))), edited);

    // Each command was one step: four undos give the opened file, four redos the edited one.
    keys(Qt::Key_Z, Qt::ControlModifier, 4);
    saveAsThroughDialog(path(QStringLiteral("undone.pat")));
    // After four undos, the saved bytes must equal show.pat, the document as it was opened.
    EXPECT_EQ(fileBytes(path(QStringLiteral("undone.pat"))), fileBytes(path(QStringLiteral("show.pat"))));
    keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 4);
    saveAsThroughDialog(path(QStringLiteral("redone.pat")));
    EXPECT_EQ(fileBytes(path(QStringLiteral("redone.pat"))), edited);
}

TEST_F(TimelineTest, PlainTextInTheCellFormatPastesAndAnythingElseIsRefusedChangingNothing)
{
    openHere(documentOf({normalGlowshow(1, {frameOf(10, {entry(2, 1, 1, 1)}), frameOf(20, {})})}));
    const model::TGlowshow before = shown();
    // A bare word, a two-digit colour, tab-separated non-colours, and one colour followed by more
    // lines than the six element rows are all refused.
    const char *const refused[] = {"hello", "#F8\n", "1\t2\n", "#F80\n\n\n\n\n\n\n"};
    for (const char *text : refused) {
        clickCell(0, 1);
        QApplication::clipboard()->setText(QString::fromLatin1(text));
        processEvents();
        acceptNextMessageBox();
        keys(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(shown(), before) << text;
        ASSERT_EQ(modalsSeen.size(), 1u) << text;
        EXPECT_EQ(modalsSeen.back().className, QStringLiteral("QMessageBox")) << text;
        modalsSeen.clear();
        QApplication::setActiveWindow(&form()); // as the window system does when the box closes
    }
    // The paste goes to column 0, row 1 (element 2): the first line fills elements 2 and 3 of
    // frame 0, an empty cell leaves frame 1 without an entry, and #00f runs one frame past the
    // end.
    QApplication::clipboard()->setText(QStringLiteral("#F80\t\t#00f\n#123\n"));
    processEvents();
    keys(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(shown().FrameCount, 3);
    EXPECT_EQ(elementsOf(shown().Frames[0]), (std::vector<std::uint8_t>{2, 3}));
    EXPECT_EQ(colourOf(shown().Frames[0].Entries[0]), (std::array<int, 3>{15, 8, 0}));
    EXPECT_TRUE(elementsOf(shown().Frames[1]).empty());
    EXPECT_EQ(colourOf(shown().Frames[2].Entries[0]), (std::array<int, 3>{0, 0, 15}));
    EXPECT_TRUE(unexpectedModals.empty());
}

TEST_F(TimelineTest, FrameNumbersSelectWholeColumnsAndATypedDurationSetsThemAll)
{
    openHere(documentOf({normalGlowshow(1, {frameOf(10, {}), frameOf(20, {}), frameOf(30, {}), frameOf(40, {})})}));
    clickFrameNumber(1);
    // Clicking 1 and then Shift+clicking 3 selects frames 1 to 3 over all six rows.
    clickFrameNumber(3, Qt::ShiftModifier);
    ASSERT_TRUE(editGrid()->wholeColumns());
    EXPECT_EQ(range(), QRect(QPoint(1, 0), QPoint(3, 5)));
    QTableWidget *grid = frameGrid();
    // Row 1 of the frame grid holds durations; the typed value goes to every selected column and
    // leaves column 0 alone.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 2)).center());
    processEvents();
    auto *edit = grid->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    // Ctrl+A selects the old value, so the typed digits replace it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("125"));
    QTest::keyClick(edit, Qt::Key_Return);
    processEvents();
    std::vector<int> durations;
    for (const model::TFrame &f : shown().Frames)
        durations.push_back(f.Duration);
    EXPECT_EQ(durations, (std::vector<int>{10, 125, 125, 125}));
}

TEST_F(TimelineTest, SetDurationsGivesEachColumnOneValueOrSpreadsATotal)
{
    const struct {
        bool total;
        int value;
        std::vector<int> durations;
    } cases[] = {
        {false, 250, {10, 250, 250, 250}}, {true, 1000, {10, 334, 333, 333}}, {true, 300000, {10, 20, 30, 40}}};
    openHere(documentOf({normalGlowshow(1, {frameOf(10, {}), frameOf(20, {}), frameOf(30, {}), frameOf(40, {})})}));
    const model::TGlowshow opened = shown();
    for (const auto &c : cases) {
        // Each case starts again from the durations as opened.
        shown() = opened;
        clickCell(1, 0);
        keys(Qt::Key_Right, Qt::ShiftModifier, 2);
        // The dialog's answer is set up before the action opens it: the mode, the value, then OK.
        answerNextModal([&c](QWidget *w) {
            w->findChild<QRadioButton *>(c.total ? QStringLiteral("DurationTotal") : QStringLiteral("DurationEach"))
                ->setChecked(true);
            w->findChild<QSpinBox *>(QStringLiteral("DurationValue"))->setValue(c.value);
            static_cast<QDialog *>(w)->accept();
        });
        if (c.durations == std::vector<int>{10, 20, 30, 40})
            acceptNextMessageBox(); // too long for three frames: refused with a message
        trigger(action("ASetDurations"));
        std::vector<int> durations;
        for (const model::TFrame &f : shown().Frames)
            durations.push_back(f.Duration);
        EXPECT_EQ(durations, c.durations) << c.value;
    }
    EXPECT_TRUE(unexpectedModals.empty());
}

TEST_F(TimelineTest, SpaceAndHomeEndWorkTheCurrentCellFromTheKeyboard)
{
    openHere(documentOf({normalGlowshow(1, {frameOf(10, {entry(1, 0, 0, 0)}), frameOf(20, {}), frameOf(30, {})})}));
    clickCell(1, 0);
    keys(Qt::Key_Home);
    EXPECT_EQ(editGrid()->currentIndex(), cell(0, 0));
    // Space on the black cell of element 1 turns it white, (15, 15, 15).
    keys(Qt::Key_Space);
    EXPECT_EQ(colourOf(shown().Frames[0].Entries[0]), (std::array<int, 3>{15, 15, 15}));
    keys(Qt::Key_End);
    EXPECT_EQ(editGrid()->currentIndex(), cell(2, 0));
    keys(Qt::Key_Down);
    EXPECT_EQ(editGrid()->currentIndex(), cell(2, 1));
}

// Frame numbers as the README says: a click selects its frame, Shift+click the frames from the
// current one, a drag the frames it passes over, on past the edge where the grid scrolls on.
TEST_F(TimelineTest, ShiftClickAndDragAcrossFrameNumbersSelectWholeFrames)
{
    // Forty frames are more than fit in the view, so the last case must scroll the grid.
    std::vector<model::TFrame> frames(40, frameOf(10, {entry(1, 15, 0, 0)}));
    openHere(documentOf({normalGlowshow(1, frames)}));
    QTableWidget *numbers = frameGrid();
    auto at = [numbers](int column) { return numbers->visualItemRect(numbers->item(0, column)).center(); };
    const int past = numbers->viewport()->width() + 20; // beyond the right edge
    const struct {
        const char *what;
        std::function<void()> act;
        QRect range;
        int current; // the current cell's column
    } cases[] = {
        {"click", [&] { QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {}, at(2)); }, QRect(2, 0, 1, 6), 2},
        {"Shift+click on", [&] { QTest::mouseClick(numbers->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(5)); },
         QRect(2, 0, 4, 6), 2},
        {"Shift+click back", [&] { QTest::mouseClick(numbers->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(0)); },
         QRect(0, 0, 3, 6), 2},
        {"drag right",
         [&] {
             QTest::mousePress(numbers->viewport(), Qt::LeftButton, {}, at(1));
             QTest::mouseMove(numbers->viewport(), at(2));
             QTest::mouseMove(numbers->viewport(), at(4) + QPoint(0, 30)); // the row may be left
             QTest::mouseRelease(numbers->viewport(), Qt::LeftButton, {}, at(4));
         },
         QRect(1, 0, 4, 6), 1},
        {"drag left",
         [&] {
             QTest::mousePress(numbers->viewport(), Qt::LeftButton, {}, at(3));
             QTest::mouseMove(numbers->viewport(), at(1));
             QTest::mouseMove(numbers->viewport(), at(0));
             QTest::mouseRelease(numbers->viewport(), Qt::LeftButton, {}, at(0));
         },
         QRect(0, 0, 4, 6), 3},
        {"Shift+drag from the current frame",
         [&] {
             QTest::mousePress(numbers->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(5));
             QTest::mouseMove(numbers->viewport(), at(6));
             QTest::mouseRelease(numbers->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(6));
         },
         QRect(3, 0, 4, 6), 3},
        {"drag past the right edge",
         [&] {
             QTest::mousePress(numbers->viewport(), Qt::LeftButton, {}, at(0));
             for (int i = 0; i < 40; ++i) // a column on with each move, to the last
                 QTest::mouseMove(numbers->viewport(), QPoint(past + i % 2, at(0).y()));
             QTest::mouseRelease(numbers->viewport(), Qt::LeftButton, {}, QPoint(past, at(0).y()));
         },
         QRect(0, 0, 40, 6), 0},
    };
    for (const auto &c : cases) {
        c.act();
        processEvents();
        EXPECT_EQ(range(), c.range) << c.what;
        EXPECT_TRUE(editGrid()->wholeColumns()) << c.what;
        EXPECT_EQ(editGrid()->currentIndex().column(), c.current) << c.what;
    }
    EXPECT_GT(editGrid()->horizontalScrollBar()->value(), 0) << "the drag scrolled the grid";
    // The frame-number grid scrolls together with the edit grid.
    EXPECT_EQ(numbers->horizontalScrollBar()->value(), editGrid()->horizontalScrollBar()->value())
        << "the numbers stay over their columns";
}

// At every zoom every row can be reached from the keyboard: the grid scrolls it into sight and
// the element names follow, and the colour track bars keep their height.
TEST_F(TimelineTest, EveryRowIsScrolledIntoSightAtEveryZoom)
{
    openHere(documentOf({normalGlowshow(1, {frameOf(10, {entry(1, 15, 0, 0), entry(6, 0, 0, 15)})})}));
    const struct {
        int zoomIns;
        bool scrollBar; // at the window's first size, with the track bars shown
    } cases[] = {{0, false}, {1, true}, {3, true}, {8, true}};
    for (const auto &c : cases) {
        // Ctrl+0 resets the zoom, so each case counts its zoom-ins from the same start.
        QTest::keyClick(editGrid(), Qt::Key_0, Qt::ControlModifier);
        for (int i = 0; i < c.zoomIns; ++i)
            QTest::keyClick(editGrid(), Qt::Key_Plus, Qt::ControlModifier);
        clickCell(0, 0);
        EXPECT_EQ(editGrid()->verticalScrollBar()->isVisible(), c.scrollBar) << c.zoomIns;
        for (int row = 0; row < editor::ElementRows; ++row) {
            if (row > 0)
                keys(Qt::Key_Down);
            ASSERT_EQ(editGrid()->currentIndex(), cell(0, row));
            const QRect shown = editGrid()->visualRect(cell(0, row));
            EXPECT_TRUE(editGrid()->viewport()->rect().contains(shown)) << c.zoomIns << " zoom-ins, row " << row;
            const QRect name = slotGrid()->visualItemRect(slotGrid()->item(row, 0));
            EXPECT_TRUE(slotGrid()->viewport()->rect().contains(name)) << c.zoomIns << " zoom-ins, row " << row;
            // Within EditGrid's frame line.
            EXPECT_LE(std::abs(slotGrid()->viewport()->mapToGlobal(name.topLeft()).y() -
                               editGrid()->viewport()->mapToGlobal(shown.topLeft()).y()),
                      editGrid()->frameWidth())
                << "the name beside its row, " << c.zoomIns << " zoom-ins, row " << row;
        }
        // Element 6's blue of 15 is drawn as 255.
        EXPECT_EQ(cellColour(0, 5), QColor(0, 0, 255)) << c.zoomIns;
        for (const char *bar : {"TrackBar1", "TrackBar2", "TrackBar3"})
            EXPECT_GE(widget<QSlider>(bar)->height(), 60) << bar << ", " << c.zoomIns << " zoom-ins";
    }
}

// The range shows on every colour: each of its cells is hatched in black or white, whichever
// stands out, and a cell outside it has no such marks.
TEST_F(TimelineTest, TheRangeIsHatchedOnEveryColour)
{
    // The fill is each value times 17, so 0..15 maps to 0..255.
    const model::Colour colours[] = {{15, 0, 0}, {0, 15, 0}, {0, 0, 15}, {15, 15, 15}, {0, 0, 0}, {0, 15, 15}};
    std::vector<model::TFrame> frames;
    for (const model::Colour &c : colours)
        frames.push_back(frameOf(10, {entry(1, c.Red, c.Green, c.Blue), entry(2, c.Red, c.Green, c.Blue)}));
    openHere(documentOf({normalGlowshow(1, frames)}));
    clickCell(0, 0);
    keys(Qt::Key_Right, Qt::ShiftModifier, 5);
    // The range covers row 0 only; row 1 holds the same colours outside the range, which shows
    // that unselected cells get no marks.
    ASSERT_EQ(range(), QRect(0, 0, 6, 1));
    const QImage image = editGrid()->viewport()->grab().toImage();
    // The strongest difference from the cell's own colour among its inner pixels.
    auto strongest = [&image, this](int column, int row, QColor fill) {
        // The 3 px inset leaves out the grid lines and the edge where the current-cell mark is
        // drawn.
        const QRect r = editGrid()->visualRect(cell(column, row)).adjusted(3, 3, -3, -3);
        int most = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor p = image.pixelColor(x, y);
                most = std::max(most, std::abs(p.red() - fill.red()) + std::abs(p.green() - fill.green()) +
                                          std::abs(p.blue() - fill.blue()));
            }
        return most;
    };
    // Column 0 is skipped because it holds the current cell and its mark.
    for (int column = 1; column < 6; ++column) {
        const model::Colour &c = colours[column];
        const QColor fill(c.Red * 17, c.Green * 17, c.Blue * 17);
        // A hatch line differs by at least 255; for example, black hatching on pure red differs by
        // 255.
        EXPECT_GE(strongest(column, 0, fill), 255) << "in the range, column " << column;
        EXPECT_EQ(strongest(column, 1, fill), 0) << "below the range, column " << column;
    }
}

} // namespace
} // namespace editor_test
