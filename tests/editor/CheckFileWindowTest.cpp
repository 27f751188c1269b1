/*
 * Runs the file check through the ACheckFile action on a three-glowshow document and checks that
 * activating each listed finding selects its glowshow, both in ListBox1 and in the document
 * position, and moves the edit grid's current cell to the finding's column and element row. It
 * ends by checking that no unexpected modal dialog opened.
 */
#include "EditorFixture.h"

#include "editor/dialogs/CheckFileDialog.h"
#include "editor/grids/EditGridView.h"

#include <QListWidget>
#include <QTreeWidget>

using namespace editor_test;

class CheckFileWindowTest : public EditorFixture {};

TEST_F(CheckFileWindowTest, ChoosingAFindingShowsItsGlowshowAndCell)
{
    startWith(documentOf({normalGlowshow(1, {frame(100, {entry(1, 15, 0, 0)})}),
                          normalGlowshow(2, {frame(100, {}), frame(100, {}), frame(0, {entry(4, 1, 1, 1)})}),
                          rhythmGlowshow(3, 1, {channel(2, 900, 100, {{}}), channel(5, 10, 20, {{}})})}));
    trigger(action("ACheckFile"));
    auto *dialog = form().findChild<editor::CheckFileDialog *>("CheckFileDialog");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->isVisible());
    auto *list = dialog->findChild<QTreeWidget *>("CheckList");
    // Exactly two findings are expected from this document, one per problem named in the note.
    ASSERT_EQ(list->topLevelItemCount(), 2); // the 0 ms frame, the upside-down band

    const struct {
        int row, glowshow, column, element;
    } cases[] = {{0, 1, 2, 1}, {1, 2, 0, 5}};
    for (const auto &c : cases) {
        list->setCurrentItem(list->topLevelItem(c.row));
        // Emitted directly, as a double-click or Enter would.
        emit list->itemActivated(list->currentItem(), 0);
        EXPECT_EQ(widget<QListWidget>("ListBox1")->currentRow(), c.glowshow);
        EXPECT_EQ(form().document().position().CurrentGlowshow, c.glowshow);
        EXPECT_EQ(editGrid()->currentIndex().column(), c.column);
        // Grid rows are 0-based, so element 5 lands on row 4.
        EXPECT_EQ(editGrid()->currentIndex().row(), c.element - 1);
    }
    EXPECT_TRUE(unexpectedModals.empty());
}
