// What a screen reader hears: names of the controls and of the colour grid's cells, in both
// shipped languages, read through Qt's accessibility interfaces as the AT-SPI bridge reads them.
#include "EditorFixture.h"

#include "editor/window/CellDescription.h"
#include "settings/EditorTexts.h"
#include "settings/LanguageFile.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace editor_test {
namespace {

// Qt's table cells hand out new header cells that the caller owns (they are not in its cache);
// their destructor is Qt's own, reached through the cache.
struct HeaderCells {
    // Header interfaces returned by rowHeaderCells or columnHeaderCells; this holder owns them and
    // frees them when it goes out of scope.
    QList<QAccessibleInterface *> cells;
    ~HeaderCells()
    {
        // deleteAccessibleInterface takes a cache id, so each cell is first registered to get one
        // and then deleted through it.
        for (QAccessibleInterface *cell : cells)
            QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(cell));
    }
};


// Builds a text lookup for one language from the language file under GLOW_DATA_DIR; the shared_ptr
// is captured by the lambda, so the loaded texts live as long as the returned function and every
// call looks its key up through editorText.
editor::TextOf textsOf(const char *language)
{
    const auto texts =
        std::make_shared<settings::LanguageTexts>(settings::readLanguage(std::string(GLOW_DATA_DIR) + "/", language));
    return [texts](std::string_view key) { return editor::editorText(*texts, key); };
}

// Builds cell names from columnName, cellState and cellName alone, with no window open. Columns
// are 0-based and read as 1-based ("frame 1" for column 0), a rhythm glowshow's column 3 reads
// "step 4", and a column past the end reads as "no entry" rather than failing.
TEST(CellNameTest, SaysElementColumnAndStateInBothLanguages)
{
    const model::TGlowshow normal =
        normalGlowshow(1, {frame(100, {entry(1, 15, 0, 0), entry(5, 0, 0, 15), entry(6, 15, 15, 14)})});
    // One channel for element 2 with four steps, only the last one set; column 3 reads its first
    // three values as red 3, green 4, blue 5, and the fourth value is not spoken.
    const model::TGlowshow rhythm = rhythmGlowshow(2, 4, {channel(2, 0, 0, {{}, {}, {}, {3, 4, 5, 9}})});
    const struct {
        const char *language;
        // Held by reference to the two local glowshows above, which outlive the array.
        const model::TGlowshow &glowshow;
        int element, column;
        // Full-colour cases pass -1; the "on" and "off" readings come only with the on/off
        // behaviours 0xFFFFFF and 0xFF0000, and a hidden element reads "hidden" even where it has
        // an entry (element 1).
        std::int32_t behaviour;
        bool hidden;
        const char *expected;
    } cases[] = {
        {"English", normal, 1, 0, -1, false, "Keypad, frame 1: red 15, green 0, blue 0"},
        {"English", normal, 2, 0, -1, false, "Keypad, frame 1: no entry"},
        {"English", normal, 5, 0, 0xFFFFFF, false, "Keypad, frame 1: on"},
        {"English", normal, 6, 0, 0xFF0000, false, "Keypad, frame 1: off"},
        {"English", normal, 1, 0, -2, true, "Keypad, frame 1: hidden"},
        {"English", normal, 1, 1, -1, false, "Keypad, frame 2: no entry"}, // past the last frame
        {"English", rhythm, 2, 3, -1, false, "Keypad, step 4: red 3, green 4, blue 5"},
        {"English", rhythm, 2, 9, -1, false, "Keypad, step 10: no entry"}, // past the last step
        {"Russian", normal, 1, 0, -1, false, "Keypad, кадр 1: красный 15, зелёный 0, синий 0"},
        {"Russian", normal, 5, 0, 0xFFFFFF, false, "Keypad, кадр 1: включён"},
        {"Russian", normal, 6, 0, 0xFF0000, false, "Keypad, кадр 1: выключен"},
        {"Russian", normal, 3, 0, -1, false, "Keypad, кадр 1: нет записи"},
        {"Russian", normal, 3, 0, -2, true, "Keypad, кадр 1: скрыт"},
        {"Russian", rhythm, 2, 0, -1, false, "Keypad, шаг 1: красный 0, зелёный 0, синий 0"},
    };
    for (const auto &c : cases) {
        const editor::TextOf text = textsOf(c.language);
        // The glowshow's kind picks the column word, "step" for rhythm glowshows and "frame"
        // otherwise.
        const QString column = editor::columnName(text, c.glowshow.Kind == model::KindRhythm, c.column);
        const editor::CellState state = editor::cellState(c.glowshow, c.element, c.column, c.behaviour, c.hidden);
        // The element name is passed in as "Keypad" in every case, so only the column and state
        // parts vary, and the Russian cases still start with "Keypad".
        EXPECT_EQ(editor::cellName(text, QStringLiteral("Keypad"), column, state).toStdString(), c.expected)
            << c.language << " element " << c.element << " column " << c.column;
    }
}

class AccessibilityTest : public EditorFixture {
protected:
    // Writes the language and profile into the fixture's settings file before the window starts,
    // so the window reads them at startup; the profile supplies the element names and on/off
    // colours the later tests expect.
    editor::TMForm &startIn(const QString &language, const model::TDocument &doc)
    {
        QSettings s(settingsFile, QSettings::IniFormat);
        s.setValue(QStringLiteral("Profile settings/Language"), language);
        s.setValue(QStringLiteral("Profile settings/Profile"), QStringLiteral("Motorola Lumen X1"));
        // Flushes both values to the file before startWith opens the window, which reads the file
        // rather than this QSettings object.
        s.sync();
        return startWith(doc);
    }
    // Finds a form child by object name; it returns null when no child has that name.
    QWidget *widget(const char *name) const { return form().findChild<QWidget *>(QLatin1String(name)); }
    static QString nameOf(QObject *object)
    {
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(object);
        // A missing interface gives a placeholder text, so the expectation fails with a readable
        // value instead of crashing; an empty name is passed through so
        // NoControlOnAnyPageIsNameless can catch it.
        return i ? i->text(QAccessible::Name) : QStringLiteral("<no interface>");
    }
    QAccessibleTableInterface *grid() const
    {
        // Dereferences the interface without a check, so EditGrid must exist and be accessible.
        return QAccessible::queryAccessibleInterface(widget("EditGrid"))->tableInterface();
    }
    void chooseLanguage(const QString &language)
    {
        auto *box = static_cast<QComboBox *>(widget("ComboBox1"));
        box->setCurrentIndex(box->findText(language));
        // QComboBox emits activated only for user choices, not for setCurrentIndex, so it is
        // emitted here to run the same path as a user picking the language; processEvents then
        // lets the retranslation land.
        emit box->activated(box->currentIndex());
        processEvents();
    }

    // Three frames: element 1 in the first two (15,0,0 and then 0,8,0), element 5 only in the
    // first, and the third frame empty, so the grid has 3 columns and cell (0,1) reads "red 0,
    // green 8, blue 0".
    const model::TDocument doc = documentOf({normalGlowshow(
        1, {frame(100, {entry(1, 15, 0, 0), entry(5, 15, 15, 15)}), frame(200, {entry(1, 0, 8, 0)}), frame(50, {})})});
};

TEST_F(AccessibilityTest, ControlsAreNamedByTheirLabelsAndFollowTheLanguage)
{
    const struct {
        const char *control;
        const char *english;
        const char *russian;
    } cases[] = {
        {"ComboBox1", "Select your language", "Выберите язык"},
        {"ComboBox4", "Name", "Название"},
        {"SpinEdit1", "Duration", "Длительность"},
        {"ListBox1", "Glowshows", "Подсветки"},
        {"Button11", "Move glowshow up", "Переместить подсветку вверх"},
        {"EditGrid", "Colours", "Цвета"},
        {"PageControl1", "Pages", "Страницы"},
        {"ColourText", "Colour (#RGB)", "Цвет (#RGB)"},
    };
    // The accessible description is checked only in English; the loop after the switch checks
    // names alone.
    startIn(QStringLiteral("English"), doc);
    for (const auto &c : cases)
        EXPECT_EQ(nameOf(widget(c.control)).toStdString(), c.english) << c.control;
    EXPECT_EQ(widget("SpinEdit1")->accessibleDescription(),
              QStringLiteral("How long the glowshow repeats, in milliseconds"));
    chooseLanguage(QStringLiteral("Russian"));
    for (const auto &c : cases)
        EXPECT_EQ(nameOf(widget(c.control)).toStdString(), c.russian) << c.control;
}

TEST_F(AccessibilityTest, NoControlOnAnyPageIsNameless)
{
    for (const QString &language : {QStringLiteral("English"), QStringLiteral("Russian")}) {
        SCOPED_TRACE(language.toStdString());
        // The window is started again for each language, so the second pass does not depend on the
        // first.
        editor::TMForm &f = startIn(language, doc);
        auto *pages = static_cast<QTabWidget *>(widget("PageControl1"));
        auto *options = static_cast<QTabWidget *>(widget("PageControl2"));
        auto *grid = static_cast<QAbstractItemView *>(widget("EditGrid"));
        // The steps run in order and are never undone, so each one sees the pages and selection
        // left by the steps before it.
        const std::function<void()> shows[] = {
            [&] { pages->setCurrentIndex(0); },
            [&] { pages->setCurrentIndex(1); },
            [&] { grid->setCurrentIndex(grid->model()->index(0, 0)); }, // full-colour element
            [&] { grid->setCurrentIndex(grid->model()->index(4, 0)); }, // on/off element
            [&] { options->setCurrentIndex(1); },
            [&] { pages->setCurrentIndex(2); },
        };
        for (const auto &show : shows) {
            show();
            processEvents();
            // A widget that hands its focus on (a spin box's edit) is read as the one it hands it to.
            for (QWidget *w : f.findChildren<QWidget *>())
                if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
                    // Any visible widget reachable by Tab that has no focus proxy must report a
                    // non-empty name; the current page index is printed to locate a failure.
                    EXPECT_FALSE(nameOf(w).isEmpty())
                        << w->objectName().toStdString() << " on page " << pages->currentIndex();
                }
        }
    }
}

TEST_F(AccessibilityTest, GridIsATableOfNamedCellsWithHeaders)
{
    startIn(QStringLiteral("English"), doc);
    QAccessibleTableInterface *table = grid();
    ASSERT_NE(table, nullptr);
    // One column per frame of the document's three frames.
    EXPECT_EQ(table->columnCount(), 3);
    // Element names come from the profile, on/off elements from its colours.
    EXPECT_EQ(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("Keypad, frame 2: red 0, green 8, blue 0"));
    EXPECT_EQ(table->cellAt(4, 0)->text(QAccessible::Name), QStringLiteral("Logo, frame 1: on"));
    // Cell (1,2) is element 2 in frame 3; its row header carries the profile's element name and
    // its column header the 1-based frame word.
    QAccessibleTableCellInterface *cell = table->cellAt(1, 2)->tableCellInterface();
    // The holders take ownership of the header cells so they are freed when the test ends, even
    // after a failed ASSERT.
    const HeaderCells rowHeaders{cell->rowHeaderCells()};
    const HeaderCells columnHeaders{cell->columnHeaderCells()};
    ASSERT_EQ(rowHeaders.cells.size(), 1);
    EXPECT_EQ(rowHeaders.cells[0]->text(QAccessible::Name), QStringLiteral("Display backlight"));
    ASSERT_EQ(columnHeaders.cells.size(), 1);
    EXPECT_EQ(columnHeaders.cells[0]->text(QAccessible::Name), QStringLiteral("frame 3"));

    // A cell asked for after the glowshow lost its columns names nothing and reads nothing.
    QAccessibleInterface *stale = table->cellAt(0, 2);
    static_cast<QSpinBox *>(widget("SpinEdit5"))->setValue(1);
    processEvents();
    EXPECT_EQ(table->columnCount(), 1);
    EXPECT_TRUE(stale->text(QAccessible::Name).isEmpty());
    // After the shrink the table hands out no interface for column 2 at all.
    EXPECT_EQ(table->cellAt(0, 2), nullptr);
}

// Both element grids head their rows with the element names, where Qt would say "1" to "6".
TEST_F(AccessibilityTest, RowsOfTheElementGridsAreHeadedByTheirElementsInTheCurrentLanguage)
{
    // Cases are grouped by language, so the window switches language at most once, between the
    // English and the Russian rows.
    const struct {
        const char *language, *grid;
        int row;
        const char *header;
    } cases[] = {
        {"English", "SlotGrid", 0, "Keypad"},
        {"English", "SlotGrid", 3, "Right side light"},
        {"Russian", "SlotGrid", 3, "Правая боковая подсветка"},
        {"Russian", "EditGrid", 1, "Подсветка дисплея"},
    };
    startIn(QStringLiteral("English"), doc);
    for (const auto &c : cases) {
        // Switches only when the profile's language differs from the case's, so no switch is made
        // for rows in the current language.
        if (form().CurrentProfile.Language != c.language)
            chooseLanguage(QString::fromLatin1(c.language));
        QAccessibleInterface *cell =
            QAccessible::queryAccessibleInterface(widget(c.grid))->tableInterface()->cellAt(c.row, 0);
        const HeaderCells headers{cell->tableCellInterface()->rowHeaderCells()};
        ASSERT_EQ(headers.cells.size(), 1) << c.grid;
        EXPECT_EQ(headers.cells[0]->text(QAccessible::Name).toStdString(), c.header) << c.language << " " << c.grid;
    }
}

// Qt's table view sends the focus event for the grid; a screen reader then reads the table's
// focused child.
TEST_F(AccessibilityTest, TheCurrentCellIsTheFocusedOneAndARangeIsTheSelection)
{
    // Starts in Russian so the element names come from the profile's Russian texts ("Клавиатура"
    // for element 1).
    startIn(QStringLiteral("Russian"), doc);
    auto *view = static_cast<QAbstractItemView *>(widget("EditGrid"));
    view->setCurrentIndex(view->model()->index(0, 0));
    view->setFocus();
    // From cell (0,0), Right makes (0,1) current and Shift+Down extends the selection to (1,1),
    // leaving frame 2 of elements 1 and 2 selected with element 1's cell focused.
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);

    // The screen reader's view of focus: the table's focus child must be the current cell and must
    // report the focused state.
    QAccessibleInterface *focused = QAccessible::queryAccessibleInterface(view)->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->state().focused);
    EXPECT_EQ(focused->text(QAccessible::Name).toStdString(), "Клавиатура, кадр 2: красный 0, зелёный 8, синий 0");
    std::vector<std::string> selected;
    // Selected cells come back row by row; element 2 has no entry in frame 2, so the second cell
    // reads "нет записи".
    for (QAccessibleInterface *cell : grid()->selectedCells())
        selected.push_back(cell->text(QAccessible::Name).toStdString());
    EXPECT_EQ(selected, (std::vector<std::string>{"Клавиатура, кадр 2: красный 0, зелёный 8, синий 0",
                                                  "Подсветка дисплея, кадр 2: нет записи"}));
}

} // namespace
} // namespace editor_test
