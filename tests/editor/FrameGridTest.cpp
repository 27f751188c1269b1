/*
 * Checks how the edit page's two grids show and take input. In the colour grid a column is a frame
 * and a row is the element number minus one. In the frame grid above it, row 0 numbers the frames
 * from 1 and row 1 holds durations. Tests paint documents and read back pixel colours or the
 * fallback pattern, edit durations through the cell editor opened by a double click, and toggle
 * colours with right-button presses and drags sent straight to the viewport. Several tests change
 * the shown glowshow directly and then repaint, to reach states the commands cannot make, such as
 * channels shorter than the step count.
 */
#include "EditorFixture.h"
#include "GridFixture.h"

#include "TestHelpers.h"
#include "editor/grids/GridWidgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <array>

namespace editor_test {
namespace {

class FrameGridTest : public GridFixtureBase {
protected:
    // Opens the editor of a duration cell as a double click does and returns it.
    QLineEdit *openDurationEditor(int column)
    {
        // Row 1 of the frame grid holds the durations; a column without an item gives nullptr.
        QTableWidget *grid = frameGrid();
        QTableWidgetItem *item = grid->item(1, column);
        if (!item)
            return nullptr;
        // Scrolling first keeps the double-click point inside the viewport for columns far to the
        // right.
        grid->scrollToItem(item);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(item).center());
        processEvents();
        // The editor is found as the viewport's line-edit child. Ctrl+A selects its text, so typed
        // keys replace the old value.
        auto *edit = grid->viewport()->findChild<QLineEdit *>();
        if (edit) {
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        }
        return edit;
    }

    void commit(QLineEdit *edit)
    {
        // Return commits the editor's text to the cell and the document.
        QTest::keyClick(edit, Qt::Key_Return);
        processEvents();
    }

    void rightPress(int column, int row)
    {
        editor::EditGridView *grid = editGrid();
        // Only presses; the release is a separate helper, so drags can be sent in between.
        QTest::mousePress(grid->viewport(), Qt::RightButton, {}, grid->visualRect(cell(column, row)).center());
        processEvents();
    }

    // A move with the right button held, as the window system reports a drag.
    void rightDragTo(QPoint pos)
    {
        QWidget *viewport = editGrid()->viewport();
        // The event's own button is NoButton, as for any move, while the held buttons carry
        // RightButton.
        QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton, Qt::RightButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        processEvents();
    }

    void rightRelease(QPoint pos)
    {
        QTest::mouseRelease(editGrid()->viewport(), Qt::RightButton, {}, pos);
        processEvents();
    }

    // Pixel centre of a colour-grid cell, the point the press, drag and release helpers aim at.
    QPoint centre(int column, int row) const { return editGrid()->visualRect(cell(column, row)).center(); }
};

model::TDocument mixedColours()
{
    // Frame 0: every kind of element; frame 1: on/off blue variants; frame 2: nothing.
    return documentOf({normalGlowshow(1, {frame(100, {entry(1, 15, 0, 7), entry(2, 1, 2, 3), entry(3, 15, 15, 0),
                                                     entry(5, 0, 0, 15), entry(6, 0, 15, 0)}),
                                          frame(200, {entry(5, 0, 0, 14), entry(1, 8, 8, 8)}),
                                          frame(300, {entry(5, 0, 0, 1)}), frame(400, {})})});
}

TEST_F(FrameGridTest, CellsArePaintedInTheEntrysScreenColour)
{
    openHere(mixedColours());
    ASSERT_EQ(editGrid()->model()->columnCount(), 4);
    // Unticking CheckBox2 shows element 3, which is otherwise drawn as the pattern.
    widget<QCheckBox>("CheckBox2")->setChecked(false);
    const struct {
        int column, row;
        QColor expected;
    } cases[] = {
        {0, 0, QColor(255, 0, 119)},  // (15, 0, 7)
        {0, 1, QColor(17, 34, 51)},   // (1, 2, 3)
        {0, 2, QColor(255, 255, 0)},  // absent element drawn normally while not hidden
        {0, 5, QColor(0, 255, 0)},
        {1, 0, QColor(136, 136, 136)},
    };
    // Each four-bit colour value is scaled by 17 to screen range: 15 gives 255, 7 gives 119 and 1
    // gives 17.
    for (const auto &c : cases)
        EXPECT_EQ(cellColour(c.column, c.row), c.expected) << "cell " << c.column << "," << c.row;
}

TEST_F(FrameGridTest, GridLinesSeparateCellsAndScrolledColumnsShowTheirOwnFrames)
{
    // Every frame a different red, so a column painted from the wrong frame shows.
    std::vector<model::TFrame> frames;
    // Red i % 16 makes neighbouring frames differ, and 60 frames are enough to scroll.
    for (int i = 0; i < 60; ++i)
        frames.push_back(frame(10, {entry(1, std::uint8_t(i % 16), 0, 0)}));
    openHere(documentOf({normalGlowshow(1, frames)}));
    editor::EditGridView *grid = editGrid();
    const QImage before = grid->viewport()->grab().toImage();
    const QRect first = grid->visualRect(cell(0, 0));
    // The pixel just right of cell (0, 0) is taken as the line colour. It must differ from the
    // cell's centre and match the pixel just below the cell.
    const QColor line = before.pixelColor(first.right() + 1, first.center().y());
    EXPECT_NE(line, before.pixelColor(first.center())) << "no line between columns 0 and 1";
    EXPECT_EQ(before.pixelColor(first.center().x(), first.bottom() + 1), line) << "no line between rows 0 and 1";
    EXPECT_TRUE(cellShowsPattern(0, 1));

    grid->horizontalScrollBar()->setValue(20);
    processEvents();
    // The column under viewport x = 1 must be past 10, so the checks below look at scrolled
    // columns.
    const int left = grid->columnAt(1);
    ASSERT_GT(left, 10);
    for (int column : {left, left + 3}) {
        // A column's red is (column % 16) * 17; column 23, for example, gives 7 * 17 = 119.
        const int red = (column % 16) * 17;
        EXPECT_EQ(cellColour(column, 0), QColor(red, 0, 0)) << "column " << column;
    }

    // An edited entry shows in its own cell and nowhere else.
    contentBehindHistory().Glowshows[0].Frames[std::size_t(left)].Entries[0].Green = 15;
    // After a direct change only this cell is redrawn. It must show green 15 as 255, while its
    // neighbour keeps its own red.
    form().redrawCell(left, 0);
    EXPECT_EQ(cellColour(left, 0), QColor((left % 16) * 17, 255, 0));
    EXPECT_EQ(cellColour(left + 1, 0), QColor(((left + 1) % 16) * 17, 0, 0));
}

TEST_F(FrameGridTest, OnOffElementShowsProfileColourWhenBlueBitZeroIsSet)
{
    openHere(mixedColours());
    const struct {
        int column;
        QColor expected;
    } cases[] = {
        {0, QColor(255, 0, 0)}, // Blue 15: the profile's $0000FF, red in the lowest byte
        {1, QColor(0, 0, 0)},   // Blue 14
        {2, QColor(255, 0, 0)}, // Blue 1
    };
    // Blue 15 and blue 1 both have bit 0 set and show the profile colour; blue 14 does not and
    // shows black.
    for (const auto &c : cases)
        EXPECT_EQ(cellColour(c.column, 4), c.expected) << "column " << c.column;
}

TEST_F(FrameGridTest, CellsWithoutEntryAndHiddenElementsShowThePattern)
{
    openHere(mixedColours());
    ASSERT_TRUE(widget<QCheckBox>("CheckBox2")->isChecked());
    // Three causes give the pattern: a hidden element, an element with no entry in the frame, and
    // a frame with no entries.
    EXPECT_TRUE(cellShowsPattern(0, 2)) << "hidden element";
    EXPECT_TRUE(cellShowsPattern(0, 3)) << "element 4 has no entry in frame 0";
    EXPECT_TRUE(cellShowsPattern(3, 0)) << "empty frame";
    EXPECT_FALSE(cellShowsPattern(0, 0));

    widget<QCheckBox>("CheckBox2")->setChecked(false);
    // After unticking, a repaint is requested and events are processed before the pixels are read.
    editGrid()->viewport()->update();
    processEvents();
    EXPECT_FALSE(cellShowsPattern(0, 2));
    EXPECT_EQ(cellColour(0, 2), QColor(255, 255, 0));
}

TEST_F(FrameGridTest, HiddenCellCannotBeSelected)
{
    openHere(mixedColours());
    clickCell(0, 0);
    // Selecting a visible cell that has an entry shows TabSheet2; selecting a hidden one hides it
    // again.
    ASSERT_TRUE(tabShown(widget<QWidget>("TabSheet2")));
    clickCell(0, 2);
    EXPECT_FALSE(tabShown(widget<QWidget>("TabSheet2")));
    EXPECT_EQ(editGrid()->currentIndex(), cell(0, 2)) << "the grid's current cell still moves";
}

TEST_F(FrameGridTest, ChannelShorterThanTheGridShowsNoEntryAndCannotBeEdited)
{
    std::vector<model::TClubStep> steps(6, model::TClubStep{15, 0, 0, 0});
    openHere(documentOf({rhythmGlowshow(1, 6, {channel(1, 10, 5, steps)})}));
    ASSERT_EQ(editGrid()->model()->columnCount(), 6);
    // A document whose channel holds fewer steps than the glowshow claims.
    shown().Channels[0].Steps.resize(2);
    editGrid()->viewport()->update();
    processEvents();
    // Column 1 still has its step, red 15, painted as 255.
    EXPECT_EQ(cellColour(1, 0), QColor(255, 0, 0));
    EXPECT_TRUE(cellShowsPattern(4, 0));

    clickCell(4, 0);
    EXPECT_TRUE(action("AAddNewFrame")->isEnabled());
    EXPECT_FALSE(widget<QGroupBox>("GroupBox6")->isVisible());
    // With TrackBar1 at 0, a right press and release on the stepless cell must still leave two
    // steps.
    widget<QSlider>("TrackBar1")->setValue(0);
    rightPress(4, 0);
    rightRelease(centre(4, 0));
    EXPECT_EQ(shown().Channels.at(0).Steps.size(), 2u);
    EXPECT_TRUE(cellShowsPattern(4, 0));
}

TEST_F(FrameGridTest, EntryBeyondEntryCountIsNoEntry)
{
    openHere(documentOf({normalGlowshow(1, {frame(1, {entry(1, 15, 15, 15), entry(2, 15, 15, 15)})})}));
    // An entry past EntryCount is treated as absent: the pattern shows, add is enabled, and a
    // right press leaves its colour alone.
    shown().Frames[0].EntryCount = 1; // the second entry is no longer counted
    editGrid()->viewport()->update();
    processEvents();
    EXPECT_TRUE(cellShowsPattern(0, 1));
    clickCell(0, 1);
    EXPECT_TRUE(action("AAddNewFrame")->isEnabled());
    rightPress(0, 1);
    rightRelease(centre(0, 1));
    EXPECT_EQ(colourOf(shown().Frames[0].Entries[1]), (std::array<int, 3>{15, 15, 15}));
}

TEST_F(FrameGridTest, GlowshowWithoutFramesShowsOnlyEmptyCells)
{
    openHere(documentOf({normalGlowshow(1, {})}));
    // Even with no frames the grid keeps at least one column, and each of the six element rows
    // shows the pattern.
    ASSERT_GE(editGrid()->model()->columnCount(), 1);
    for (int row = 0; row < 6; ++row)
        EXPECT_TRUE(cellShowsPattern(0, row)) << "row " << row;
    clickCell(0, 0);
    // Clicking it shows no colour group, because there is no entry.
    EXPECT_FALSE(widget<QGroupBox>("GroupBox6")->isVisible());
}

TEST_F(FrameGridTest, TypedDurationIsCorrectedAndStored)
{
    const struct {
        const char *typed;
        QString cellText;
        int stored;
    } cases[] = {
        {"70000", QStringLiteral("65535"), 65535},
        {"12a", QString(), 0},
        {"250", QStringLiteral("250"), 250},
    };
    // Each case reopens the document so the durations start at 100 and 200. 70000 is held to
    // 65535, 12a leaves the field empty and stores 0, and 250 passes unchanged.
    for (const auto &c : cases) {
        openHere(documentOf({normalGlowshow(1, {frame(100, {}), frame(200, {})})}));
        QLineEdit *edit = openDurationEditor(1);
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        // The editor corrects the text while it is typed, before the commit.
        EXPECT_EQ(edit->text(), c.cellText) << c.typed;
        commit(edit);
        EXPECT_EQ(frameGrid()->item(1, 1)->text(), c.cellText) << c.typed;
        EXPECT_EQ(shown().Frames.at(1).Duration, c.stored) << c.typed;
        EXPECT_EQ(shown().Frames.at(0).Duration, 100) << "other frames untouched";
    }
}

TEST_F(FrameGridTest, EmptiedDurationKeepsTheStoredValue)
{
    openHere(documentOf({normalGlowshow(1, {frame(100, {}), frame(200, {})})}));
    QLineEdit *edit = openDurationEditor(0);
    ASSERT_NE(edit, nullptr);
    // One Backspace clears the selected text. Committing an empty field keeps the stored 100.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QString());
    commit(edit);
    EXPECT_EQ(shown().Frames.at(0).Duration, 100);
}

TEST_F(FrameGridTest, PastedNegativeDurationBecomesZero)
{
    openHere(documentOf({normalGlowshow(1, {frame(100, {})})}));
    QLineEdit *edit = openDurationEditor(0);
    ASSERT_NE(edit, nullptr);
    // A pasted -5 is turned into 0 in the field itself.
    QApplication::clipboard()->setText(QStringLiteral("-5"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("0"));
    commit(edit);
    EXPECT_EQ(frameGrid()->item(1, 0)->text(), QStringLiteral("0"));
    EXPECT_EQ(shown().Frames.at(0).Duration, 0);
}

TEST_F(FrameGridTest, RhythmGlowshowTakesNoTypedDuration)
{
    openHere(documentOf({rhythmGlowshow(1, 3, {channel(1, 0, 0, {{}, {}, {}})})}));
    const model::TGlowshow before = shown();
    QLineEdit *edit = openDurationEditor(1);
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("42"));
    // Typed digits are refused in a rhythm glowshow. The field stays empty, no frames appear and
    // the channel's step count is unchanged.
    EXPECT_EQ(edit->text(), QString());
    commit(edit);
    EXPECT_EQ(frameGrid()->item(1, 1)->text(), QString());
    EXPECT_TRUE(shown().Frames.empty());
    EXPECT_EQ(shown().Channels.at(0).Steps.size(), before.Channels.at(0).Steps.size());
}

TEST_F(FrameGridTest, RightDragTogglesEachEnteredCellOnce)
{
    openHere(documentOf({normalGlowshow(1, {frame(100, {entry(1, 3, 4, 5)}), frame(100, {entry(1, 0, 0, 0)}),
                                            frame(100, {})})}));
    // The selected cell, frame 2 element 6, must survive all the right-button actions.
    clickCell(2, 5);
    const QModelIndex currentBefore = editGrid()->currentIndex();

    // A right press toggles at once: a non-black entry becomes black.
    rightPress(0, 0);
    EXPECT_EQ(colourOf(shown().Frames[0].Entries[0]), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(cellColour(0, 0), QColor(0, 0, 0));

    // A move that stays in the same cell toggles nothing.
    rightDragTo(centre(0, 0) + QPoint(3, 2));
    EXPECT_EQ(colourOf(shown().Frames[0].Entries[0]), (std::array<int, 3>{0, 0, 0})) << "same cell";

    // Entering a black entry turns it white, 15 in each channel.
    rightDragTo(centre(1, 0));
    EXPECT_EQ(colourOf(shown().Frames[1].Entries[0]), (std::array<int, 3>{15, 15, 15}));
    EXPECT_EQ(cellColour(1, 0), QColor(255, 255, 255));

    // Coming back into a cell counts as entering it again, so cell (0, 0) toggles from black to
    // white.
    rightDragTo(centre(0, 0));
    EXPECT_EQ(colourOf(shown().Frames[0].Entries[0]), (std::array<int, 3>{15, 15, 15})) << "entered again";

    rightDragTo(centre(2, 0)); // no entry there
    rightRelease(centre(2, 0));
    // Frame 2 has no entry, so nothing is created there.
    EXPECT_TRUE(shown().Frames[2].Entries.empty());
    // Neither the grid's current index nor the document position moved.
    EXPECT_EQ(editGrid()->currentIndex(), currentBefore);
    EXPECT_EQ(form().document().position().CurrentFrame, 2);
    EXPECT_EQ(form().document().position().CurrentElement, 6);
}

TEST_F(FrameGridTest, RightPressLeavesHiddenCellsAlone)
{
    openHere(documentOf({normalGlowshow(1, {frame(100, {entry(3, 4, 4, 4)})})}));
    // Element 3 is hidden by default, so the press changes nothing; once it is shown, the same
    // press turns its entry black.
    rightPress(0, 2);
    rightRelease(centre(0, 2));
    EXPECT_EQ(colourOf(shown().Frames[0].Entries[0]), (std::array<int, 3>{4, 4, 4}));

    widget<QCheckBox>("CheckBox2")->setChecked(false);
    rightPress(0, 2);
    rightRelease(centre(0, 2));
    EXPECT_EQ(colourOf(shown().Frames[0].Entries[0]), (std::array<int, 3>{0, 0, 0})) << "shown again: toggles";
}

TEST_F(FrameGridTest, ScrollingTheColourGridScrollsTheFrameNumbers)
{
    std::vector<model::TFrame> frames(60, frame(10, {entry(1, 1, 1, 1)}));
    openHere(documentOf({normalGlowshow(1, frames)}));
    QScrollBar *bar = editGrid()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 10);
    // A page step scrolls the colour grid. The frame grid must follow so both show the same column
    // at x = 1, and its number row reads that column plus 1.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    processEvents();
    ASSERT_GT(bar->value(), 0);
    EXPECT_EQ(frameGrid()->columnAt(1), editGrid()->columnAt(1));
    EXPECT_EQ(frameGrid()->item(0, frameGrid()->columnAt(1))->text(), QString::number(editGrid()->columnAt(1) + 1));
}

} // namespace
} // namespace editor_test
