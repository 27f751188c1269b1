/*
 * Turns the selected cell of the document's current glowshow into widgets, and the user's edits
 * back into steps pushed on the EditorDocument. showEntry and showNoEntry read the cell from
 * mDocument.position() and fill the widgets under signal blockers, so showing never pushes a step.
 * The track bars, the typed #RGB text, the buttons and the spin box each end in a push with an
 * undo text, and some with a merge id. A normal glowshow keeps a cell's colour in a frame entry,
 * while a rhythm glowshow keeps it in a step whose channel is picked by CurrentEntry.
 * SelectionEmpty, set by showEntry and showNoEntry, decides whether colour pushes and the
 * previous-colour command are allowed.
 */
#include "editor/pages/SelectedFramePage.h"

#include "editor/widgets/ActionLink.h"
#include "editor/widgets/ControlText.h"
#include "editor/document/EditorDocument.h"
#include "editor/widgets/ErrorBox.h"
#include "model/Clip.h"
#include "model/FrameOperations.h"
#include "profiles/Profile.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace editor {

namespace {

QSlider *colourTrackBar(const char *name)
{
    auto *t = named(new QSlider(Qt::Vertical), name);
    // A bar's position runs from 0 to 15, and valueOf reads it backwards as 15 minus the position.
    t->setRange(0, 15);
    t->setTickInterval(2);
    t->setTickPosition(QSlider::TicksRight);
    // Position 0, the value 15, is at the top, and the up keys move towards it, as on
    // TrackBar4; a vertical slider of its own puts its minimum at the bottom.
    t->setInvertedAppearance(true);
    t->setInvertedControls(true);
    t->setFocusPolicy(Qt::StrongFocus); // a colour can be set without a mouse
    // Four pixels for each of the 15 steps at least: the grids below scroll rather than squeeze
    // the track bars.
    t->setMinimumHeight(15 * 4);
    // Position 15 reads as the value 0, which matches the "0" that the value edits start with.
    t->setValue(15);
    return t;
}

// Read-only, because the value is only ever set from its track bar.
QLineEdit *valueEdit(const char *name)
{
    auto *e = named(new QLineEdit(QStringLiteral("0")), name);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignCenter);
    e->setMaximumWidth(32);
    return e;
}

// Position 0 is the top of a track bar and means the value 15.
int valueOf(const QSlider *trackBar)
{
    // For example, position 4 reads as the value 11, and position 0 as 15.
    return 15 - trackBar->value();
}

} // namespace

SelectedFramePage::SelectedFramePage(EditorDocument &document, const profiles::TProfile &profile, TextOf text,
                                     CommandOf command)
    : mDocument(document), mProfile(profile), mText(std::move(text)), mCommand(std::move(command))
{
    setObjectName(QStringLiteral("TabSheet2"));
    auto *row = new QHBoxLayout(this);
    // This has to run first, because the loop further down places GroupBox6 in the shared grid.
    createColourBox();

    GroupBox9 = group("GroupBox9", "Настройка");
    auto *g9 = new QVBoxLayout(GroupBox9);
    Button6 = button("Button6");
    linkToAction(Button6, mCommand("AMakeOn_Off"));
    g9->addWidget(Button6);
    g9->addStretch();
    // Both boxes start hidden, and showEntry later shows at most one of them.
    GroupBox9->hide();

    auto *right = new QVBoxLayout;
    GroupBox3 = group("GroupBox3", "Параметр ритм-подсветки");
    auto *g3 = new QVBoxLayout(GroupBox3);
    SpinEdit2 = spinEdit("SpinEdit2", 0, 255, 5);
    // The spin box is enabled only by showEntry, and only for a rhythm glowshow.
    SpinEdit2->setEnabled(false);
    g3->addWidget(SpinEdit2);
    Button1 = button("Button1");
    Button3 = button("Button3");
    linkToAction(Button1, mCommand("AAddNewFrame"));
    linkToAction(Button3, mCommand("ADelFrame"));
    right->addWidget(GroupBox3);
    right->addWidget(Button1);
    right->addWidget(Button3);
    right->addStretch();

    // The two boxes share one place, and keep it while hidden, so selecting another cell
    // never moves the buttons beside them.
    auto *boxes = new QGridLayout;
    for (QGroupBox *box : {GroupBox6, GroupBox9}) {
        QSizePolicy policy = box->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        box->setSizePolicy(policy);
        boxes->addWidget(box, 0, 0);
    }
    row->addLayout(boxes);
    row->addLayout(right, 1);

    // Wraps a handler so that it runs through runGuarded with this page.
    auto guarded = [this](auto handler) { return [this, handler] { runGuarded(this, handler); }; };
    // Each bar passes its own value edit, the colour channel it sets and its own merge id on to
    // the document's push.
    connect(TrackBar1, &QSlider::valueChanged, this,
            guarded([this] { trackBarChanged(TrackBar1, Edit2, &model::Colour::Red, MergeRed); }));
    connect(TrackBar2, &QSlider::valueChanged, this,
            guarded([this] { trackBarChanged(TrackBar2, Edit3, &model::Colour::Green, MergeGreen); }));
    connect(TrackBar3, &QSlider::valueChanged, this,
            guarded([this] { trackBarChanged(TrackBar3, Edit4, &model::Colour::Blue, MergeBlue); }));
    // showEntry sets the value under a blocker, so only the user's changes reach SpinEdit2Change.
    connect(SpinEdit2, &QSpinBox::valueChanged, this, guarded([this] { SpinEdit2Change(); }));
}

void SelectedFramePage::createColourBox()
{
    GroupBox6 = group("GroupBox6", "Настройка цвета");
    auto *g6 = new QGridLayout(GroupBox6);
    Label9 = label("Label9", "R");
    Label10 = label("Label10", "G");
    Label11 = label("Label11", "B");
    TrackBar1 = colourTrackBar("TrackBar1");
    TrackBar2 = colourTrackBar("TrackBar2");
    TrackBar3 = colourTrackBar("TrackBar3");
    Edit2 = valueEdit("Edit2");
    Edit3 = valueEdit("Edit3");
    Edit4 = valueEdit("Edit4");
    // R, G and B take columns 0 to 2, and the preview takes column 3.
    int column = 0;
    for (auto [l, t, e] : {std::tuple{Label9, TrackBar1, Edit2}, std::tuple{Label10, TrackBar2, Edit3},
                           std::tuple{Label11, TrackBar3, Edit4}}) {
        g6->addWidget(l, 0, column, Qt::AlignHCenter);
        g6->addWidget(t, 1, column, Qt::AlignHCenter);
        g6->addWidget(e, 2, column, Qt::AlignHCenter);
        ++column;
    }
    Label3 = label("Label3", "Предпросмотр");
    Shape1 = named(new QFrame, "Shape1");
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setFixedSize(64, 48);
    Shape1->setAutoFillBackground(true);
    Button2 = button("Button2");
    linkToAction(Button2, mCommand("AMakePrevCol"));
    g6->addWidget(Label3, 0, 3);
    g6->addWidget(Shape1, 1, 3, Qt::AlignTop);
    // Under the track bars and the preview: its caption is the longest of the page.
    g6->addWidget(Button2, 3, 0, 1, 4);
    // The #RGB text goes in row 4, under the button that sits in row 3.
    createColourText(g6);
    GroupBox6->hide();
}

// The colour of the current cell as #RGB: shown while the track bars show it, and typed in as
// one step.
void SelectedFramePage::createColourText(QGridLayout *box)
{
    ColourTextLabel = label("ColourTextLabel", "");
    ColourText = named(new QLineEdit, "ColourText");
    // Accepts exactly three hex digits with an optional leading '#', such as "#0F8" or "0f8".
    ColourText->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("#?[0-9A-Fa-f]{3}")), ColourText));
    ColourText->setMaximumWidth(ColourText->fontMetrics().horizontalAdvance(QStringLiteral("#DDDD")) + 12);
    ColourTextLabel->setBuddy(ColourText);
    box->addWidget(ColourTextLabel, 4, 0, 1, 3);
    box->addWidget(ColourText, 4, 3);

    // Builds the text from the three value edits, each clamped to 0..15 and written as one
    // upper-case hex digit. For example, edits of 15, 0 and 8 give "#F08".
    auto show = [this] {
        QString text = QStringLiteral("#");
        for (const QLineEdit *v : {Edit2, Edit3, Edit4})
            text += QString::number(std::clamp(v->text().toInt(), 0, 15), 16).toUpper();
        ColourText->setText(text);
    };
    // Any change to a value edit, whether from showing or from dragging a bar, rewrites the typed
    // field.
    for (QLineEdit *v : {Edit2, Edit3, Edit4})
        connect(v, &QLineEdit::textChanged, ColourText, show);
    show();
    connect(ColourText, &QLineEdit::editingFinished, this, [this, show] {
        runGuarded(this, [this] { colourTyped(); });
        // Rewrites the field from the value edits, so input that was refused or changed nothing is
        // replaced by the colour on display.
        show();
    });
}

void SelectedFramePage::colourTyped()
{
    QString typed = ColourText->text();
    // The validator lets the '#' be left out, so it is added here before parsing.
    if (!typed.startsWith(QLatin1Char('#')))
        typed.prepend(QLatin1Char('#'));
    const std::optional<model::Clip> clip = model::parseClipText(typed.toStdString());
    // Only text that parses as exactly one cell holding an entry is taken, and anything else is
    // ignored.
    if (!clip || clip->cells.size() != 1 || !clip->cells[0].entry)
        return;
    // The page shows the stored colour when the document reports the change.
    pushCurrentCellColour(clip->cells[0].colour, mText("StepColour"));
}

// Removing entries of another cell's element moves the later entries down, so a stored index
// can come to name another element's entry: that is no current entry.
const model::TFrameEntry *SelectedFramePage::currentFrameEntry() const
{
    const EditingPosition &pos = mDocument.position();
    const model::TFrameEntry *e = mDocument.entryAt(pos.CurrentFrame, pos.CurrentEntry);
    // The entry counts only when it still belongs to the current element.
    return e && e->Element == pos.CurrentElement ? e : nullptr;
}

const model::TClubStep *SelectedFramePage::currentStep() const
{
    const EditingPosition &pos = mDocument.position();
    const model::TGlowshow *g = mDocument.current();
    // CurrentEntry is checked against the channel count before it is used as an index, and that
    // channel must belong to the current element.
    if (!g || g->Kind != model::KindRhythm || pos.CurrentEntry >= g->Channels.size() ||
        g->Channels[pos.CurrentEntry].Element != pos.CurrentElement)
        return nullptr;
    return mDocument.stepAt(pos.CurrentEntry, pos.CurrentFrame);
}

void SelectedFramePage::showEntry()
{
    EditingPosition &pos = mDocument.position();
    // Clearing the flag lets pushCurrentCellColour and previousColour work on this cell.
    pos.SelectionEmpty = 0;
    QAction *add = mCommand("AAddNewFrame");
    QAction *remove = mCommand("ADelFrame");
    // The cell already holds an entry, so adding is turned off and removing on. Removing is
    // narrowed again below for rhythm glowshows.
    add->setEnabled(false);
    remove->setEnabled(true);
    const model::TGlowshow *g = mDocument.current();
    if (!g)
        return;
    const bool rhythm = g->Kind == model::KindRhythm;
    const int element = pos.CurrentElement;
    // The element is checked to be 1..6 before ElementColors is indexed. Such an element with a
    // non-negative profile value gets the on/off box instead of the colour bars.
    const bool onOff = element >= 1 && element <= 6 && mProfile.ElementColors[element] >= 0;
    if (onOff) {
        GroupBox6->hide();
        GroupBox9->show();
    } else {
        GroupBox9->hide();
        GroupBox6->show();
        std::uint8_t red = 0, green = 0, blue = 0;
        // A normal glowshow reads its frame entry and a rhythm glowshow its step. When neither is
        // found, the bars show 0, 0, 0.
        if (const model::TFrameEntry *e = rhythm ? nullptr : currentFrameEntry())
            red = e->Red, green = e->Green, blue = e->Blue;
        if (const model::TClubStep *s = rhythm ? currentStep() : nullptr)
            red = s->Red, green = s->Green, blue = s->Blue;
        setTrackBarColour(red, green, blue);
    }
    // This runs after SelectionEmpty is cleared, so the previous column can be offered.
    updatePrevColourButton();
    // A rhythm element lives in every step or in none, so its single entry cannot be removed here.
    remove->setEnabled(!rhythm);
    SpinEdit2->setEnabled(rhythm);
    if (const model::TClubStep *s = rhythm ? currentStep() : nullptr) {
        // The blocker keeps showing the value from pushing a parameter step.
        const QSignalBlocker block(SpinEdit2);
        SpinEdit2->setValue(s->Parameter);
    }
}

void SelectedFramePage::showNoEntry()
{
    // Setting the flag makes pushCurrentCellColour and previousColour refuse this cell.
    mDocument.position().SelectionEmpty = 1;
    GroupBox9->hide();
    GroupBox6->hide();
    Button2->setEnabled(false);
    mCommand("AMakePrevCol")->setEnabled(false);
    SpinEdit2->setEnabled(false);
    mCommand("ADelFrame")->setEnabled(false);
    mCommand("AAddNewFrame")->setEnabled(true);
}

void SelectedFramePage::setTrackBarColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    {
        // Stored values may exceed 15 in a file; the track bars show them limited.
        const QSignalBlocker b1(TrackBar1), b2(TrackBar2), b3(TrackBar3);
        // For example, a stored red of 20 is limited to 15, which puts the bar at position 0,
        // where it reads 15. The blockers keep trackBarChanged from pushing.
        TrackBar1->setValue(15 - std::min<int>(red, 15));
        TrackBar2->setValue(15 - std::min<int>(green, 15));
        TrackBar3->setValue(15 - std::min<int>(blue, 15));
    }
    // Showing is not editing: the values go to the edits and the preview, not the document.
    Edit2->setText(QString::number(valueOf(TrackBar1)));
    Edit3->setText(QString::number(valueOf(TrackBar2)));
    Edit4->setText(QString::number(valueOf(TrackBar3)));
    showPreviewColour();
}

void SelectedFramePage::pushCurrentCellColour(const model::Colour &colour, const QString &text, int mergeId)
{
    const EditingPosition &pos = mDocument.position();
    const model::TGlowshow *g = mDocument.current();
    model::Colour stored;
    // Nothing is pushed without a selected cell, a glowshow, an entry or a readable stored colour,
    // or when the colour equals the stored one. Redrawing or retyping the same colour therefore
    // adds no step.
    if (pos.SelectionEmpty != 0 || !g || (!currentFrameEntry() && !currentStep()) ||
        !model::cellColour(*g, pos.CurrentFrame, pos.CurrentElement, stored) || stored == colour)
        return;
    // mergeId defaults to -1 for the commands that are single steps.
    mDocument.push(model::SetCellColour{pos.CurrentGlowshow, pos.CurrentFrame, pos.CurrentElement, colour}, text,
                   mergeId);
}

void SelectedFramePage::trackBarChanged(QSlider *trackBar, QLineEdit *valueEdit, std::uint8_t model::Colour::*channel,
                                        int mergeId)
{
    const EditingPosition &pos = mDocument.position();
    // For example, position 3 writes 12 into the value edit.
    const int v = valueOf(trackBar);
    valueEdit->setText(QString::number(v));
    const model::TGlowshow *g = mDocument.current();
    model::Colour colour;
    // Starts from the cell's stored colour and replaces one channel, so the other two channels
    // keep their stored values even when these exceed 15.
    if (g && model::cellColour(*g, pos.CurrentFrame, pos.CurrentElement, colour)) {
        colour.*channel = std::uint8_t(v);
        pushCurrentCellColour(colour, mText("StepColour"), mergeId);
    }
    // The preview follows the bars even when nothing was pushed.
    showPreviewColour();
}

void SelectedFramePage::showPreviewColour()
{
    // ScreenColor packs the three 0..15 values into one number, which the next line splits back
    // into bytes.
    const std::uint32_t c = model::ScreenColor(std::uint8_t(valueOf(TrackBar1)), std::uint8_t(valueOf(TrackBar2)),
                                               std::uint8_t(valueOf(TrackBar3)));
    QPalette palette = Shape1->palette();
    // Red is read from the lowest byte, green from the next and blue from the third. For example,
    // 0x00FF8000 gives red 0, green 0x80 and blue 0xFF.
    palette.setColor(QPalette::Window, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    Shape1->setPalette(palette);
}

bool SelectedFramePage::previousColour(model::Colour &colour) const
{
    const EditingPosition &pos = mDocument.position();
    const model::TGlowshow *g = mDocument.current();
    // Returns false in the first column, without a selected cell, or when the column before has no
    // colour for this element.
    return g && pos.CurrentFrame > 0 && !pos.SelectionEmpty &&
           model::cellColour(*g, pos.CurrentFrame - 1, pos.CurrentElement, colour);
}

void SelectedFramePage::updatePrevColourButton()
{
    // There is no previous colour in the first column, or where the element has no entry
    // in the column before.
    model::Colour colour;
    const bool available = previousColour(colour);
    mCommand("AMakePrevCol")->setEnabled(available);
    Button2->setEnabled(available);
}

void SelectedFramePage::AMakePrevCol()
{
    if (model::Colour colour; previousColour(colour))
        pushCurrentCellColour(colour, stepName(mCommand("AMakePrevCol")));
}

void SelectedFramePage::AMakeOn_Off()
{
    const EditingPosition &pos = mDocument.position();
    const model::TGlowshow *g = mDocument.current();
    model::Colour colour;
    if (!g || (!currentFrameEntry() && !currentStep()) ||
        !model::cellColour(*g, pos.CurrentFrame, pos.CurrentElement, colour))
        return;
    // An all-zero colour becomes 15, 15, 15, and any other colour becomes all zero. For example,
    // {0, 0, 3} switches off.
    const std::uint8_t v = colour == model::Colour{} ? 15 : 0;
    mDocument.push(model::SetCellColour{pos.CurrentGlowshow, pos.CurrentFrame, pos.CurrentElement, {v, v, v}},
                   stepName(mCommand("AMakeOn_Off")));
}

void SelectedFramePage::SpinEdit2Change()
{
    const EditingPosition &pos = mDocument.position();
    // The spin box is enabled only for a rhythm cell, so other cells never push a parameter.
    if (!SpinEdit2->isEnabled())
        return;
    // Clamping keeps the value inside the uint8_t range of the step parameter.
    const auto parameter = std::uint8_t(std::clamp(SpinEdit2->value(), 0, 255));
    // A step is pushed only when the parameter differs from the stored one.
    if (const model::TClubStep *s = currentStep(); s && s->Parameter != parameter)
        mDocument.push(model::SetStepParameter{pos.CurrentGlowshow, pos.CurrentFrame, pos.CurrentElement, parameter},
                       mText("StepParameter"), MergeParameter);
}

void SelectedFramePage::editCurrentFrame(const char *command, bool (*change)(model::TFrame &, std::uint8_t))
{
    const EditingPosition &pos = mDocument.position();
    const model::TGlowshow *g = mDocument.current();
    // Only normal glowshows hold frames, and rhythm glowshows are edited elsewhere.
    if (!g || g->Kind != model::KindNormal)
        return;
    // A glowshow without frames shows one empty column; the first entry put there gives the
    // glowshow that frame, in the same step.
    const bool noFrames = g->FrameCount == 0 && g->Frames.empty() && pos.CurrentFrame == 0;
    // Only frames that are both counted and stored can be edited. For example, with FrameCount 3
    // and two stored frames, only columns 0 and 1 can be edited.
    if (!noFrames && pos.CurrentFrame >= std::min<std::size_t>(g->FrameCount, g->Frames.size()))
        return;
    model::TFrame frame = noFrames ? model::TFrame{} : g->Frames[pos.CurrentFrame];
    // The change works on a copy, and when it reports no change no step is pushed.
    if (!change(frame, pos.CurrentElement))
        return;
    const QString text = stepName(mCommand(command));
    // beginStep and endStep bracket the column count and the new frame, so one undo removes both
    // of them.
    if (noFrames) {
        mDocument.history().beginStep(text);
        mDocument.push(model::SetColumnCount(pos.CurrentGlowshow, 1), text);
    }
    mDocument.push(model::ReplaceFrame{pos.CurrentGlowshow, pos.CurrentFrame, pos.CurrentElement, std::move(frame)},
                   text);
    if (noFrames)
        mDocument.history().endStep();
}

void SelectedFramePage::AAddNewFrame()
{
    const model::TGlowshow *g = mDocument.current();
    if (!g)
        return;
    // A rhythm element lives in every step or in none.
    if (g->Kind == model::KindRhythm)
        mCommand("AAddAllFrames")->trigger();
    else
        editCurrentFrame("AAddNewFrame", model::addFrameEntry);
}

void SelectedFramePage::ADelFrame()
{
    // editCurrentFrame already refuses rhythm glowshows, which cannot lose a single entry.
    editCurrentFrame("ADelFrame", model::removeFrameEntry);
}

void SelectedFramePage::showTexts(const settings::LanguageTexts &texts)
{
    showCaptions(texts, {{GroupBox6, 35}, {Label3, 36}, {GroupBox3, 38}, {GroupBox9, 44}});
}

void SelectedFramePage::setColourTextCaption(const QString &caption)
{
    ColourTextLabel->setText(caption);
}

} // namespace editor
