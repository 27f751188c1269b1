// Every caption of the three windows fits its widget, in every shipped language (Russian has the
// longest texts), at the scale the test runs with: CTest runs the *Layout* tests again at
// QT_SCALE_FACTOR=2.
#include "EditorFixture.h"
#include "editor/dialogs/Unit2.h"

#include "editor/grids/GridWidgets.h"
#include "editor/widgets/DXDraw.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>
#include <optional>

namespace editor_test {
namespace {

// Formats a report entry such as: Button1 (QPushButton) "text".
QString describe(const QWidget *w, const QString &text)
{
    return QStringLiteral("%1 (%2) \"%3\"")
        .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()), text);
}

QString sizeText(QSize s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// The space a caption's text takes, '&' shortcut marks not counted.
QSize textSize(const QWidget *w, const QString &text)
{
    // Uses the widget's own font, so a bold or scaled font is measured as it is drawn.
    return w->fontMetrics().size(Qt::TextShowMnemonic, text);
}

// Fills the style option the way the button's own painting would, so subElementRect returns the
// same contents rectangle. The default, auto-default and flat features are included because a
// style may reserve room for them.
QStyleOptionButton buttonOption(const QAbstractButton *b)
{
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    option.icon = b->icon();
    option.iconSize = b->iconSize();
    if (const auto *push = qobject_cast<const QPushButton *>(b)) {
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
    }
    return option;
}

// Where the style draws a button's text: it must hold the whole text.
std::optional<QString> buttonClipped(const QAbstractButton *b)
{
    // An empty caption cannot be cut.
    if (b->text().isEmpty())
        return std::nullopt;
    const QStyleOptionButton option = buttonOption(b);
    // Check boxes and radio buttons have their own contents areas beside the indicator. Every
    // other button is measured as a push button.
    const QStyle::SubElement element = qobject_cast<const QCheckBox *>(b)      ? QStyle::SE_CheckBoxContents
                                       : qobject_cast<const QRadioButton *>(b) ? QStyle::SE_RadioButtonContents
                                                                               : QStyle::SE_PushButtonContents;
    const QRect contents = b->style()->subElementRect(element, &option, b);
    const QSize need = textSize(b, b->text());
    if (need.width() <= contents.width() && need.height() <= contents.height())
        return std::nullopt;
    return describe(b, b->text()) + QStringLiteral(": text %1 in %2").arg(sizeText(need), sizeText(contents.size()));
}

std::optional<QString> labelClipped(const QLabel *l)
{
    if (l->text().isEmpty())
        return std::nullopt;
    // A label's size hint is exactly its text with margins, indent and frame.
    const QSize need = l->wordWrap() ? QSize(0, l->heightForWidth(l->width())) : l->sizeHint();
    if (need.width() <= l->width() && need.height() <= l->height())
        return std::nullopt;
    return describe(l, l->text()) + QStringLiteral(": needs %1, has %2").arg(sizeText(need), sizeText(l->size()));
}

std::optional<QString> groupTitleClipped(const QGroupBox *g)
{
    if (g->title().isEmpty())
        return std::nullopt;
    // Computes where the style puts the title of a group box built like this one, and reports the
    // title only if it sticks out of the box.
    QStyleOptionGroupBox option;
    option.initFrom(g);
    option.text = g->title();
    option.textAlignment = g->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (g->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    // The frame line width is set explicitly because the subControlRect call uses it.
    option.lineWidth = 1;
    const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
    if (g->rect().contains(label))
        return std::nullopt;
    return describe(g, g->title()) + QStringLiteral(": title at %1,%2 %3 in %4")
                                         .arg(label.x())
                                         .arg(label.y())
                                         .arg(sizeText(label.size()), sizeText(g->size()));
}

std::optional<QString> tabsClipped(const QTabBar *bar)
{
    // Visible scroll buttons mean the bar could not fit all its tabs, which is reported before any
    // single tab is checked.
    for (const QToolButton *scroll : bar->findChildren<QToolButton *>())
        if (scroll->isVisible())
            return describe(bar, QString()) + QStringLiteral(": tabs do not fit, scroll buttons shown");
    // The style's horizontal padding inside a tab is added to the text width. For example, an 80
    // px text with 24 px of padding needs 104 px, so a 100 px tab is reported.
    const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QRect tab = bar->tabRect(i);
        const QSize need = textSize(bar, bar->tabText(i)) + QSize(space, 0);
        if (!bar->rect().contains(tab) || tab.width() < need.width())
            return describe(bar, bar->tabText(i)) +
                   QStringLiteral(": tab %1 for text %2 in bar %3")
                       .arg(sizeText(tab.size()), sizeText(need), sizeText(bar->size()));
    }
    return std::nullopt;
}

std::optional<QString> menuTitlesClipped(const QMenuBar *bar)
{
    // Hidden actions are skipped. A visible title must lie wholly inside the bar.
    for (QAction *a : bar->actions())
        if (a->isVisible() && !bar->rect().contains(bar->actionGeometry(a)))
            return describe(bar, a->text()) + QStringLiteral(": menu title outside the bar");
    return std::nullopt;
}

// Every visible caption in `window` that its widget cuts off.
QStringList clippedCaptions(QWidget *window)
{
    QStringList found;
    auto note = [&found](const std::optional<QString> &problem) {
        if (problem)
            found << *problem;
    };
    // findChildren returns all descendants. isVisible is false under a hidden ancestor, so only
    // the current page of each tab widget is checked. Tool buttons are left out, which covers the
    // tab bars' scroll buttons that tabsClipped checks separately.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && !qobject_cast<QToolButton *>(w))
            note(buttonClipped(b));
        else if (auto *l = qobject_cast<QLabel *>(w))
            note(labelClipped(l));
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            note(groupTitleClipped(g));
        else if (auto *t = qobject_cast<QTabBar *>(w))
            note(tabsClipped(t));
        else if (auto *m = qobject_cast<QMenuBar *>(w))
            note(menuTitlesClipped(m));
    }
    return found;
}

class LayoutTest : public EditorFixture {
protected:
    void expectNothingClipped(QWidget *window, const char *where)
    {
        // Pending layout and resize events are handled first, so the geometry being checked is the
        // final one.
        processEvents();
        const QStringList clipped = clippedCaptions(window);
        EXPECT_TRUE(clipped.isEmpty()) << where << ":\n  " << clipped.join(QStringLiteral("\n  ")).toStdString();
    }

    // Takes the column first, while the model index takes the row first.
    void clickCell(int column, int row)
    {
        editor::EditGridView *grid = editGrid();
        const QModelIndex index = grid->model()->index(row, column);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
        processEvents();
    }

    // Shows every page of the main window in each state that shows other captions, and both
    // dialogs, and checks each.
    // `window`: the size the main window is given after the start, as when maximised.
    void expectEveryCaptionFits(const QString &language, QSize window = {})
    {
        // Ensures the run really is at the scale the test expects: QT_SCALE_FACTOR's value, or 1.0
        // when it is unset.
        const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
        ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), scale.isEmpty() ? 1.0 : scale.toDouble());
        {
            // The braces destroy the QSettings object, which writes both keys before startWith
            // reads them.
            QSettings s(settingsFile, QSettings::IniFormat);
            s.setValue(QStringLiteral("Profile settings/Language"), language);
            // Lumen X1 has on/off elements, so the on/off box of the selected frame shows too.
            s.setValue(QStringLiteral("Profile settings/Profile"), QStringLiteral("Motorola Lumen X1"));
        }
        editor::TMForm &f =
            startWith(documentOf({normalGlowshow(1, {frame(100, {entry(1, 15, 0, 0), entry(5, 15, 15, 15)})})}));
        // The message is built only when the assertion fails, that is, when the list is not empty,
        // so front() is valid there.
        ASSERT_TRUE(unexpectedModals.empty()) << unexpectedModals.front().text.toStdString();
        ASSERT_EQ(widget<QComboBox>("ComboBox1")->currentText(), language);
        // The default QSize() is invalid, which keeps the window at its start size.
        if (window.isValid()) {
            f.resize(window);
            processEvents();
            // Makes sure the resize took effect before anything is measured at that size.
            ASSERT_EQ(f.size(), window);
        }

        widget<QTabWidget>("PageControl1")->setCurrentWidget(widget<QWidget>("Tab1"));
        expectNothingClipped(&f, "setup page");

        widget<QTabWidget>("PageControl1")->setCurrentWidget(widget<QWidget>("Tab2"));
        expectNothingClipped(&f, "glowshow options");
        // Row 0 is element 1, a full-colour element. Row 4 is element 5, which the profile set
        // above makes an on/off element, so each click shows a different group box.
        clickCell(0, 0);
        ASSERT_TRUE(widget<QGroupBox>("GroupBox6")->isVisible());
        expectNothingClipped(&f, "selected frame, full-colour element");
        clickCell(0, 4);
        ASSERT_TRUE(widget<QGroupBox>("GroupBox9")->isVisible());
        expectNothingClipped(&f, "selected frame, on/off element");
        widget<QTabWidget>("PageControl2")->setCurrentWidget(widget<QWidget>("TabSheet1"));
        expectNothingClipped(&f, "element operations");

        widget<QTabWidget>("PageControl1")->setCurrentWidget(widget<QWidget>("Tab3"));
        expectNothingClipped(&f, "preview page");
        widget<QListWidget>("ListBox2")->setCurrentRow(0);
        // The first click starts playback so the playing state's captions are checked. The second
        // click stops it again before the dialogs are checked.
        QTest::mouseClick(widget<QPushButton>("Button15"), Qt::LeftButton);
        ASSERT_TRUE(widget<editor::DXDraw>("DXDraw")->isVisible());
        expectNothingClipped(&f, "preview page, playing");
        QTest::mouseClick(widget<QPushButton>("Button15"), Qt::LeftButton);

        // Each dialog is shown on its own, checked, then hidden again, so neither one covers the
        // other.
        for (QWidget *dialog : {static_cast<QWidget *>(forms.SForm.get()), static_cast<QWidget *>(forms.AForm.get())}) {
            dialog->show();
            expectNothingClipped(dialog, qPrintable(dialog->objectName()));
            dialog->hide();
        }
    }
};

TEST_F(LayoutTest, RussianCaptionsFitOnEveryPageAndDialog)
{
    expectEveryCaptionFits(QStringLiteral("Russian"));
}

TEST_F(LayoutTest, EnglishCaptionsFitOnEveryPageAndDialog)
{
    expectEveryCaptionFits(QStringLiteral("English"));
}

TEST_F(LayoutTest, CaptionsFitInAMaximisedWindowInBothLanguages)
{
    for (const QString &language : {QStringLiteral("Russian"), QStringLiteral("English")}) {
        SCOPED_TRACE(language.toStdString());
        expectEveryCaptionFits(language, QSize(1920, 1080));
    }
}

using LayoutSizeTest = EditorFixture;

TEST_F(LayoutSizeTest, EnglishKeepsTheDesignedWindowSizes)
{
    editor::TMForm &f = start();
    ASSERT_EQ(widget<QComboBox>("ComboBox1")->currentText(), QStringLiteral("English"));
    EXPECT_EQ(f.centralWidget()->size(), QSize(669, 485));
    // SForm's size is checked after it is shown, because it is measured only when first shown.
    forms.SForm->show(); // it is measured when first shown
    EXPECT_EQ(forms.SForm->size(), QSize(editor::TSForm::DesignedWidth, editor::TSForm::DesignedHeight))
        << "with a line beside each kind's button";
    forms.SForm->hide();
    // AForm is never shown here, so its size is the one it was built with.
    EXPECT_EQ(forms.AForm->size(), QSize(313, 298));
}

using LayoutRoomTest = EditorFixture;

// At 1x and 2x (CTest runs the *Layout* tests again at twice the scale), designed and maximised.
TEST_F(LayoutRoomTest, HeightToSpareGoesToTheGridAndElementNamesAreWholeWhereThereIsRoom)
{
    const model::TDocument doc = documentOf({normalGlowshow(1, {frame(100, {entry(1, 15, 0, 0)})})});
    // The first case keeps the start size. SCOPED_TRACE then reports a height of -1 for it.
    for (const QSize window : {QSize(), QSize(1400, 930), QSize(1920, 1080)}) {
        SCOPED_TRACE(window.height());
        // Each pass builds new forms, so one window size does not carry over into the next.
        editor::TMForm &f = startWith(doc);
        if (window.isValid())
            f.resize(window);
        auto *editing = widget<QWidget>("Tab2");
        widget<QTabWidget>("PageControl1")->setCurrentWidget(editing);
        processEvents();
        const auto *grid = f.findChild<QTableView *>(QStringLiteral("EditGrid"));
        const auto *frames = f.findChild<QTableView *>(QStringLiteral("FrameGrid"));
        const auto *elements = f.findChild<QTableWidget *>(QStringLiteral("SlotGrid"));
        const int row = grid->rowHeight(0);
        // The grid's bottom edge must come within 16 px of the page's bottom edge.
        EXPECT_GE(grid->mapTo(editing, QPoint(0, grid->height())).y(), editing->height() - 16) << "empty space below";
        // The rows fill the viewport except for a rounding remainder of less than one pixel per
        // row.
        EXPECT_LT(grid->viewport()->height() - editor::ElementRows * row, editor::ElementRows) << "rows leave room";
        // The slot grid's rows line up with the edit grid's rows, and the frame grid's columns
        // with the edit grid's columns.
        EXPECT_EQ(elements->rowHeight(5), row);
        EXPECT_EQ(frames->columnWidth(0), grid->columnWidth(0));
        // Only the two large heights reach this block (the default case reports -1). There, rows
        // are more than twice the base height and every element name fits its column.
        if (window.height() >= 930) {
            EXPECT_GT(row, 2 * editor::GridRowHeight);
            for (int r = 0; r < editor::ElementRows; ++r)
                EXPECT_LE(elements->fontMetrics().horizontalAdvance(elements->item(r, 0)->text()),
                          elements->columnWidth(0))
                    << elements->item(r, 0)->text().toStdString();
        }
    }
}

// Each zoom step changes the column width by 9 px, and Ctrl+0 resets it to 36: 36 becomes 45 and
// then 54, goes back to 45, and resets to 36. One wheel notch up gives 45, two notches down give
// 27, a wheel without Ctrl only scrolls, and Zoom in then goes from 27 to 36.
TEST_F(LayoutRoomTest, ZoomKeysAndCtrlWheelSizeTheColumnsAndTheZoomIsRemembered)
{
    const model::TDocument doc = documentOf({normalGlowshow(1, {frame(100, {})})});
    editor::TMForm &f = startWith(doc);
    auto *grid = f.findChild<QTableView *>(QStringLiteral("EditGrid"));
    auto wheel = [grid](int notches, Qt::KeyboardModifiers modifiers) {
        const QPointF at(5, 5);
        // A vertical angle delta of 120 is one standard wheel notch. The event is sent straight to
        // the viewport, where the grid receives wheel input.
        QWheelEvent event(at, grid->viewport()->mapToGlobal(at), {}, QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &event);
    };
    // Returns a closure, so each case sends its own key only when it runs.
    auto key = [grid](Qt::Key k) { return [grid, k] { QTest::keyClick(grid, k, Qt::ControlModifier); }; };
    const struct {
        const char *what;
        std::function<void()> act;
        int width;
    } cases[] = {
        {"Ctrl+plus", key(Qt::Key_Plus), 45},
        {"Ctrl+plus", key(Qt::Key_Plus), 54},
        {"Ctrl+minus", key(Qt::Key_Minus), 45},
        {"Ctrl+0", key(Qt::Key_0), 36},
        {"Ctrl+wheel up", [&] { wheel(1, Qt::ControlModifier); }, 45},
        {"Ctrl+wheel down twice", [&] { wheel(-2, Qt::ControlModifier); }, 27},
        {"wheel alone scrolls", [&] { wheel(1, Qt::NoModifier); }, 27},
        {"View > Zoom in", [&] { f.findChild<QAction *>(QStringLiteral("AZoomIn"))->trigger(); }, 36},
    };
    grid->setFocus();
    for (const auto &c : cases) {
        c.act();
        processEvents();
        EXPECT_EQ(grid->columnWidth(0), c.width) << c.what;
        // The row height keeps the base ratio to the column width, rounded to the nearest pixel by
        // adding half the divisor. This is a lower bound, because the grid may stretch its rows
        // further.
        EXPECT_GE(grid->rowHeight(0),
                  (editor::GridRowHeight * c.width + editor::GridColumnWidth / 2) / editor::GridColumnWidth)
            << c.what;
    }
    // Zooming out from 36 leaves the width at 27. Forms built afterwards start at 27, which shows
    // that the zoom is remembered.
    f.findChild<QAction *>(QStringLiteral("AZoomOut"))->trigger();
    editor::TMForm &again = startWith(doc);
    EXPECT_EQ(again.findChild<QTableView *>(QStringLiteral("EditGrid"))->columnWidth(0), 27);
}

// The check itself: labels, buttons, check boxes, radio buttons, group titles and tabs pass
// with room to spare and are reported once their widget is too small for the caption.
TEST(LayoutCheckTest, EveryKindOfCaptionIsReportedOnlyWhenCut)
{
    // A long caption, so that cutting its widget to two thirds certainly cuts the text.
    const QString text = QStringLiteral("Взять цвет из предыдущего кадра");
    auto label = [&] { return new QLabel(text); };
    auto button = [&] { return new QPushButton(text); };
    auto check = [&] { return new QCheckBox(text); };
    auto radio = [&] { return new QRadioButton(text); };
    auto group = [&] {
        auto *g = new QGroupBox(text);
        (new QVBoxLayout(g))->addWidget(new QLabel(QStringLiteral("x")));
        return g;
    };
    auto tabs = [&] {
        auto *t = new QTabWidget;
        t->addTab(new QWidget, text);
        t->addTab(new QWidget, text);
        return t;
    };
    const struct {
        const char *kind;
        std::function<QWidget *()> make;
    } cases[] = {{"label", label},        {"push button", button}, {"check box", check},
                 {"radio button", radio}, {"group box", group},    {"tab bar", tabs}};
    // Each widget gets its own wide window, with a stretch below so it keeps its natural height.
    // The first check must find nothing, and after the width is fixed at two thirds of the size
    // hint the check must report it.
    for (const auto &c : cases) {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        QWidget *w = c.make();
        column->addWidget(w);
        column->addStretch();
        window.resize(1000, 400);
        window.show();
        QApplication::processEvents();
        EXPECT_TRUE(clippedCaptions(&window).isEmpty()) << c.kind << " with room to spare";

        w->setFixedWidth(w->sizeHint().width() * 2 / 3);
        QApplication::processEvents();
        EXPECT_FALSE(clippedCaptions(&window).isEmpty()) << c.kind << " cut to two thirds";
    }
    // A label 4 px shorter than its size hint tests the height check, since its width is exactly
    // enough.
    QWidget window;
    auto *l = new QLabel(text, &window);
    l->setGeometry(0, 0, l->sizeHint().width(), l->sizeHint().height() - 4);
    window.show();
    QApplication::processEvents();
    EXPECT_FALSE(clippedCaptions(&window).isEmpty()) << "label cut at the bottom";
}

} // namespace
} // namespace editor_test
