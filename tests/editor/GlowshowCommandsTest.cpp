/*
 * Drives the glowshow list commands through real clicks on the editor form that EditorFixture
 * builds, then checks the document model, the list lines and which buttons and actions are
 * enabled. Each test starts from a fresh document through startWith, selects a line with clickLine
 * and presses a command button. Moves, copies and deletions are checked field for field against
 * the glowshows given, and for the row left selected. The last test encodes the expected order
 * with EncodeGlowFile and compares it with the bytes of the saved file.
 */
#include "EditorFixture.h"

#include "model/GlowFile.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace editor_test {
namespace {

// The helpers act like a user, so selection and enabling run through the same widget paths as in
// the running editor.
class GlowshowCommandsTest : public EditorFixture {
protected:
    void clickLine(int row)
    {
        QListWidget *list = widget<QListWidget>("ListBox1");
        // Clicks the centre of the row's visual rect in the viewport instead of calling
        // setCurrentRow, so the list's own mouse handling makes the selection.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        // Lets queued updates settle before the caller checks any state.
        processEvents();
    }

    void clickButton(QPushButton *button)
    {
        // A click on a disabled button would do nothing and go unnoticed, so enabling is asserted
        // first, with the object name in the message.
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        processEvents();
    }

    void expectSelected(int row)
    {
        // The list widget and the document position must agree on the same row.
        EXPECT_EQ(widget<QListWidget>("ListBox1")->currentRow(), row);
        EXPECT_EQ(form().document().position().CurrentGlowshow, row);
    }
};

// Four glowshows that differ in every part: kinds, counts, entries, steps, repeat settings.
std::vector<model::TGlowshow> abcd()
{
    // The first glowshow has two frames, and the second of them is empty.
    model::TGlowshow a = normalGlowshow(1, {frame(100, {entry(1, 1, 2, 3)}), frame(200, {})});
    model::TGlowshow b = normalGlowshow(2, {frame(300, {entry(2, 15, 0, 7), entry(5, 0, 9, 0)})});
    b.Repeating = 1;
    b.RepeatDuration = 2500;
    // The third glowshow is the only rhythm one: one channel with two steps.
    model::TGlowshow c = rhythmGlowshow(3, 2, {channel(4, 900, 100, {{1, 2, 3, 4}, {5, 6, 7, 8}})});
    model::TGlowshow d = normalGlowshow(4, {frame(1, {entry(6, 15, 15, 15)}), frame(2, {}), frame(3, {})});
    // Returned through documentOf, so the values have the same form as those in a document that
    // startWith receives from the same helper.
    return documentOf({a, b, c, d}).Glowshows;
}

TEST_F(GlowshowCommandsTest, MoveDownThenUpRestoresEveryFieldAndKeepsTheMovedSelected)
{
    // Built by a separate call, so no edit to the form's document can change this copy.
    const std::vector<model::TGlowshow> original = abcd();
    startWith(documentOf(abcd()));
    // Row 1 is the second glowshow. Button12 moves it down one place, swapping it with row 2, and
    // the selection follows it to row 2.
    clickLine(1);
    clickButton(widget<QPushButton>("Button12"));
    const std::vector<model::TGlowshow> &g = form().Document.Glowshows;
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0], original[0]);
    EXPECT_EQ(g[1], original[2]);
    EXPECT_EQ(g[2], original[1]);
    EXPECT_EQ(g[3], original[3]);
    expectSelected(2);
    // The moved glowshow's line is relabelled at its new row. "(02)" is its identifier 2.
    EXPECT_EQ(widget<QListWidget>("ListBox1")->item(2)->text(), "(02) New message");

    // Button11 moves it back up. This must restore the whole vector exactly, every field included,
    // with the selection back on row 1.
    clickButton(widget<QPushButton>("Button11"));
    EXPECT_EQ(form().Document.Glowshows, original);
    expectSelected(1);
}

TEST_F(GlowshowCommandsTest, RhythmMovedPastNormalTakesItsSuffixAndLeavesPreviewListInOrder)
{
    startWith(documentOf(abcd()));
    // Row 2 holds the rhythm glowshow. Moving it up puts it at row 1 and the second normal
    // glowshow at row 2, with that glowshow's frames intact.
    clickLine(2);
    clickButton(widget<QPushButton>("Button11"));
    EXPECT_EQ(form().Document.Glowshows[1].Kind, model::KindRhythm);
    EXPECT_EQ(form().Document.Glowshows[2].Kind, model::KindNormal);
    EXPECT_EQ(form().Document.Glowshows[2].Frames, abcd()[1].Frames);
    // The " [Clublight]" suffix belongs to the rhythm glowshow, so it moves with it and does not
    // stay on the row.
    EXPECT_TRUE(widget<QListWidget>("ListBox1")->item(1)->text().endsWith(" [Clublight]"));
    EXPECT_FALSE(widget<QListWidget>("ListBox1")->item(2)->text().endsWith(" [Clublight]"));
    // ListBox2 lists only the three normal glowshows. The glowshow now at row 2 of ListBox1 is
    // therefore at row 1 of ListBox2, with the same text.
    ASSERT_EQ(widget<QListWidget>("ListBox2")->count(), 3);
    EXPECT_EQ(widget<QListWidget>("ListBox2")->item(1)->text(), widget<QListWidget>("ListBox1")->item(2)->text());
    expectSelected(1);
}

TEST_F(GlowshowCommandsTest, MovesAreDisabledAtTheEndsOfTheList)
{
    startWith(documentOf(abcd()));
    clickLine(0);
    EXPECT_FALSE(widget<QPushButton>("Button11")->isEnabled());
    const auto before = form().Document.Glowshows;
    // Triggering the action directly must also leave the document unchanged, so the guard must
    // hold for the command itself and not only for the button.
    trigger(action("AGlowMoveUp"));
    EXPECT_EQ(form().Document.Glowshows, before);
    clickLine(3);
    EXPECT_FALSE(widget<QPushButton>("Button12")->isEnabled());
    // The same holds at the last row for moving down.
    trigger(action("AGlowMoveDown"));
    EXPECT_EQ(form().Document.Glowshows, before);
}

TEST_F(GlowshowCommandsTest, CopyAppendsAnIndependentDuplicateAndKeepsTheSourceSelected)
{
    model::TGlowshow five;
    {
        std::vector<model::TFrame> frames;
        // Five frames with durations 50 to 54, each with three entries, plus repeat settings, so
        // the copy has to duplicate large nested content.
        for (int i = 0; i < 5; ++i)
            frames.push_back(frame(std::uint16_t(50 + i), {entry(1, 1, 1, 1), entry(2, 2, 2, 2), entry(3, 3, 3, 3)}));
        five = normalGlowshow(10, frames);
        five.Repeating = 1;
        five.RepeatDuration = 700;
    }
    std::vector<model::TGlowshow> shows = abcd();
    // Inserted at index 1, so the list has five glowshows before the copy and six after it.
    shows.insert(shows.begin() + 1, five);
    startWith(documentOf(shows));
    clickLine(1);
    const model::TGlowshow source = form().Document.Glowshows[1];
    // Button10 appends a duplicate of the selected glowshow at the end and leaves the selection on
    // the source.
    clickButton(widget<QPushButton>("Button10"));

    ASSERT_EQ(form().Document.Glowshows.size(), 6u);
    // The file header's GlowshowCount must follow the vector size.
    EXPECT_EQ(form().Document.GlowFile.GlowshowCount, 6);
    EXPECT_EQ(form().Document.Glowshows[5], source);
    EXPECT_EQ(widget<QListWidget>("ListBox1")->count(), 6);
    EXPECT_EQ(widget<QListWidget>("ListBox1")->item(5)->text(), widget<QListWidget>("ListBox1")->item(1)->text());
    expectSelected(1);

    // Editing the duplicate inside the content behind the history must not reach the source, so
    // the copy must hold its own frames and entries.
    contentBehindHistory().Glowshows[5].Frames[2].Entries[1].Red = 9;
    contentBehindHistory().Glowshows[5].Frames[0].Duration = 1;
    EXPECT_EQ(form().Document.Glowshows[1], source);
}

TEST_F(GlowshowCommandsTest, CopyIsDisabledAtTheLargestGlowshowCount)
{
    // 254 equal glowshows. One copy reaches 255, the largest count, and copying must then turn
    // off.
    std::vector<model::TGlowshow> many(254, normalGlowshow(1, {frame(10, {entry(1, 1, 1, 1)})}));
    startWith(documentOf(many));
    clickButton(widget<QPushButton>("Button10"));
    ASSERT_EQ(form().Document.Glowshows.size(), 255u);
    EXPECT_FALSE(action("AGlowCopy")->isEnabled());
    EXPECT_FALSE(widget<QPushButton>("Button10")->isEnabled());
    // The disabled action, triggered directly, must neither append another glowshow nor raise the
    // count.
    trigger(action("AGlowCopy"));
    EXPECT_EQ(form().Document.Glowshows.size(), 255u);
    EXPECT_EQ(form().Document.GlowFile.GlowshowCount, 255);
    // Selecting another line must not offer the copy again.
    clickLine(3);
    EXPECT_FALSE(action("AGlowCopy")->isEnabled());
}

TEST_F(GlowshowCommandsTest, DeleteSelectsTheFollowingGlowshowOrTheNewLast)
{
    // Each case gives the row to delete, the indexes of abcd expected to remain in order, and the
    // row expected to be selected afterwards.
    struct Case {
        const char *name;
        int line;
        std::vector<int> remaining;
        int selected;
    };
    // Deleting the middle row selects its follower, which is now at the same index. Deleting the
    // last row selects the new last row, index 2. Deleting the first row selects index 0.
    const Case cases[] = {{"middle", 1, {0, 2, 3}, 1}, {"last", 3, {0, 1, 2}, 2}, {"first", 0, {1, 2, 3}, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<model::TGlowshow> original = abcd();
        // Each case starts again from four glowshows, so the cases do not affect one another.
        startWith(documentOf(original));
        clickLine(c.line);
        clickButton(widget<QPushButton>("Button8"));
        std::vector<model::TGlowshow> expected;
        for (int i : c.remaining)
            expected.push_back(original[std::size_t(i)]);
        EXPECT_EQ(form().Document.Glowshows, expected);
        EXPECT_EQ(form().Document.GlowFile.GlowshowCount, 3);
        // Deleting a glowshow must not leave the document unloaded.
        EXPECT_TRUE(form().document().isLoaded());
        EXPECT_EQ(widget<QListWidget>("ListBox1")->count(), 3);
        expectSelected(c.selected);
    }
}

TEST_F(GlowshowCommandsTest, DeletingDownToOneGlowshowDisablesDeletion)
{
    // Two glowshows. After one deletion a single glowshow remains, and both the button and the
    // ADelGlow action must then refuse to delete.
    startWith(documentOf({abcd()[0], abcd()[1]}));
    clickLine(0);
    clickButton(widget<QPushButton>("Button8"));
    ASSERT_EQ(form().Document.Glowshows.size(), 1u);
    EXPECT_FALSE(widget<QPushButton>("Button8")->isEnabled());
    trigger(action("ADelGlow"));
    EXPECT_EQ(form().Document.Glowshows.size(), 1u);
}

TEST_F(GlowshowCommandsTest, ReorderedDocumentIsSavedInTheNewOrder)
{
    startWith(documentOf(abcd()));
    clickLine(0);
    // Moves the first glowshow down, so the first two swap places.
    clickButton(widget<QPushButton>("Button12"));
    const QString out = path("moved.pat");
    saveAsThroughDialog(out);
    // The expected document is built directly in the swapped order, so the saved file must match
    // its encoding byte for byte.
    model::TDocument expected = documentOf({abcd()[1], abcd()[0], abcd()[2], abcd()[3]});
    const std::vector<std::uint8_t> bytes = model::EncodeGlowFile(expected);
    EXPECT_EQ(fileBytes(out), QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())));
}

} // namespace
} // namespace editor_test
