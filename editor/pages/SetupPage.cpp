/*
 * Keeps the setup tab: the language and profile lists, the hide-unused box, the register button
 * and the document's trailer notes, which are a flag, a one-line text and a multi-line text. Code
 * fills and selects the lists under signal blockers, so languageChosen and profileChosen report
 * only the user's choices. showNotes copies the notes from the document whenever its file values
 * change or it is replaced. The note widgets' handlers push SetDocumentValue steps only when a
 * value differs from the stored one, and they refuse text longer than MaxTrailerBytes once
 * converted.
 */
#include "editor/pages/SetupPage.h"

#include "editor/widgets/ActionLink.h"
#include "editor/widgets/ControlText.h"
#include "editor/document/EditorDocument.h"
#include "editor/widgets/ErrorBox.h"
#include "editor/widgets/TrailerText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

namespace editor {

// command is used only to link Button14, and is not kept.
SetupPage::SetupPage(EditorDocument &document, TextOf text, const CommandOf &command)
    : mDocument(document), mText(std::move(text))
{
    setObjectName(QStringLiteral("Tab1"));
    auto *page = new QVBoxLayout(this);

    GroupBox1 = group("GroupBox1", "");
    auto *g1 = new QVBoxLayout(GroupBox1);
    Label1 = label("Label1", "Select your language:");
    ComboBox1 = named(new QComboBox, "ComboBox1");
    Label2 = label("Label2", "Select your profile:");
    ComboBox2 = named(new QComboBox, "ComboBox2");
    for (QWidget *w : std::initializer_list<QWidget *>{Label1, ComboBox1, Label2, ComboBox2})
        g1->addWidget(w);

    GroupBox2 = group("GroupBox2", "");
    auto *g2 = new QVBoxLayout(GroupBox2);
    CheckBox2 = named(new QCheckBox(QStringLiteral("Скрывать неиспользуемые элементы ")), "CheckBox2");
    // The box is ticked until setHideUnused says otherwise.
    CheckBox2->setChecked(true);
    Button14 = button("Button14");
    linkToAction(Button14, command("ARegisterPAT"));
    g2->addWidget(CheckBox2);
    g2->addWidget(Button14);
    g2->addStretch();

    GroupBox10 = group("GroupBox10", "");
    auto *g10 = new QVBoxLayout(GroupBox10);
    CheckBox3 = named(new QCheckBox, "CheckBox3");
    Label16 = label("Label16", "");
    Edit1 = named(new QLineEdit, "Edit1");
    Label19 = label("Label19", "");
    Memo1 = named(new QPlainTextEdit, "Memo1");
    // Tab moves the focus on instead of typing a tab into the note.
    Memo1->setTabChangesFocus(true);
    for (QWidget *w : std::initializer_list<QWidget *>{CheckBox3, Label16, Edit1, Label19, Memo1})
        g10->addWidget(w);

    auto *top = new QHBoxLayout;
    top->addWidget(GroupBox1, 1);
    top->addWidget(GroupBox2, 1);
    page->addLayout(top);
    page->addWidget(GroupBox10, 1);

    // The lists answer only the user's choices: code selects through signal blockers.
    connect(ComboBox1, &QComboBox::activated, this, [this] { emit languageChosen(); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { emit profileChosen(); });
    connect(CheckBox3, &QCheckBox::toggled, this, [this] { runGuarded(this, [this] { CheckBox3Click(); }); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { runGuarded(this, [this] { Edit1Change(); }); });
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { runGuarded(this, [this] { Memo1Change(); }); });
    // The notes are reshown after any change to the file values, including undo, and after a new
    // document replaces the old one.
    connect(&mDocument, &EditorDocument::fileValuesChanged, this, &SetupPage::showNotes);
    connect(&mDocument, &EditorDocument::documentReplaced, this, &SetupPage::showNotes);
}

namespace {

void addNames(QComboBox *list, const QStringList &names)
{
    // Adding names under a blocker emits no change of selection.
    const QSignalBlocker block(list);
    for (const QString &name : names)
        addSorted(list, name);
}

QString chosenName(const QComboBox *list)
{
    // An empty string is returned when nothing is selected, that is at index -1.
    return list->currentIndex() >= 0 ? list->currentText() : QString();
}

void chooseName(QComboBox *list, const QString &name)
{
    const QSignalBlocker block(list);
    // Matches ignoring case, under a blocker so that selecting from code reports no choice.
    list->setCurrentIndex(findIgnoringCase(list, name));
}

} // namespace

void SetupPage::addLanguages(const QStringList &names)
{
    addNames(ComboBox1, names);
}

void SetupPage::addProfiles(const QStringList &names)
{
    addNames(ComboBox2, names);
}

QString SetupPage::chosenLanguage() const
{
    return chosenName(ComboBox1);
}

QString SetupPage::chosenProfile() const
{
    return chosenName(ComboBox2);
}

void SetupPage::chooseLanguage(const QString &name)
{
    chooseName(ComboBox1, name);
}

void SetupPage::chooseProfile(const QString &name)
{
    chooseName(ComboBox2, name);
}

bool SetupPage::hideUnusedTicked() const
{
    return CheckBox2->isChecked();
}

void SetupPage::setHideUnused(bool hide)
{
    CheckBox2->setChecked(hide);
}

void SetupPage::showTexts(const settings::LanguageTexts &texts)
{
    showCaptions(texts, {{GroupBox1, 10},
                         {Label1, 11},
                         {Label2, 12},
                         {GroupBox2, 13},
                         {CheckBox2, 14},
                         {GroupBox10, 52},
                         {CheckBox3, 53},
                         {Label16, 54},
                         {Label19, 55}});
}

void SetupPage::showNotes()
{
    const model::TDocument &doc = mDocument.content();
    // The document already holds these values: the change handlers need not run.
    const QSignalBlocker b1(CheckBox3), b2(Edit1), b3(Memo1);
    // Only a stored 1 ticks the box, and any other value leaves it unticked.
    CheckBox3->setChecked(doc.HasTrailer == 1);
    Edit1->setText(trailerTextToDisplay(doc.TrailerText1));
    Memo1->setPlainText(trailerTextToDisplay(doc.TrailerText2));
    // Remembers the text shown so that Memo1Change can put it back when an edit is refused.
    mShownMemoText = Memo1->toPlainText();
}

void SetupPage::CheckBox3Click()
{
    const std::uint8_t checked = CheckBox3->isChecked() ? 1 : 0;
    // Nothing is pushed when the box already agrees with the document.
    if (mDocument.content().HasTrailer != checked)
        mDocument.push(model::SetDocumentValue<&model::TDocument::HasTrailer>{checked}, mText("StepNotes"));
}

void SetupPage::Edit1Change()
{
    // The length is one byte in the file: refuse input past 255 bytes.
    const std::string bytes = trailerTextFromDisplay(Edit1->text());
    // Puts back the stored text and keeps the cursor within its length. For example, a cursor at
    // 300 moves to the end of a 255-character text.
    if (bytes.size() > MaxTrailerBytes) {
        const QSignalBlocker block(Edit1);
        const int cursor = Edit1->cursorPosition();
        Edit1->setText(trailerTextToDisplay(mDocument.content().TrailerText1));
        Edit1->setCursorPosition(std::min(cursor, int(Edit1->text().size())));
        return;
    }
    // Typing in the line pushes under MergeFirstNote, and nothing is pushed when the bytes equal
    // the stored ones.
    if (mDocument.content().TrailerText1 != bytes)
        mDocument.push(model::SetDocumentValue<&model::TDocument::TrailerText1>{bytes}, mText("StepFirstNote"),
                       MergeFirstNote);
}

void SetupPage::Memo1Change()
{
    // The length is one byte in the file: refuse input past 255 bytes.
    const QString lines = Memo1->toPlainText();
    // The limit is checked on the converted bytes, with "\r\n" passed to the conversion, not on
    // the characters shown.
    const std::string bytes = trailerTextFromDisplay(lines, "\r\n");
    if (bytes.size() > MaxTrailerBytes) {
        const QSignalBlocker block(Memo1);
        // Returns to the last accepted text rather than to the document's, and puts the cursor at
        // its end.
        Memo1->setPlainText(mShownMemoText);
        Memo1->moveCursor(QTextCursor::End);
        return;
    }
    // Only text within the limit becomes the text that a later refusal restores.
    mShownMemoText = lines;
    if (mDocument.content().TrailerText2 != bytes)
        mDocument.push(model::SetDocumentValue<&model::TDocument::TrailerText2>{bytes}, mText("StepSecondNote"),
                       MergeSecondNote);
}

} // namespace editor
