/*
 * Builds the glowshow list panel and the options page of the current glowshow, shows that
 * glowshow's values, and turns the user's edits into document steps. The constructor builds the
 * page and calls createList for the list panel, which addListTo places elsewhere. connectHandlers
 * then routes user signals to handlers that run through runGuarded. Code fills controls only
 * behind QSignalBlockers, so handlers see real user changes alone. Each handler compares the
 * control with the current glowshow and pushes a named step only when the value differs. setLines
 * must fill the list before showProperties, which reads the selected line's label.
 */
#include "editor/pages/GlowshowPage.h"

#include "editor/widgets/ActionLink.h"
#include "editor/widgets/ControlText.h"
#include "editor/document/EditorDocument.h"
#include "editor/widgets/ErrorBox.h"
#include "editor/widgets/GlowshowIds.h"
#include "profiles/Profile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace editor {

namespace {

// The first line equal to `text` without regard to case, or -1.
int findLabel(const QComboBox *box, const QString &text)
{
    // A linear scan that returns the first match, so with duplicate labels the earlier line wins;
    // for example, "glow" matches a line "GLOW".
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A rhythm glowshow's line carries the profile's suffix after its name.
QString withoutSuffix(QString line, const QString &suffix)
{
    if (suffix.isEmpty())
        return line;
    // Only the first occurrence of the suffix is removed.
    const qsizetype at = line.indexOf(suffix);
    if (at < 0)
        return line;
    // A space just before the suffix goes with it. For example, the line "Pulse R" with suffix "R"
    // gives at = 6; the space at 5 makes the call remove 2 characters from 5, leaving "Pulse".
    // Without the space, only the suffix itself is removed.
    const bool spaced = at > 0 && line.at(at - 1) == QLatin1Char(' ');
    return line.remove(spaced ? at - 1 : at, spaced ? suffix.size() + 1 : suffix.size());
}

} // namespace

GlowshowPage::GlowshowPage(EditorDocument &document, const profiles::TProfile &profile, TextOf text, CommandOf command)
    : mDocument(document), mProfile(profile), mText(std::move(text)), mCommand(std::move(command))
{
    setObjectName(QStringLiteral("TabSheet3"));
    createList();
    auto *grid = new QGridLayout(this);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);

    // These default captions stay until showTexts replaces them with the chosen language's texts.
    Label7 = label("Label7", "Название:");
    ComboBox4 = named(new QComboBox, "ComboBox4");
    left->addWidget(Label7);
    left->addWidget(ComboBox4);

    GroupBox7 = group("GroupBox7", "Тип подсветки");
    auto *g7 = new QVBoxLayout(GroupBox7);
    RadioButton1 = named(new QRadioButton(QStringLiteral("Обычная")), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("Ритм-подсветка")), "RadioButton2");
    g7->addWidget(RadioButton1);
    g7->addWidget(RadioButton2);
    GroupBox7->setEnabled(false); // the kind is shown, not chosen
    left->addWidget(GroupBox7);

    GroupBox8 = group("GroupBox8", "Количество кадров");
    auto *g8 = new QVBoxLayout(GroupBox8);
    // The range 1..255 matches the clamp in SpinEdit5Change and showProperties.
    SpinEdit5 = spinEdit("SpinEdit5", 1, 255, 1);
    // Disabled until showProperties shows a glowshow.
    SpinEdit5->setEnabled(false);
    g8->addWidget(SpinEdit5);
    left->addWidget(GroupBox8);
    left->addStretch();

    CheckBox1 = named(new QCheckBox(QStringLiteral("Repeating")), "CheckBox1");
    CheckBox1->setEnabled(false);
    Label13 = label("Label13", "Длительность");
    // The 0..65535 range fits the uint16 cast in SpinEdit1Change, so a shown value is never
    // truncated.
    SpinEdit1 = spinEdit("SpinEdit1", 0, 65535, 100);
    SpinEdit1->setEnabled(false);
    right->addWidget(CheckBox1);
    right->addWidget(Label13);
    right->addWidget(SpinEdit1);

    GroupBox5 = group("GroupBox5", "Управление");
    auto *g5 = new QVBoxLayout(GroupBox5);
    g5->setSpacing(2);
    Button5 = button("Button5");
    Button10 = button("Button10");
    Button8 = button("Button8");
    linkToAction(Button5, mCommand("AAddNewGlow"));
    linkToAction(Button10, mCommand("AGlowCopy"));
    // Button8 keeps its own enabled state too: deletion needs a second glowshow.
    Button8->setEnabled(false);
    // Button8 only mirrors the action's text and triggers it on a click. Its enabled state is set
    // by setLines from the line count.
    QAction *del = mCommand("ADelGlow");
    connect(del, &QAction::changed, Button8, [this, del] { Button8->setText(del->text()); });
    connect(Button8, &QPushButton::clicked, del, &QAction::trigger);
    g5->addWidget(Button5);
    g5->addWidget(Button10);
    g5->addWidget(Button8);
    right->addWidget(GroupBox5);
    right->addStretch();
    connectHandlers();
}

void GlowshowPage::createList()
{
    mListPanel = new QWidget(this); // placed beside the pages by addListTo
    auto *row = new QHBoxLayout(mListPanel);
    row->setContentsMargins(0, 0, 0, 0);
    ListBox1 = named(new QListWidget, "ListBox1");
    ListBox1->setFixedWidth(200);
    // One-line labels: selecting a row then measures one item, not all 255.
    ListBox1->setUniformItemSizes(true);
    Button11 = button("Button11");
    Button12 = button("Button12");
    QAction *up = mCommand("AGlowMoveUp");
    QAction *down = mCommand("AGlowMoveDown");
    linkToAction(Button11, up);
    linkToAction(Button12, down);
    // Narrow buttons that hold only the arrow glyphs set below.
    for (QPushButton *b : {Button11, Button12})
        b->setFixedWidth(22);
    // The arrows are drawn by the buttons themselves; no language text replaces them.
    up->setText(QString(QChar(0x25B2)));
    down->setText(QString(QChar(0x25BC)));
    auto *arrows = new QVBoxLayout;
    arrows->addWidget(Button11);
    arrows->addWidget(Button12);
    arrows->addStretch();
    row->addWidget(ListBox1);
    row->addLayout(arrows);
}

// Spin edits, check boxes and radio buttons answer every real change of their value; code
// shows values through signal blockers.
void GlowshowPage::connectHandlers()
{
    // Wraps a member handler so that it runs through runGuarded like the other handlers.
    auto guarded = [this](void (GlowshowPage::*handler)()) {
        return [this, handler] { runGuarded(this, [this, handler] { (this->*handler)(); }); };
    };
    // Row -1 (nothing selected) is not passed on as a choice.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            emit glowshowChosen(row);
    });
    // activated fires only for a choice made by the user, not for setCurrentIndex from code.
    connect(ComboBox4, &QComboBox::activated, this, guarded(&GlowshowPage::ComboBox4Change));
    // toggled fires on both radio buttons when the choice moves, so only the one turned on reports
    // its kind.
    for (auto [radio, kind] : {std::pair{RadioButton1, model::KindNormal}, std::pair{RadioButton2, model::KindRhythm}})
        connect(radio, &QRadioButton::toggled, this, [this, kind](bool on) {
            if (on)
                runGuarded(this, [this, kind] { kindChosen(kind); });
        });
    // Typing "12" must not first cut the glowshow to one frame: the count applies when the
    // typed number is complete (Enter or leaving the field), the arrows apply at once.
    SpinEdit5->setKeyboardTracking(false);
    // With keyboard tracking off, valueChanged fires on an arrow step, on Enter or on leaving the
    // field.
    connect(SpinEdit5, &QSpinBox::valueChanged, this, guarded(&GlowshowPage::SpinEdit5Change));
    // A glowshow without columns shows 1: confirming that 1 gives it its first column.
    connect(SpinEdit5, &QSpinBox::editingFinished, this, [this, run = guarded(&GlowshowPage::SpinEdit5Change)] {
        // Here valueChanged stays silent because the shown 1 did not change. editingFinished
        // covers that case, but only for a glowshow without columns.
        if (const model::TGlowshow *g = mDocument.current(); g && model::columnCount(*g) == 0)
            run();
    });
    connect(CheckBox1, &QCheckBox::toggled, this, guarded(&GlowshowPage::CheckBox1Click));
    connect(SpinEdit1, &QSpinBox::valueChanged, this, guarded(&GlowshowPage::SpinEdit1Change));
}

void GlowshowPage::setLines(const QStringList &glowshows, const QStringList &ids, bool keepLines)
{
    // Refilling would otherwise fire currentRowChanged and report a glowshow choice the user never
    // made.
    const QSignalBlocker b1(ListBox1), b4(ComboBox4);
    // Only the indices present in both the widget and the new list are retitled; extra lines on
    // either side stay as they are.
    if (keepLines) {
        for (int i = 0; i < ListBox1->count() && i < glowshows.size(); ++i)
            ListBox1->item(i)->setText(glowshows[i]);
        for (int i = 0; i < ComboBox4->count() && i < ids.size(); ++i)
            ComboBox4->setItemText(i, ids[i]);
        return;
    }
    // For example, with row 7 remembered and 5 new lines, selectLine gets 7 and selects nothing.
    // An empty list remembers -1, asks for 0 and also selects nothing.
    const int remembered = ListBox1->currentRow();
    ListBox1->clear();
    ComboBox4->clear();
    ListBox1->addItems(glowshows);
    ComboBox4->addItems(ids);
    // The identifier shows no entry until showProperties finds the glowshow's own.
    ComboBox4->setCurrentIndex(-1);
    selectLine(remembered >= 0 ? remembered : 0);
    // At least two lines are needed, the same rule ADelGlow checks before it deletes.
    Button8->setEnabled(ListBox1->count() > 1);
}

void GlowshowPage::selectLine(int line)
{
    const QSignalBlocker block(ListBox1);
    // A line past the end clears the selection instead of keeping the old row.
    ListBox1->setCurrentRow(line < ListBox1->count() ? line : -1);
}

int GlowshowPage::selectedLine() const
{
    return ListBox1->currentRow();
}

void GlowshowPage::addListTo(QBoxLayout &row) const
{
    row.addWidget(mListPanel);
}

int GlowshowPage::lineCount() const
{
    return ListBox1->count();
}

QString GlowshowPage::glowshowLabel(int line) const
{
    const QListWidgetItem *item = ListBox1->item(line);
    // A line out of range gives an empty string.
    return item ? item->text() : QString();
}

void GlowshowPage::showTexts(const settings::LanguageTexts &texts)
{
    showCaptions(texts, {{Label7, 19},
                         {GroupBox7, 20},
                         {RadioButton1, 21},
                         {RadioButton2, 22},
                         {GroupBox8, 23},
                         {Label13, 24},
                         {CheckBox1, 25},
                         {GroupBox5, 26}});
}

void GlowshowPage::showNoGlowshow()
{
    SpinEdit5->setEnabled(false);
    CheckBox1->setEnabled(false);
    SpinEdit1->setEnabled(false);
    // Nothing of the last glowshow stays on show.
    const QSignalBlocker b4(ComboBox4), r1(RadioButton1), r2(RadioButton2), c1(CheckBox1), s5(SpinEdit5), s1(SpinEdit1);
    ComboBox4->setCurrentIndex(-1);
    for (QRadioButton *r : {RadioButton1, RadioButton2}) {
        // Qt does not uncheck an auto-exclusive button directly, so exclusivity is lifted around
        // the unchecking.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    CheckBox1->setChecked(false);
    showBlank(SpinEdit5, 1);
    showBlank(SpinEdit1, 0);
}

void GlowshowPage::showFrameCount()
{
    // With no current glowshow, the spin edit keeps what it shows.
    if (const model::TGlowshow *g = mDocument.current()) {
        const QSignalBlocker block(SpinEdit5);
        // A glowshow with 0 columns shows 1, and a count above 255 shows 255.
        showValue(SpinEdit5, 1, std::clamp<int>(model::columnCount(*g), 1, 255));
    }
}

void GlowshowPage::showProperties()
{
    const int row = mDocument.position().CurrentGlowshow;
    const model::TGlowshow *g = mDocument.current();
    // The row must exist in the list, because its label is read below.
    if (!g || row >= ListBox1->count())
        return;
    const bool normal = g->Kind == model::KindNormal;
    const bool rhythm = g->Kind == model::KindRhythm;
    SpinEdit5->setEnabled(true);

    // The suffix is stripped so the list label can match an identifier line. If nothing matches,
    // findLabel returns -1 and the box shows no entry.
    const QString line = withoutSuffix(ListBox1->item(row)->text(), QString::fromStdString(mProfile.RhythmSuffix));
    const QSignalBlocker b4(ComboBox4), r1(RadioButton1), r2(RadioButton2), c1(CheckBox1), s5(SpinEdit5), s1(SpinEdit1);
    ComboBox4->setCurrentIndex(findLabel(ComboBox4, line));
    // Only a normal glowshow can repeat; SpinEdit5 was enabled above for any kind.
    CheckBox1->setEnabled(normal);
    if (normal) {
        RadioButton1->setChecked(true);
    } else if (rhythm) {
        RadioButton2->setChecked(true);
    } else {
        // Neither kind: show no kind at all.
        for (QRadioButton *r : {RadioButton1, RadioButton2}) {
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
        }
    }
    // Any nonzero Repeating counts as ticked, and the duration can be edited only then.
    CheckBox1->setChecked(g->Repeating != 0);
    showValue(SpinEdit5, 1, std::clamp<int>(model::columnCount(*g), 1, 255));
    SpinEdit1->setEnabled(g->Repeating != 0);
    // A glowshow that does not repeat shows a duration of 0, whatever it stores.
    showValue(SpinEdit1, 0, g->Repeating ? g->RepeatDuration : 0);
}

void GlowshowPage::ComboBox4Change()
{
    const model::TGlowshow *g = mDocument.current();
    const int index = ComboBox4->currentIndex();
    // The combo line indexes GlowshowIds; lines past the end of that table are ignored.
    if (!g || index < 0 || index >= int(GlowshowIds.size()))
        return;
    // Picking the identifier the glowshow already has adds no step.
    if (g->Id != GlowshowIds[std::size_t(index)])
        mDocument.push(model::SetGlowshowValue<&model::TGlowshow::Id>{mDocument.position().CurrentGlowshow,
                                                                      GlowshowIds[std::size_t(index)]},
                       mText("StepIdentifier"));
}

void GlowshowPage::kindChosen(std::uint8_t kind)
{
    const model::TGlowshow *g = mDocument.current();
    if (g && g->Kind != kind)
        mDocument.push(model::SetGlowshowValue<&model::TGlowshow::Kind>{mDocument.position().CurrentGlowshow, kind},
                       mText("StepKind"));
}

void GlowshowPage::SpinEdit5Change()
{
    const model::TGlowshow *g = mDocument.current();
    // Frame counts change only for normal and rhythm glowshows.
    if (!g || (g->Kind != model::KindNormal && g->Kind != model::KindRhythm))
        return;
    const auto v = std::uint8_t(std::clamp(SpinEdit5->value(), 1, 255));
    // changes() compares against the document, so a count equal to the current one adds no step.
    if (model::SetColumnCount count(mDocument.position().CurrentGlowshow, v); count.changes(mDocument.content()))
        mDocument.push(std::move(count), mText("StepFrameCount"));
}

void GlowshowPage::CheckBox1Click()
{
    if (const model::TGlowshow *g = mDocument.current()) {
        const std::uint8_t checked = CheckBox1->isChecked() ? 1 : 0;
        // The kind check matches CheckBox1 being enabled only for normal glowshows.
        if (g->Repeating != checked && g->Kind == model::KindNormal)
            mDocument.push(
                model::SetGlowshowValue<&model::TGlowshow::Repeating>{mDocument.position().CurrentGlowshow, checked},
                mText("StepRepeat"));
    }
}

void GlowshowPage::SpinEdit1Change()
{
    const auto duration = std::uint16_t(SpinEdit1->value());
    // An unchanged duration adds no step; MergeRepeatDuration is handed to push along with this
    // step.
    if (const model::TGlowshow *g = mDocument.current(); g && g->RepeatDuration != duration)
        mDocument.push(
            model::SetGlowshowValue<&model::TGlowshow::RepeatDuration>{mDocument.position().CurrentGlowshow, duration},
            mText("StepRepeatDuration"), MergeRepeatDuration);
}

// The current glowshow follows the one moved (the document keeps its position on it), and
// the list shows the change by itself.
void GlowshowPage::AGlowMoveDown()
{
    const model::TDocument &doc = mDocument.content();
    const int c = mDocument.position().CurrentGlowshow;
    // There must be a glowshow after the current one.
    if (mDocument.isLoaded() && c + 1 < int(doc.Glowshows.size()))
        mDocument.push(model::SwapGlowshows{c, c}, mText("StepMoveGlowshow"));
}

void GlowshowPage::AGlowMoveUp()
{
    const model::TDocument &doc = mDocument.content();
    const int c = mDocument.position().CurrentGlowshow;
    // The first glowshow cannot move up. For example, c = 3 swaps glowshows 2 and 3.
    if (mDocument.isLoaded() && c >= 1 && c < int(doc.Glowshows.size()))
        mDocument.push(model::SwapGlowshows{c - 1, c}, mText("StepMoveGlowshow"));
}

void GlowshowPage::AGlowCopy()
{
    const model::TDocument &doc = mDocument.content();
    // A copy needs a loaded document, room for another glowshow and a current one to copy.
    if (!mDocument.isLoaded() || !doc.canAddGlowshow() || !mDocument.current())
        return;
    model::TGlowshow copy;
    model::CopyGlowshow(*mDocument.current(), copy);
    // The copy is inserted at index size, so it is appended after the last glowshow.
    mDocument.push(model::InsertGlowshow{int(doc.Glowshows.size()), std::move(copy)}, stepName(mCommand("AGlowCopy")));
}

void GlowshowPage::ADelGlow()
{
    const model::TDocument &doc = mDocument.content();
    const int n = int(doc.Glowshows.size());
    const int c = mDocument.position().CurrentGlowshow;
    // The document never becomes empty through deletion.
    if (mDocument.isLoaded() && n >= 2 && c < n)
        mDocument.push(model::removeGlowshow(c), stepName(mCommand("ADelGlow")));
}

} // namespace editor
