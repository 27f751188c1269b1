// The colour editor that the effects dialog's colour buttons and Edit > Fill range open.
#include "GridFixture.h"

#include "editor/widgets/ColourButton.h"
#include "editor/widgets/ColourEditor.h"
#include "model/Clip.h"
#include "settings/EditorTexts.h"
#include "settings/LanguageFile.h"

#include <QDialog>
#include <QToolButton>

namespace editor_test {
namespace {

// Text lookup handed to the editor widgets; it resolves each key against a default-constructed
// LanguageTexts.
QString english(std::string_view key)
{
    return editor::editorText(settings::LanguageTexts{}, key);
}

// Flattens a colour to its three levels so EXPECT_EQ can compare them with plain arrays and print
// them on failure.
std::array<int, 3> channels(const model::Colour &c)
{
    return {c.Red, c.Green, c.Blue};
}

// Three-digit text gives each digit as a level directly. Six-digit text is rounded, and the cases
// fit the nearest multiple of 17: 0x80 = 128 is 7.53 steps and gives 8, 0x7F = 127 is 7.47 and
// gives 7, 0x08 gives 0 and 0x09 gives 1. Surrounding spaces, a missing '#' and lower case are
// accepted; two, four or non-hex digits give no colour.
TEST(ColourEditorTest, TypedColoursAreReadAsRgbOrWebColoursRoundedToSixteenLevels)
{
    const struct {
        const char *typed;
        std::optional<std::array<int, 3>> colour;
    } cases[] = {
        {"#F80", std::array{15, 8, 0}},
        {"f80", std::array{15, 8, 0}},
        {" #0a0 ", std::array{0, 10, 0}},
        {"#FF8000", std::array{15, 8, 0}},
        {"#ff7f00", std::array{15, 7, 0}},
        {"#080808", std::array{0, 0, 0}},
        {"#090909", std::array{1, 1, 1}},
        {"FFFFFF", std::array{15, 15, 15}},
        {"#12", std::nullopt},
        {"#GGG", std::nullopt},
        {"", std::nullopt},
        {"#F800", std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<model::Colour> read = editor::typedColour(QString::fromLatin1(c.typed));
        // A difference in presence stops the whole test, so the expected colour below is only
        // dereferenced when both sides hold one.
        ASSERT_EQ(read.has_value(), c.colour.has_value()) << c.typed;
        if (read) {
            EXPECT_EQ(channels(*read), *c.colour) << c.typed;
        }
    }

    // A number, a slider or a typed colour shows in the others at once.
    editor::ColourEditor editor(english);
    std::vector<model::Colour> reported;
    QObject::connect(&editor, &editor::ColourEditor::colourChanged,
                     [&reported](const model::Colour &c) { reported.push_back(c); });
    auto *hex = editor.findChild<QLineEdit *>(QStringLiteral("ColourHex"));
    // Selecting first makes the typed text replace the current text instead of adding to it.
    hex->selectAll();
    QTest::keyClicks(hex, QStringLiteral("#ff7f00"));
    EXPECT_EQ(editor.findChild<QSlider *>(QStringLiteral("ColourGreen"))->value(), 7);
    // A spin box change moves the matching slider and rewrites the hex text as three upper-case
    // digits, one level per channel: 15, 7, 9 gives #F79.
    editor.findChild<QSpinBox *>(QStringLiteral("ColourBlueValue"))->setValue(9);
    EXPECT_EQ(editor.findChild<QSlider *>(QStringLiteral("ColourBlue"))->value(), 9);
    EXPECT_EQ(hex->text(), QStringLiteral("#F79"));
    // A slider change reaches the hex text the same way: red 2 turns #F79 into #279.
    editor.findChild<QSlider *>(QStringLiteral("ColourRed"))->setValue(2);
    EXPECT_EQ(hex->text(), QStringLiteral("#279"));
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(channels(reported.back()), (std::array{2, 7, 9}));
}

// Order is by column, then by element within a frame, not by the order of a frame's entries. Frame
// 0 lists element 2 (green) before element 1 (red), yet red comes first; frame 1's green repeats
// and is skipped before blue. Rhythm glowshows give the first three values of each step.
TEST(ColourEditorTest, SwatchesAreTheGlowshowsDistinctColoursInTheGridsOrder)
{
    const struct {
        const char *what;
        model::TGlowshow glowshow;
        std::size_t limit;
        std::vector<std::array<int, 3>> colours;
    } cases[] = {
        {"frame by frame, element by element, each once",
         normalGlowshow(1, {frame(10, {entry(2, 0, 15, 0), entry(1, 15, 0, 0)}),
                            frame(10, {entry(1, 0, 15, 0), entry(3, 0, 0, 15)})}),
         24,
         {{15, 0, 0}, {0, 15, 0}, {0, 0, 15}}},
        {"at most the limit",
         normalGlowshow(1, {frame(10, {entry(1, 1, 1, 1), entry(2, 2, 2, 2), entry(3, 3, 3, 3)})}),
         2,
         {{1, 1, 1}, {2, 2, 2}}},
        {"a Clublight glowshow's steps",
         rhythmGlowshow(1, 2, {channel(4, 0, 0, {{5, 5, 5, 0}, {6, 6, 6, 0}})}),
         24,
         {{5, 5, 5}, {6, 6, 6}}},
        {"no cells", normalGlowshow(1, {}), 24, {}},
    };
    for (const auto &c : cases) {
        std::vector<std::array<int, 3>> colours;
        for (const model::Colour &colour : editor::glowshowColours(c.glowshow, c.limit))
            colours.push_back(channels(colour));
        EXPECT_EQ(colours, c.colours) << c.what;
    }
}

// The key helper lets posted events run after each key, so the grid's selection has moved before
// the next step.
class ColourDialogTest : public GridFixtureBase {
protected:
    void keys(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(editGrid(), key, modifiers);
        processEvents();
    }
};

// A colour button shows each change of its editor at once; Cancel brings its colour back.
TEST_F(ColourDialogTest, AColourButtonShowsEveryChangeAndCancelTakesItBack)
{
    // The green slider always moves to 15: OK keeps yellow, while Cancel must bring back the
    // starting red.
    const struct {
        bool ok;
        std::array<int, 3> after;
    } cases[] = {{true, {15, 15, 0}}, {false, {15, 0, 0}}};
    for (const auto &c : cases) {
        editor::ColourButton button(english);
        button.setColour({15, 0, 0});
        button.show();
        std::vector<std::array<int, 3>> reported;
        // Because the last report must equal the final colour, Cancel has to send the restored red
        // as well.
        QObject::connect(&button, &editor::ColourButton::colourChanged,
                         [&reported](const model::Colour &colour) { reported.push_back(channels(colour)); });
        // Queued before the click, which only returns once the dialog is closed; the answer runs
        // while the dialog is open.
        answerNextModal([&](QWidget *w) {
            EXPECT_EQ(w->objectName(), QStringLiteral("ColourDialog"));
            w->findChild<QSlider *>(QStringLiteral("ColourGreen"))->setValue(15);
            EXPECT_EQ(channels(button.colour()), (std::array{15, 15, 0})) << "shown at once";
            c.ok ? static_cast<QDialog *>(w)->accept() : static_cast<QDialog *>(w)->reject();
        });
        button.click();
        EXPECT_EQ(channels(button.colour()), c.after) << c.ok;
        ASSERT_FALSE(reported.empty());
        EXPECT_EQ(reported.back(), c.after) << c.ok;
        // The caption is the model's text for the colour, whichever way the dialog closed.
        EXPECT_EQ(button.text(), QString::fromStdString(model::colourText(button.colour())));
    }
    EXPECT_TRUE(unexpectedModals.empty());
}

// Edit > Fill range asks for the colour, starting from the current cell's stored colour (an
// on/off element that shows "off" may hold red), and offers the glowshow's own colours.
TEST_F(ColourDialogTest, FillRangeAsksForItsColourStartingFromTheCurrentCell)
{
    // Columns are frames and rows are elements from 1: cell (0,0) is red, (0,1) blue and (1,0)
    // green, and frame 2 has no entries.
    openHere(documentOf({normalGlowshow(
        1, {frame(10, {entry(1, 15, 0, 0), entry(2, 0, 0, 15)}), frame(10, {entry(1, 0, 15, 0)}), frame(10, {})})}));
    // Put back before each case, and compared against in the cancelled case.
    const model::TGlowshow opened = shown();
    const struct {
        const char *what;
        QPoint current;
        const char *start;
        std::function<void(QWidget *)> choose;
        bool ok;
        std::optional<std::array<int, 3>> filled;
    } cases[] = {
        {"OK as it starts", {0, 0}, "#F00", [](QWidget *) {}, true, std::array{15, 0, 0}},
        {"typed",
         {0, 1},
         "#00F",
         [](QWidget *w) {
             auto *hex = w->findChild<QLineEdit *>(QStringLiteral("ColourHex"));
             hex->selectAll();
             QTest::keyClicks(hex, QStringLiteral("#0a8"));
         },
         true,
         std::array{0, 10, 8}},
        {"a swatch",
         {1, 0},
         "#0F0",
         [](QWidget *w) { w->findChild<QToolButton *>(QStringLiteral("ColourSwatch2"))->click(); },
         true,
         std::array{0, 0, 15}}, // red, blue, then green in the grid's order
        {"cancelled",
         {0, 0},
         "#F00",
         [](QWidget *w) { w->findChild<QSlider *>(QStringLiteral("ColourBlue"))->setValue(15); },
         false,
         std::nullopt},
        {"a cell without an entry starts black", {2, 0}, "#000", [](QWidget *) {}, true, std::array{0, 0, 0}},
    };
    for (const auto &c : cases) {
        shown() = opened;
        clickCell(c.current.x(), c.current.y());
        // Column 2 is the last, so its range grows leftwards; every range ends up two columns by
        // two rows.
        keys(c.current.x() == 2 ? Qt::Key_Left : Qt::Key_Right, Qt::ShiftModifier);
        keys(Qt::Key_Down, Qt::ShiftModifier);
        const QRect range = editGrid()->range();
        ASSERT_EQ(range.width() * range.height(), 4) << c.what;
        ASSERT_TRUE(action("AFillRange")->isEnabled()) << c.what;
        answerNextModal([&c](QWidget *w) {
            EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("ColourHex"))->text(), QString::fromLatin1(c.start))
                << c.what;
            c.choose(w);
            c.ok ? static_cast<QDialog *>(w)->accept() : static_cast<QDialog *>(w)->reject();
        });
        trigger(action("AFillRange"));
        for (int column = range.left(); column <= range.right(); ++column)
            for (int row = range.top(); row <= range.bottom(); ++row) {
                model::Colour colour;
                // Grid rows count from 0 and element numbers from 1, hence row + 1. The call
                // reports whether the cell has an entry and fills the colour when it has one.
                const bool entry = model::cellColour(shown(), column, std::uint8_t(row + 1), colour);
                model::Colour before;
                const bool had = model::cellColour(opened, column, std::uint8_t(row + 1), before);
                if (c.filled) {
                    // After OK every cell in the range has an entry, including cells that had
                    // none, such as frame 1's element 2 and frame 2's cells.
                    ASSERT_TRUE(entry) << c.what;
                    EXPECT_EQ(channels(colour), *c.filled) << c.what << " " << column << "," << row;
                } else {
                    // After Cancel nothing changed, even though the blue slider moved: each cell
                    // keeps its entry or lack of one, and its colour.
                    EXPECT_EQ(entry, had) << c.what;
                    if (had) {
                        EXPECT_EQ(colour, before) << c.what;
                    }
                }
            }
    }
    EXPECT_TRUE(unexpectedModals.empty());
}

} // namespace
} // namespace editor_test
