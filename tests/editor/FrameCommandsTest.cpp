/*
 * Checks the edit page's frame-entry commands: adding, removing, clearing and copying an element's
 * entry in one frame or in all frames, for normal and rhythm glowshows. Each test opens a document
 * through openHere and selects a cell with clickCell or an element with clickSlot. It then presses
 * a command button and checks entries, counts, cell colours, and which actions and groups are
 * enabled. In clickCell the column is the frame and the row is the element number minus one;
 * clickSlot(n) selects element n + 1. In a rhythm glowshow an element is a channel spanning all
 * steps, so adding creates whole channels and a single cell cannot be removed.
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

using FrameCommandsTest = GridFixtureBase;

TEST_F(FrameCommandsTest, AddingToAnEmptyCellAppendsABlackEntry)
{
    // Frame 2 holds elements 2 and 1; row 3 is element 4, which it lacks, so adding is allowed.
    openHere(documentOf({normalGlowshow(1, {frame(1, {}), frame(1, {}), frame(1, {entry(2, 5, 5, 5), entry(1, 6, 6, 6)})})}));
    clickCell(2, 3);
    ASSERT_TRUE(action("AAddNewFrame")->isEnabled());
    click(widget<QPushButton>("Button1"));
    // The new entry goes after the existing ones with colour zero, and EntryCount follows it to 3.
    ASSERT_EQ(elementsOf(shown().Frames[2]), (std::vector<std::uint8_t>{2, 1, 4}));
    EXPECT_EQ(colourOf(shown().Frames[2].Entries[2]), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(shown().Frames[2].EntryCount, 3);
    EXPECT_EQ(cellColour(2, 3), QColor(0, 0, 0));
    EXPECT_TRUE(widget<QGroupBox>("GroupBox6")->isVisible());
    EXPECT_EQ(widget<QLineEdit>("Edit2")->text(), QStringLiteral("0"));
    // With an entry now present, add turns off and delete turns on.
    EXPECT_FALSE(action("AAddNewFrame")->isEnabled());
    EXPECT_TRUE(action("ADelFrame")->isEnabled());
}

TEST_F(FrameCommandsTest, AddingAnOnOffElementShowsTheSwitch)
{
    openHere(documentOf({normalGlowshow(1, {frame(1, {})})}));
    clickCell(0, 4);
    click(widget<QPushButton>("Button1"));
    EXPECT_EQ(elementsOf(shown().Frames[0]), (std::vector<std::uint8_t>{5}));
    // Element 5 gets the on/off switch group instead of the colour group.
    EXPECT_TRUE(widget<QGroupBox>("GroupBox9")->isVisible());
    EXPECT_FALSE(widget<QGroupBox>("GroupBox6")->isVisible());
}

TEST_F(FrameCommandsTest, RemovingTheFirstEntryKeepsTheOthersInOrder)
{
    openHere(documentOf({normalGlowshow(1, {frame(1, {entry(3, 1, 1, 1), entry(1, 2, 2, 2), entry(6, 3, 3, 3)})})}));
    // Element 3 is hidden while CheckBox2 is ticked, and a hidden cell cannot be selected, so the
    // box is cleared first.
    widget<QCheckBox>("CheckBox2")->setChecked(false);
    clickCell(0, 2);
    click(widget<QPushButton>("Button3"));
    // Removing the front entry shifts the rest down in their old order, and EntryCount drops to 2.
    EXPECT_EQ(elementsOf(shown().Frames[0]), (std::vector<std::uint8_t>{1, 6}));
    EXPECT_EQ(colourOf(shown().Frames[0].Entries[0]), (std::array<int, 3>{2, 2, 2}));
    EXPECT_EQ(shown().Frames[0].EntryCount, 2);
    EXPECT_TRUE(action("AAddNewFrame")->isEnabled());
    EXPECT_FALSE(action("ADelFrame")->isEnabled());
    EXPECT_TRUE(cellShowsPattern(0, 2));
}

TEST_F(FrameCommandsTest, AddingToAllFramesFillsOnlyTheFramesWithoutTheElement)
{
    openHere(documentOf({normalGlowshow(1, {frame(1, {entry(2, 9, 9, 9)}), frame(1, {entry(1, 1, 1, 1)}), frame(1, {}),
                                            frame(1, {entry(2, 8, 8, 8)}), frame(1, {})})}));
    // Selects element 2, which also switches PageControl2 to TabSheet1.
    clickSlot(1);
    EXPECT_EQ(widget<QTabWidget>("PageControl2")->currentWidget(), widget<QWidget>("TabSheet1"));
    click(widget<QPushButton>("Button9"));
    // Frames 0 and 3 already had element 2 and keep their own colours. Frames 1, 2 and 4 gain a
    // black entry appended after any others.
    const std::vector<std::vector<std::uint8_t>> expected{{2}, {1, 2}, {2}, {2}, {2}};
    for (std::size_t f = 0; f < expected.size(); ++f)
        EXPECT_EQ(elementsOf(shown().Frames[f]), expected[f]) << "frame " << f;
    EXPECT_EQ(colourOf(shown().Frames[0].Entries[0]), (std::array<int, 3>{9, 9, 9}));
    EXPECT_EQ(colourOf(shown().Frames[1].Entries[1]), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(cellColour(2, 1), QColor(0, 0, 0));
}

TEST_F(FrameCommandsTest, AddingToAllStepsOfARhythmGlowshowAddsOneChannel)
{
    std::vector<model::TClubStep> steps(8, model::TClubStep{3, 3, 3, 5});
    openHere(documentOf({rhythmGlowshow(1, 8, {channel(1, 100, 50, steps), channel(3, 0, 0, steps)})}));
    // The all-frames delete, clear and copy actions are off for a rhythm glowshow.
    EXPECT_FALSE(action("ADelAllFrames")->isEnabled());
    EXPECT_FALSE(action("AClearAllFrames")->isEnabled());
    EXPECT_FALSE(action("ACopyAllFrames")->isEnabled());

    clickSlot(3);
    // Element 4 has no channel yet, so its band field SpinEdit3 is off.
    EXPECT_FALSE(widget<QSpinBox>("SpinEdit3")->isEnabled());
    click(widget<QPushButton>("Button9"));
    // In a rhythm glowshow FrameCount counts channels, so a third channel raises it from 2 to 3.
    ASSERT_EQ(shown().FrameCount, 3);
    ASSERT_EQ(shown().Channels.size(), 3u);
    const model::TClubFrame &added = shown().Channels[2];
    EXPECT_EQ(added.Element, 4);
    EXPECT_EQ(added.StepCount, 8);
    ASSERT_EQ(added.Steps.size(), 8u);
    for (const model::TClubStep &s : added.Steps)
        EXPECT_EQ((std::array<int, 4>{s.Red, s.Green, s.Blue, s.Parameter}), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(added.UpperFrequency, 0);
    EXPECT_TRUE(widget<QSpinBox>("SpinEdit3")->isEnabled()) << "the new channel's band can be edited";
    // The new channel's last step, column 7, paints black.
    EXPECT_EQ(cellColour(7, 3), QColor(0, 0, 0));

    // A second press finds element 4 already present and adds nothing.
    click(widget<QPushButton>("Button9"));
    EXPECT_EQ(shown().Channels.size(), 3u);
    EXPECT_EQ(shown().FrameCount, 3);
}

TEST_F(FrameCommandsTest, AddingToAnEmptyRhythmCellAddsTheWholeChannel)
{
    openHere(documentOf({rhythmGlowshow(1, 2, {channel(1, 0, 0, {{}, {}})})}));
    // Row 5 is element 6. Adding there creates a channel with as many steps as the glowshow has,
    // here 2.
    clickCell(1, 5);
    click(widget<QPushButton>("Button1"));
    ASSERT_EQ(shown().Channels.size(), 2u);
    EXPECT_EQ(shown().Channels[1].Element, 6);
    EXPECT_EQ(shown().Channels[1].Steps.size(), 2u);
    EXPECT_EQ(widget<QTabWidget>("PageControl2")->currentWidget(), widget<QWidget>("TabSheet1"));
}

TEST_F(FrameCommandsTest, ClearingBlacksOutOnlyTheCurrentElement)
{
    openHere(documentOf({normalGlowshow(1, {frame(1, {entry(3, 7, 7, 7), entry(1, 8, 8, 8), entry(2, 9, 9, 9)}),
                                            frame(1, {entry(1, 1, 2, 3)})})}));
    clickSlot(0);
    // Button7 sets element 1 to black in each frame holding it, keeping the entry and its place
    // among the others.
    click(widget<QPushButton>("Button7"));
    const model::TFrame &f = shown().Frames[0];
    EXPECT_EQ(elementsOf(f), (std::vector<std::uint8_t>{3, 1, 2}));
    EXPECT_EQ(colourOf(f.Entries[0]), (std::array<int, 3>{7, 7, 7}));
    EXPECT_EQ(colourOf(f.Entries[1]), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(colourOf(f.Entries[2]), (std::array<int, 3>{9, 9, 9}));
    EXPECT_EQ(colourOf(shown().Frames[1].Entries[0]), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(cellColour(1, 0), QColor(0, 0, 0));
}

TEST_F(FrameCommandsTest, CopyingReachesOnlyFramesWhereTheSourceHasAnEntry)
{
    openHere(documentOf({normalGlowshow(1, {frame(1, {entry(1, 1, 2, 3)}), frame(1, {entry(5, 0, 0, 15)}),
                                            frame(1, {entry(5, 0, 0, 0), entry(1, 4, 5, 6)})})}));
    clickSlot(0);
    QComboBox *target = widget<QComboBox>("ComboBox3");
    target->setFocus();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(target, Qt::Key_Down);
    processEvents();
    ASSERT_EQ(target->currentIndex(), 4);
    click(widget<QPushButton>("Button13"));
    // Frame 0 lacked element 5, so a copy of element 1's colour is appended. Frame 2 already had
    // element 5, so that entry takes 4, 5, 6 in place and the order stays 5, 1.
    EXPECT_EQ(elementsOf(shown().Frames[0]), (std::vector<std::uint8_t>{1, 5}));
    EXPECT_EQ(colourOf(shown().Frames[0].Entries[1]), (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(colourOf(shown().Frames[1].Entries[0]), (std::array<int, 3>{0, 0, 15})) << "no source in frame 1";
    EXPECT_EQ(elementsOf(shown().Frames[2]), (std::vector<std::uint8_t>{5, 1}));
    EXPECT_EQ(colourOf(shown().Frames[2].Entries[0]), (std::array<int, 3>{4, 5, 6}));
}

TEST_F(FrameCommandsTest, CopyingToTheElementItselfChangesNothing)
{
    openHere(documentOf({normalGlowshow(1, {frame(1, {entry(1, 1, 2, 3)})})}));
    clickSlot(0);
    // With the target left at its starting choice, the copy must not add a second entry for
    // element 1.
    click(widget<QPushButton>("Button13"));
    EXPECT_EQ(elementsOf(shown().Frames[0]), (std::vector<std::uint8_t>{1}));
}

TEST_F(FrameCommandsTest, RemovingFromAllFramesKeepsOtherEntriesInOrder)
{
    openHere(documentOf({normalGlowshow(1, {frame(1, {entry(2, 1, 1, 1), entry(1, 2, 2, 2), entry(4, 3, 3, 3)}),
                                            frame(1, {entry(4, 1, 1, 1)}), frame(1, {entry(1, 5, 5, 5)})})}));
    clickSlot(0);
    // Button4 drops element 1 from each frame. Frame 2 is left with no entries, so its cell shows
    // the pattern.
    click(widget<QPushButton>("Button4"));
    const std::vector<std::vector<std::uint8_t>> expected{{2, 4}, {4}, {}};
    for (std::size_t f = 0; f < expected.size(); ++f) {
        EXPECT_EQ(elementsOf(shown().Frames[f]), expected[f]) << "frame " << f;
        EXPECT_EQ(shown().Frames[f].EntryCount, expected[f].size());
    }
    EXPECT_TRUE(cellShowsPattern(2, 0));
}

TEST_F(FrameCommandsTest, RhythmCellCannotBeRemovedAlone)
{
    openHere(documentOf({rhythmGlowshow(1, 2, {channel(1, 0, 0, {{1, 1, 1, 0}, {2, 2, 2, 0}})})}));
    clickCell(0, 0);
    EXPECT_FALSE(action("ADelFrame")->isEnabled());
    EXPECT_FALSE(widget<QPushButton>("Button3")->isEnabled());
    // Executing the action directly, past its disabled state, must still leave the channel in
    // place.
    form().execute(action("ADelFrame"));
    EXPECT_EQ(shown().Channels.size(), 1u);
}

} // namespace
} // namespace editor_test
