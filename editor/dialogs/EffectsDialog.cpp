/*
 * Builds the effects dialog: a list of effect kinds and presets, a form of effect parameters, a
 * choice between the selected frames and new frames, and a preview. Every field change calls
 * `refresh`. It copies the target glowshow into a one-glowshow scratch document, applies the
 * effect edit there and plays the result, so the real document is used only when Ok computes the
 * edit against it. `setParameters` fills the fields with `mFilling` set, so their change signals
 * do not refresh or reshape the form at each step, then refreshes once. The effect on show is
 * saved as text on every close and read back on the next construction.
 */
#include "editor/dialogs/EffectsDialog.h"

#include "editor/widgets/ColourButton.h"
#include "editor/widgets/ColourEditor.h"
#include "editor/dialogs/EffectPreview.h"
#include "editor/widgets/ErrorBox.h"
#include "effects/EffectText.h"
#include "model/Timing.h"
#include "profiles/Profile.h"
#include "settings/SettingsStore.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <climits>

namespace editor {

namespace {

using effects::Effect;
using effects::Key;

// Indexed by the `Effect` value; the kind list's rows are added in the same order, so row i stands
// for `Effect(i)`.
constexpr std::array<const char *, effects::EffectCount> EffectKeys = {
    "EffectSolid",   "EffectGradient", "EffectPulse",   "EffectBlink",     "EffectChase",
    "EffectRainbow", "EffectTwinkle",  "EffectFlicker", "EffectHeartbeat", "EffectWash"};

// `buildParameters` gives colour button i the starting colour `StartColours[i]`.
const std::array<model::Colour, 8> StartColours = {
    {{15, 0, 0}, {0, 0, 15}, {0, 15, 0}, {15, 15, 0}, {0, 15, 15}, {15, 0, 15}, {15, 15, 15}, {0, 0, 0}}};

// An effect with no explicit ease shows InOut for Pulse and Linear for every other effect.
effects::Ease easeOf(const effects::EffectParameters &p)
{
    return p.ease.value_or(p.effect == Effect::Pulse ? effects::Ease::InOut : effects::Ease::Linear);
}

// Only these effects take their colour count from the stops spin box; `parameters()` gives every
// other effect exactly two colours.
bool readsStops(Effect effect)
{
    return effect == Effect::Gradient || effect == Effect::Wash;
}

// The effects whose cycles can fall on a song's marks.
bool beatsWithMarks(Effect effect)
{
    return effect == Effect::Pulse || effect == Effect::Blink || effect == Effect::Chase || effect == Effect::Heartbeat;
}

} // namespace

QString EffectsDialog::effectCaption(Effect effect, const Texts &text)
{
    return text(EffectKeys[std::size_t(effect)]);
}

EffectsDialog::EffectsDialog(const EffectsScope &scope, settings::SettingsStore &settings, Texts text, QWidget *parent)
    : QDialog(parent), mScope(scope), mSettings(settings), mText(std::move(text))
{
    setObjectName(QStringLiteral("EffectsDialog"));
    setWindowTitle(mText("EffectsTitle"));
    // The scratch document has one glowshow slot, which `refresh` overwrites with a fresh copy of
    // the target each time.
    mScratch.Glowshows.resize(1);
    mScratch.GlowFile.GlowshowCount = 1;

    mPreview = new EffectPreview(scope.profile, scope.images);
    mPreview->setObjectName(QStringLiteral("EffectPreview"));

    auto *middle = new QVBoxLayout;
    middle->addWidget(buildParameters());
    middle->addWidget(buildFrames());
    middle->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->addWidget(buildPresets());
    columns->addLayout(middle);
    columns->addWidget(mPreview, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("EffectsApply"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("EffectsCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &EffectsDialog::accepted);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(buttons);

    // This must run after the form exists and before `setParameters`, because it switches the form
    // through every effect's rows and changes the stops value for a moment.
    fitEveryEffect();
    // The effect shown when the dialog was last closed, else a gradient.
    std::optional<effects::EffectParameters> start =
        effects::parseEffectText(settings::readLastEffect(mSettings).toStdString());
    // A missing or unparsable saved text leaves `start` empty; the fallback is a two-stop gradient
    // in the first two starting colours.
    if (!start) {
        start.emplace();
        start->effect = Effect::Gradient;
        start->colours = {StartColours[0], StartColours[1]};
    }
    setParameters(*start);
}

// Room for the largest effect's parameters beside the whole picture, so that choosing another
// effect never pushes the picture out of the dialog.
void EffectsDialog::fitEveryEffect()
{
    const int stops = mStops->value();
    // With the maximum number of stops, each effect shows its widest colour row; the earlier value
    // is restored after the loop.
    mStops->setValue(mStops->maximum());
    int widest = 0;
    for (int e = 0; e < effects::EffectCount; ++e) {
        showRowsOf(Effect(e));
        // Rows hidden before the dialog is shown leave the layout's sizes as they were.
        mColourRow->layout()->invalidate();
        mColourRow->updateGeometry();
        mForm->invalidate();
        widest = std::max(widest, mForm->totalMinimumSize().width());
    }
    mStops->setValue(stops);
    // The width is set on the group box that holds the form, so its minimum already fits the
    // widest effect.
    mForm->parentWidget()->setMinimumWidth(widest);
}

void EffectsDialog::done(int result)
{
    // `done` runs for Ok and Cancel alike, so the effect on show is saved either way, before the
    // base class closes the dialog.
    runGuarded(this, [this] {
        settings::saveLastEffect(mSettings, QString::fromStdString(effects::effectText(parameters())));
    });
    QDialog::done(result);
}

EffectsDialog::~EffectsDialog() = default;

QWidget *EffectsDialog::buildPresets()
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    mKinds = new QListWidget;
    mKinds->setObjectName(QStringLiteral("EffectKind"));
    for (int i = 0; i < effects::EffectCount; ++i)
        mKinds->addItem(effectCaption(Effect(i), mText));
    // `setParameters` blocks this list's signals while it sets the row; the `mFilling` test also
    // keeps the rows from changing while fields are filled.
    connect(mKinds, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && !mFilling)
            showRowsOf(Effect(row));
        refresh();
    });
    mPresetList = new QListWidget;
    mPresetList->setObjectName(QStringLiteral("EffectPresets"));
    // `itemClicked` fires even on the current item, so clicking the same preset again reapplies it
    // after the fields were edited.
    connect(mPresetList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { presetChosen(mPresetList->row(item)); });
    connect(mPresetList, &QListWidget::currentRowChanged, this, [this](int row) {
        // Only user presets can be deleted; built-ins come first in `mPresets`, and each is marked
        // `builtIn`.
        mDeletePreset->setEnabled(row >= 0 && std::size_t(row) < mPresets.size() &&
                                  !mPresets[std::size_t(row)].builtIn);
    });
    auto *save = new QPushButton(mText("SavePreset"));
    save->setObjectName(QStringLiteral("EffectSavePreset"));
    connect(save, &QPushButton::clicked, this, &EffectsDialog::savePreset);
    mDeletePreset = new QPushButton(mText("DeletePreset"));
    mDeletePreset->setObjectName(QStringLiteral("EffectDeletePreset"));
    mDeletePreset->setEnabled(false);
    connect(mDeletePreset, &QPushButton::clicked, this, &EffectsDialog::deletePreset);
    layout->addWidget(mKinds, 3);
    layout->addWidget(new QLabel(mText("EffectPresets")));
    layout->addWidget(mPresetList, 2);
    auto *presetButtons = new QHBoxLayout;
    presetButtons->addWidget(save);
    presetButtons->addWidget(mDeletePreset);
    layout->addLayout(presetButtons);
    listPresets();
    return box;
}

QWidget *EffectsDialog::buildParameters()
{
    auto *box = new QGroupBox;
    mForm = new QFormLayout(box);
    const auto spin = [this](const char *name, int low, int high) {
        auto *s = new QSpinBox;
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(low, high);
        connect(s, &QSpinBox::valueChanged, this, &EffectsDialog::refresh);
        return s;
    };
    const auto combo = [this](const char *name, std::initializer_list<const char *> keys) {
        auto *c = new QComboBox;
        c->setObjectName(QString::fromLatin1(name));
        for (const char *key : keys)
            c->addItem(mText(key));
        connect(c, &QComboBox::currentIndexChanged, this, &EffectsDialog::refresh);
        return c;
    };
    mColourRow = new QWidget;
    // Four colours a line: eight in one would make the dialog wider than a small screen.
    constexpr int ColoursALine = 4;
    auto *colours = new QGridLayout(mColourRow);
    colours->setContentsMargins(0, 0, 0, 0);
    // Stops range from 2 up to the number of colour buttons.
    mStops = spin("EffectStops", 2, int(mColours.size()));
    mStops->setToolTip(mText("EffectStops"));
    // Fewer or more stops change how many colour buttons are visible. While filling, this is
    // skipped because `setParameters` calls `showRowsOf` itself at the end.
    connect(mStops, &QSpinBox::valueChanged, this, [this] {
        if (!mFilling)
            showRowsOf(parameters().effect);
    });
    colours->addWidget(mStops, 0, 0, Qt::AlignTop);
    const model::TGlowshow *g = mScope.document.glowshow(mScope.glowshow);
    // Every button offers the colours already used in the target glowshow as swatches; there are
    // none when the index names no glowshow.
    const std::vector<model::Colour> swatches = g ? glowshowColours(*g) : std::vector<model::Colour>();
    for (std::size_t i = 0; i < mColours.size(); ++i) {
        mColours[i] = new ColourButton(mText);
        mColours[i]->setSwatches(swatches);
        mColours[i]->setObjectName(QStringLiteral("EffectColour%1").arg(i + 1));
        mColours[i]->setColour(StartColours[i]);
        connect(mColours[i], &ColourButton::colourChanged, this, &EffectsDialog::refresh);
        colours->addWidget(mColours[i], int(i) / ColoursALine, 1 + int(i) % ColoursALine);
    }
    colours->setColumnStretch(1 + ColoursALine, 1);
    mCycles = spin("EffectCycles", 1, 1000);
    auto *cyclesRow = new QWidget;
    auto *cycles = new QHBoxLayout(cyclesRow);
    cycles->setContentsMargins(0, 0, 0, 0);
    mCyclesPerMark = new QCheckBox(mText("EffectCyclesPerMark"));
    mCyclesPerMark->setObjectName(QStringLiteral("EffectCyclesPerMark"));
    // Cycles per mark is offered only for a normal glowshow whose song has marks.
    mCyclesPerMark->setEnabled(g && g->Kind == model::KindNormal && !g->Song.Marks.empty());
    connect(mCyclesPerMark, &QCheckBox::toggled, this, [this](bool on) {
        // While it is checked, `refresh` writes the mark count into the cycles box, so the box is
        // not editable.
        mCycles->setEnabled(!on);
        refresh();
    });
    cycles->addWidget(mCycles);
    cycles->addWidget(mCyclesPerMark);
    mDuty = spin("EffectDuty", 0, 100);
    mWidth = spin("EffectWidth", 1, 6);
    mDirection = combo("EffectDirection", {"DirectionForward", "DirectionBackward", "DirectionBounce"});
    mBlend = combo("EffectBlend", {"BlendRgb", "BlendHsv", "BlendHsvLong"});
    mEase = combo("EffectEase", {"EaseLinear", "EaseIn", "EaseOut", "EaseInOut"});
    mSpread = spin("EffectSpread", -360, 360);
    mDensity = spin("EffectDensity", 0, 100);
    mLow = spin("EffectLow", 0, 100);
    mSeed = spin("EffectSeed", 0, INT_MAX);
    // In the order of effects::Key.
    const std::pair<const char *, QWidget *> rows[] = {
        {"EffectColours", mColourRow},   {"EffectCycles", cyclesRow}, {"EffectDuty", mDuty}, {"EffectWidth", mWidth},
        {"EffectDirection", mDirection}, {"EffectBlend", mBlend},   {"EffectEase", mEase}, {"EffectSpread", mSpread},
        {"EffectDensity", mDensity},     {"EffectLow", mLow},       {"EffectSeed", mSeed}};
    // `showRowsOf` treats form row k as `Key(k)`, so adding, removing or reordering rows breaks
    // which rows each effect shows.
    for (const auto &[key, field] : rows)
        mForm->addRow(mText(key), field);
    return box;
}

QWidget *EffectsDialog::buildFrames()
{
    const model::TGlowshow *g = mScope.document.glowshow(mScope.glowshow);
    const int count = g ? model::columnCount(*g) : 0;
    const bool rhythm = g && g->Kind == model::KindRhythm;
    auto *box = new QGroupBox;
    auto *form = new QFormLayout(box);
    // Columns are shown 1-based; a last column before the first shows the first column twice.
    mSelectedFrames = new QRadioButton(mText("EffectRangeFrames")
                                           .arg(mScope.firstColumn + 1)
                                           .arg(std::max(mScope.lastColumn, mScope.firstColumn) + 1));
    mSelectedFrames->setObjectName(QStringLiteral("EffectSelectedFrames"));
    mNewFrames = new QRadioButton(mText("EffectNewFrames"));
    mNewFrames->setObjectName(QStringLiteral("EffectNewFrames"));
    mNewCount = new QSpinBox;
    mNewCount->setObjectName(QStringLiteral("EffectNewCount"));
    // New frames can never take the glowshow past `model::MaxCount` columns. The minimum stays 1
    // even when the glowshow is full, and then the New frames choice is disabled.
    mNewCount->setRange(1, std::max(model::MaxCount - count, 1));
    mNewCount->setValue(std::min(8, mNewCount->maximum()));
    mNewDuration = new QSpinBox;
    mNewDuration->setObjectName(QStringLiteral("EffectNewDuration"));
    mNewDuration->setRange(0, 65535);
    mNewDuration->setSingleStep(50);
    mNewDuration->setValue(100);
    mNewDuration->setEnabled(!rhythm);
    // With no selected columns, or an empty glowshow, new frames is the checked choice.
    const bool hasRange = mScope.lastColumn >= mScope.firstColumn && count > 0;
    mSelectedFrames->setEnabled(hasRange);
    mNewFrames->setEnabled(count < model::MaxCount);
    (hasRange ? mSelectedFrames : mNewFrames)->setChecked(true);
    for (QSpinBox *s : {mNewCount, mNewDuration})
        connect(s, &QSpinBox::valueChanged, this, &EffectsDialog::refresh);
    // The two radio buttons are exclusive, so the toggle of one covers a switch in either
    // direction.
    connect(mNewFrames, &QRadioButton::toggled, this, &EffectsDialog::refresh);
    auto *newRow = new QHBoxLayout;
    newRow->addWidget(mNewCount);
    newRow->addWidget(new QLabel(mText("EffectNewDuration")));
    newRow->addWidget(mNewDuration);
    form->addRow(mSelectedFrames);
    form->addRow(mNewFrames);
    form->addRow(newRow);
    return box;
}

void EffectsDialog::showRowsOf(Effect effect)
{
    // A form row is visible only when the effect's key list contains that row's key.
    const std::vector<Key> keys = effects::keysOf(effect);
    for (int k = 0; k < mForm->rowCount(); ++k)
        mForm->setRowVisible(k, std::find(keys.begin(), keys.end(), Key(k)) != keys.end());
    effects::EffectParameters p;
    p.effect = effect;
    // The probe parameters carry the current stop count, so `coloursRead` returns how many colour
    // buttons this effect uses.
    p.colours.resize(std::size_t(mStops->value()));
    mStops->setVisible(readsStops(effect));
    mCyclesPerMark->setVisible(beatsWithMarks(effect));
    const std::size_t shown = effects::coloursRead(p);
    for (std::size_t i = 0; i < mColours.size(); ++i)
        mColours[i]->setVisible(i < shown);
}

effects::EffectParameters EffectsDialog::parameters() const
{
    effects::EffectParameters p;
    // The clamp turns a missing current row (-1) into the first effect.
    p.effect = Effect(std::clamp(mKinds->currentRow(), 0, effects::EffectCount - 1));
    const int colours = readsStops(p.effect) ? mStops->value() : 2;
    for (int i = 0; i < colours; ++i)
        p.colours.push_back(mColours[std::size_t(i)]->colour());
    p.cycles = mCycles->value();
    p.duty = mDuty->value();
    p.width = mWidth->value();
    p.direction = effects::Direction(mDirection->currentIndex());
    p.blend = effects::Blend(mBlend->currentIndex());
    p.ease = effects::Ease(mEase->currentIndex());
    p.spread = mSpread->value();
    p.density = mDensity->value();
    p.low = mLow->value();
    p.seed = std::uint64_t(mSeed->value());
    return p;
}

void EffectsDialog::setParameters(const effects::EffectParameters &p)
{
    mFilling = true;
    const QSignalBlocker block(mKinds);
    mKinds->setCurrentRow(int(p.effect));
    // At least two colours are written, with `effectColour` supplying any colour the parameters
    // lack, and never more than there are buttons.
    for (std::size_t i = 0; i < std::max<std::size_t>(p.colours.size(), 2) && i < mColours.size(); ++i)
        mColours[i]->setColour(effects::effectColour(p, i));
    // For example, 1 colour gives 2 stops, and more colours than buttons give the button count.
    mStops->setValue(int(std::clamp<std::size_t>(p.colours.size(), 2, mColours.size())));
    mCycles->setValue(p.cycles);
    mDuty->setValue(p.duty);
    mWidth->setValue(p.width);
    mDirection->setCurrentIndex(int(p.direction));
    mBlend->setCurrentIndex(int(p.blend));
    mEase->setCurrentIndex(int(easeOf(p)));
    mSpread->setValue(p.spread);
    mDensity->setValue(p.density);
    mLow->setValue(p.low);
    // Seeds above `INT_MAX` show as `INT_MAX`, the spin box's maximum, so such a seed does not
    // survive a round trip through the fields.
    mSeed->setValue(int(std::min<std::uint64_t>(p.seed, INT_MAX)));
    showRowsOf(p.effect);
    mFilling = false;
    refresh();
}

effects::EffectTarget EffectsDialog::target() const
{
    const model::TGlowshow *g = mScope.document.glowshow(mScope.glowshow);
    effects::EffectTarget t;
    t.glowshow = mScope.glowshow;
    t.elements = mScope.elements;
    // Flag e-1 is set when the profile gives element e, for e from 1 to 6, a colour index of 0 or
    // more.
    for (int e = 1; e <= 6; ++e)
        t.onOff[std::size_t(e - 1)] = mScope.profile.ElementColors[e] >= 0;
    if (mNewFrames->isChecked()) {
        t.insert = true;
        // New frames go after the current column, or at column 0 when the glowshow has no columns.
        t.firstColumn = g && model::columnCount(*g) > 0 ? mScope.currentColumn + 1 : 0;
        t.columns = mNewCount->value();
        t.newDuration = std::uint16_t(mNewDuration->value());
    } else {
        t.firstColumn = mScope.firstColumn;
        // For example, first 3 and last 5 give 3 columns.
        t.columns = mScope.lastColumn - mScope.firstColumn + 1;
    }
    return t;
}

// The preview plays the copy with the effect; the document itself is not touched.
void EffectsDialog::refresh()
{
    if (mFilling)
        return;
    const model::TGlowshow *g = mScope.document.glowshow(mScope.glowshow);
    if (!g)
        return;
    // The cycles box follows the mark count, at least 1. The blocker keeps this write from calling
    // `refresh` again.
    if (mCyclesPerMark->isChecked() && beatsWithMarks(parameters().effect)) {
        const QSignalBlocker block(mCycles);
        mCycles->setValue(std::max(marksInTarget(), 1));
    }
    mScratch.Glowshows[0] = *g;
    effects::EffectTarget t = target();
    // The copy lives at index 0 of the scratch document, so the target is pointed there.
    t.glowshow = 0;
    // When `effectEdit` gives no edit, the unchanged copy is previewed.
    if (std::optional<model::SpliceColumns> edit = effects::effectEdit(mScratch, t, parameters()))
        edit->apply(mScratch);
    // The glowshow is moved out of the scratch document; the next refresh copies it in again
    // before use.
    mPreview->play(std::move(mScratch.Glowshows[0]), t.firstColumn, t.columns, t.elements);
}

int EffectsDialog::marksInTarget() const
{
    const model::TGlowshow *g = mScope.document.glowshow(mScope.glowshow);
    if (!g || g->Song.Marks.empty())
        return 0;
    // The track named "Beats" is used; if there is none, the negative result falls back to the
    // first track.
    const int named = model::markTrackNamed(g->Song, "Beats");
    const model::MarkTrack &track = g->Song.Marks[std::size_t(std::max(named, 0))];
    const model::Timeline timeline = model::timelineOf(*g);
    const effects::EffectTarget t = target();
    // A first column equal to `frames()` is allowed, as an insertion at the end, so `starts` is
    // read at that end position too.
    if (t.firstColumn < 0 || t.firstColumn > timeline.frames())
        return 0;
    const std::int64_t from = timeline.starts[std::size_t(t.firstColumn)];
    // Inserted frames span columns × duration from the start, for example 8 × 100 ms = 800 ms.
    // Otherwise the span ends where the column after the range starts, capped at `frames()`.
    const std::int64_t to = t.insert ? from + std::int64_t(t.columns) * t.newDuration
                                     : timeline.starts[std::size_t(std::min(t.firstColumn + t.columns, timeline.frames()))];
    const std::vector<std::int32_t> marks = model::glowshowTimes(track.TimesMs, g->Song.OffsetMs);
    // Marks are shifted by the song offset, then counted in the half-open span [from, to).
    return int(std::count_if(marks.begin(), marks.end(), [&](std::int32_t m) { return m >= from && m < to; }));
}

void EffectsDialog::accepted()
{
    // The edit is now computed against the real document and kept in `mEdit`; the scratch copy is
    // not used.
    mEdit = effects::effectEdit(mScope.document, target(), parameters());
    accept();
}

QString EffectsDialog::stepName() const
{
    return effectCaption(parameters().effect, mText);
}

void EffectsDialog::listPresets()
{
    // Built-ins come first, then user presets, so a list row indexes `mPresets` directly.
    mPresets = builtInPresets(mText);
    for (EffectPreset &p : readPresets(mSettings))
        mPresets.push_back(std::move(p));
    // The blocker keeps clearing and refilling from running the row-changed handler, which reads
    // `mPresets`.
    const QSignalBlocker block(mPresetList);
    mPresetList->clear();
    for (const EffectPreset &p : mPresets)
        mPresetList->addItem(p.name);
    mDeletePreset->setEnabled(false);
}

void EffectsDialog::presetChosen(int row)
{
    if (row < 0 || std::size_t(row) >= mPresets.size())
        return;
    // Preset text that does not parse is ignored, and the fields stay as they were.
    if (const auto p = effects::parseEffectText(mPresets[std::size_t(row)].effect))
        setParameters(*p);
}

void EffectsDialog::savePreset()
{
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("PresetNameDialog"));
    ask.setWindowTitle(mText("SavePreset"));
    ask.setLabelText(mText("PresetName"));
    ask.setTextValue(effectCaption(parameters().effect, mText));
    if (ask.exec() != QDialog::Accepted)
        return;
    // `simplified` trims and collapses whitespace; a name that is left empty saves nothing.
    const QString name = ask.textValue().simplified();
    if (name.isEmpty())
        return;
    // Only user presets are read back and written, so built-ins are never stored. An existing user
    // preset with the same name gets the new effect in its place.
    std::vector<EffectPreset> own = readPresets(mSettings);
    const std::string effect = effects::effectText(parameters());
    auto same = std::find_if(own.begin(), own.end(), [&name](const EffectPreset &p) { return p.name == name; });
    if (same != own.end())
        same->effect = effect;
    else
        own.push_back({name, effect, false});
    savePresets(mSettings, own);
    listPresets();
    // A built-in with the same name would match too; `back()` picks the user's entry, since user
    // presets follow the built-ins.
    const QList<QListWidgetItem *> found = mPresetList->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty())
        mPresetList->setCurrentItem(found.back());
}

void EffectsDialog::deletePreset()
{
    const int row = mPresetList->currentRow();
    if (row < 0 || std::size_t(row) >= mPresets.size() || mPresets[std::size_t(row)].builtIn)
        return;
    // The remaining user presets keep their order. `savePresets` empties the name after the last
    // one, so the deleted entry is not read back.
    std::vector<EffectPreset> own;
    for (std::size_t i = 0; i < mPresets.size(); ++i)
        if (!mPresets[i].builtIn && i != std::size_t(row))
            own.push_back(mPresets[i]);
    savePresets(mSettings, own);
    listPresets();
}

} // namespace editor
