/*
 * Shows one element of the current glowshow and runs element-wide edits on it. showElement turns a
 * grid row into the document's current and copy-target element, then fills the copy list and the
 * two frequency boxes. Each of the four buttons reaches its command through a linked action; the
 * command copies the glowshow, applies one model function and pushes the result as a single step.
 * The frequency boxes push their values as document steps, while the copy list writes only into
 * the editing position.
 */
#include "editor/pages/SlotOperationsPage.h"

#include "editor/widgets/ActionLink.h"
#include "editor/widgets/ControlText.h"
#include "editor/document/EditorDocument.h"
#include "editor/widgets/ErrorBox.h"
#include "editor/grids/GridGeometry.h"
#include "model/FrameOperations.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace editor {

SlotOperationsPage::SlotOperationsPage(EditorDocument &document, TextOf text, CommandOf command)
    : mDocument(document), mText(std::move(text)), mCommand(std::move(command))
{
    setObjectName(QStringLiteral("TabSheet1"));
    auto *grid = new QGridLayout(this);
    ElName = label("ElName", "");
    QFont bold = ElName->font();
    bold.setBold(true);
    ElName->setFont(bold);
    grid->addWidget(ElName, 0, 0, 1, 2);

    Button9 = button("Button9");
    Button4 = button("Button4");
    Button7 = button("Button7");
    Button13 = button("Button13");
    int row = 1;
    // Each button takes its caption, enabled state and click from the command of that name, so
    // grid rows 1 to 4 follow the commands' state.
    for (auto [b, name] : {std::pair{Button9, "AAddAllFrames"}, std::pair{Button4, "ADelAllFrames"},
                           std::pair{Button7, "AClearAllFrames"}, std::pair{Button13, "ACopyAllFrames"}}) {
        linkToAction(b, mCommand(name));
        grid->addWidget(b, row++, 0);
    }
    Label14 = label("Label14", "Copy to");
    ComboBox3 = named(new QComboBox, "ComboBox3");
    // The caption stands above the list: beside it, the two need more room than the buttons.
    auto *copyTo = new QVBoxLayout;
    copyTo->setSpacing(2);
    copyTo->addWidget(Label14);
    copyTo->addWidget(ComboBox3);
    // Row 5 sits under the four buttons; the frequency group spans rows 1 to 5 of column 1 beside
    // them.
    grid->addLayout(copyTo, 5, 0);

    GroupBox4 = group("GroupBox4", "Ритм-подсветка");
    auto *g4 = new QVBoxLayout(GroupBox4);
    Label8 = label("Label8", "Верхняя частота звука");
    SpinEdit3 = spinEdit("SpinEdit3", 0, 65535, 100);
    Label12 = label("Label12", "Нижняя частота звука");
    SpinEdit4 = spinEdit("SpinEdit4", 0, 65535, 100);
    // Both boxes stay disabled until showElement finds a rhythm channel for the current element.
    SpinEdit3->setEnabled(false);
    SpinEdit4->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{Label8, SpinEdit3, Label12, SpinEdit4})
        g4->addWidget(w);
    g4->addStretch();
    grid->addWidget(GroupBox4, 1, 1, 5, 1);

    // activated fires only when the user picks a line, so the index set in showElement never
    // reaches ComboBox3Change.
    connect(ComboBox3, &QComboBox::activated, this, [this] { runGuarded(this, [this] { ComboBox3Change(); }); });
    connect(SpinEdit3, &QSpinBox::valueChanged, this, [this] {
        runGuarded(this, [this] { pushFrequency<&model::TClubFrame::UpperFrequency>(SpinEdit3, MergeUpperFrequency); });
    });
    connect(SpinEdit4, &QSpinBox::valueChanged, this, [this] {
        runGuarded(this, [this] { pushFrequency<&model::TClubFrame::LowerFrequency>(SpinEdit4, MergeLowerFrequency); });
    });
}

void SlotOperationsPage::setElementNames(const QStringList &names)
{
    mElementNames = names;
    const QSignalBlocker block(ComboBox3);
    ComboBox3->clear();
    ComboBox3->addItems(names);
}

void SlotOperationsPage::showElement(int row)
{
    // Rows outside 0..ElementRows-1 leave the page and the position as they were.
    if (row < 0 || row >= ElementRows)
        return;
    EditingPosition &pos = mDocument.position();
    ElName->setText(row < mElementNames.size() ? mElementNames[row] : QString());
    // The position counts elements from 1, so row 0 becomes element 1. The copy target is reset to
    // the element itself, so copying without a pick targets the shown element.
    pos.CurrentElement = std::uint8_t(row + 1);
    pos.CopyTargetElement = std::uint8_t(row + 1);
    {
        const QSignalBlocker block(ComboBox3);
        // When fewer names than rows were given, no line is selected (-1) rather than a wrong
        // name.
        ComboBox3->setCurrentIndex(row < ComboBox3->count() ? row : -1);
    }
    const model::TGlowshow *g = mDocument.current();
    // A channel index at or past the channel list means the element has no channel. The boxes are
    // then disabled and show 0, as they also do for a glowshow that is not of the rhythm kind.
    const std::uint8_t channel = mDocument.FindEntry(pos.CurrentElement, 0);
    const bool frequencies = g && g->Kind == model::KindRhythm && channel < g->Channels.size();
    SpinEdit3->setEnabled(frequencies);
    SpinEdit4->setEnabled(frequencies);
    // Blocked so that filling the boxes does not push frequency steps for values already stored.
    const QSignalBlocker b3(SpinEdit3), b4(SpinEdit4);
    SpinEdit3->setValue(frequencies ? g->Channels[channel].UpperFrequency : 0);
    SpinEdit4->setValue(frequencies ? g->Channels[channel].LowerFrequency : 0);
}

void SlotOperationsPage::ComboBox3Change()
{
    const int index = ComboBox3->currentIndex();
    // -1 (no line) or a line beyond the element rows leaves the target unchanged.
    if (index >= 0 && index < ElementRows)
        mDocument.position().CopyTargetElement = std::uint8_t(index + 1);
}

// Field is a pointer to the channel's frequency member, so one body serves both boxes; mergeId is
// handed to push with each step.
template <auto Field> void SlotOperationsPage::pushFrequency(const QSpinBox *edit, int mergeId)
{
    const EditingPosition &pos = mDocument.position();
    // The box's range of 0..65535 fits std::uint16_t without loss.
    const auto frequency = std::uint16_t(edit->value());
    const model::TGlowshow *g = mDocument.current();
    const std::uint8_t channel = mDocument.FindEntry(pos.CurrentElement, 0);
    // Only a rhythm glowshow with a channel for the element, and a value that differs from the
    // stored one, gives a step.
    if (g && g->Kind == model::KindRhythm && channel < g->Channels.size() && g->Channels[channel].*Field != frequency)
        mDocument.push(model::SetChannelValue<Field>{pos.CurrentGlowshow, pos.CurrentElement, frequency},
                       mText("StepFrequency"), mergeId);
}

void SlotOperationsPage::editCurrentGlowshow(const char *command, const std::function<void(model::TGlowshow &)> &change)
{
    const EditingPosition &pos = mDocument.position();
    const model::TGlowshow *g = mDocument.current();
    if (!mDocument.isLoaded() || !g)
        return;
    // The change works on a copy. The document's glowshow is replaced only through push, as one
    // step named after the command's caption without its '&' mark.
    model::TGlowshow changed = *g;
    change(changed);
    // An edit that leaves the copy equal pushes nothing, so no empty step appears in the history.
    if (!(changed == *g))
        mDocument.push(model::ReplaceGlowshow{pos.CurrentGlowshow, pos.CurrentElement, std::move(changed)},
                       stepName(mCommand(command)));
}

void SlotOperationsPage::AAddAllFrames()
{
    const std::uint8_t element = mDocument.position().CurrentElement;
    editCurrentGlowshow("AAddAllFrames", [element](model::TGlowshow &c) { model::addElementToAllFrames(c, element); });
}

void SlotOperationsPage::ADelAllFrames()
{
    const std::uint8_t element = mDocument.position().CurrentElement;
    editCurrentGlowshow("ADelAllFrames",
                        [element](model::TGlowshow &c) { model::removeElementFromAllFrames(c, element); });
}

void SlotOperationsPage::AClearAllFrames()
{
    const std::uint8_t element = mDocument.position().CurrentElement;
    editCurrentGlowshow("AClearAllFrames",
                        [element](model::TGlowshow &c) { model::clearElementInAllFrames(c, element); });
}

void SlotOperationsPage::ACopyAllFrames()
{
    const std::uint8_t element = mDocument.position().CurrentElement;
    // Both element numbers are read at click time. The target is the element last picked in the
    // copy list, or the element itself after showElement.
    const std::uint8_t target = mDocument.position().CopyTargetElement;
    editCurrentGlowshow("ACopyAllFrames",
                        [element, target](model::TGlowshow &c) { model::copyElementInAllFrames(c, element, target); });
}

void SlotOperationsPage::showTexts(const settings::LanguageTexts &texts)
{
    // The numbers are indices of the language's texts, each shown on the control paired with it.
    showCaptions(texts, {{GroupBox4, 32}, {Label8, 33}, {Label12, 34}, {Label14, 48}});
}

} // namespace editor
