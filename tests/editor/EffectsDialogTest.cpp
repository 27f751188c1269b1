/*
 * Drives the effects dialog through its named controls and checks what it hands back. The dialog
 * never touches the document it is given: OK yields at most one SpliceColumns edit, which the
 * tests apply to a copy, and Cancel yields none. Other tests cover the live preview of the range,
 * presets kept in the settings store, and the main window's Ctrl+E command pushing one undo step.
 * They also check the layout of every effect's parameters and the effect remembered between
 * openings. open() builds a scope on a four-frame glowshow and shows the dialog; colour buttons
 * open a modal editor, answered through a queued handler.
 */
#include "EditorFixture.h"

#include "editor/widgets/ColourButton.h"
#include "editor/document/EditHistory.h"
#include "settings/EditorTexts.h"
#include "editor/dialogs/EffectPreview.h"
#include "editor/dialogs/EffectsDialog.h"
#include "effects/EffectText.h"
#include "model/Clip.h"
#include "model/GlowFile.h"
#include "preview/BitmapPictureSink.h"
#include "preview/QtDrawingSurface.h"
#include "profiles/Skin.h"
#include "settings/LanguageFile.h"
#include "settings/SettingsStore.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>

namespace {

using namespace editor_test;
using editor::EffectsDialog;

// Every key comes back as its built-in English, because the language texts are empty.
QString english(std::string_view key)
{
    return editor::editorText(settings::LanguageTexts{}, key);
}

// The glowshow as clip text: all columns and rows 1 to 6, one line per row. Cells are split by
// tabs, each colour is written as #RGB, and a cell is empty where the element has no entry.
std::string gridOf(const model::TGlowshow &g)
{
    return model::clipText(model::copyClip(g, {0, model::columnCount(g) - 1, 1, 6}));
}

class EffectsDialogTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Frames of 100, 200, 100 and 300 ms, starting at 0, 100, 300 and 400 ms and ending at
        // 700. Element 1 has entries in frames 0 and 1, element 2 in frames 0 and 3, the rest
        // none.
        doc = documentOf(
            {normalGlowshow(1, {frame(100, {entry(1, 1, 1, 1), entry(2, 0, 0, 0)}), frame(200, {entry(1, 2, 2, 2)}),
                                frame(100, {}), frame(300, {entry(2, 5, 5, 5)})})});
        profile.ProfileName = "Motorola (All Models)";
        preview::BitmapPictureSink sink(pictures);
        profiles::ALoadProfilePics(profile, GLOW_DATA_DIR "/", sink);
        store = std::make_unique<settings::SettingsStore>(settingsFile);
    }
    std::unique_ptr<EffectsDialog> open(int first, int last, std::vector<std::uint8_t> elements, int current = 0)
    {
        const editor::EffectsScope scope{doc, 0, first, last, std::move(elements), current, profile, pictures.images()};
        auto dialog = std::make_unique<EffectsDialog>(scope, *store, english);
        dialog->show();
        return dialog;
    }
    // Opens the colour button's editor, moves one slider and takes the colour with OK.
    void moveSlider(EffectsDialog &d, int colour, const char *slider, int value)
    {
        auto *button = d.findChild<editor::ColourButton *>(QStringLiteral("EffectColour%1").arg(colour));
        ASSERT_TRUE(button);
        // Queued before the click because the colour editor runs modally: click() returns only
        // after the handler has set the slider and accepted.
        answerNextModal([slider, value](QWidget *w) {
            w->findChild<QSlider *>(QString::fromLatin1(slider))->setValue(value);
            static_cast<QDialog *>(w)->accept();
        });
        button->click();
    }
    static void chooseEffect(EffectsDialog &d, effects::Effect effect)
    {
        // Rows are in effects::Effect order, so the enum value picks the row.
        d.findChild<QListWidget *>(QStringLiteral("EffectKind"))->setCurrentRow(int(effect));
    }

    model::TDocument doc;
    profiles::TProfile profile;
    preview::QtDrawingSurface pictures;
    std::unique_ptr<settings::SettingsStore> store;
};

} // namespace

TEST_F(EffectsDialogTest, OkGivesOneEditOfACopyAndCancelNone)
{
    // Worked grids. The opening gradient runs #F00 to #00F over element 1's four frames. The chase
    // on frames 1 and 2 shifts its two colours by one between elements 1 and 2. Two new Solid
    // frames copy frame 0 and add #F00 only for element 3, so the grid grows to six columns. The
    // last case paints #555 where element 2 already has #555, so there is no edit.
    const struct {
        const char *name;
        int first, last;
        std::vector<std::uint8_t> elements;
        std::function<void(EffectsDialog &)> steps;
        const char *button;
        const char *grid; // after the edit; empty: no edit
        const char *step;
    } cases[] = {
        {"the gradient it opens with",
         0,
         3,
         {1},
         [](EffectsDialog &) {},
         "EffectsApply",
         "#F00\t#B04\t#40B\t#00F\n#000\t\t\t#555\n\t\t\t\n\t\t\t\n\t\t\t\n\t\t\t\n",
         "Gradient"},
        {"chase, its colour 1 moved to green",
         1,
         2,
         {1, 2},
         [this](EffectsDialog &d) {
             chooseEffect(d, effects::Effect::Chase);
             moveSlider(d, 1, "ColourRed", 0);
             moveSlider(d, 1, "ColourGreen", 15);
         },
         "EffectsApply",
         "#111\t#0F0\t#00F\t\n#000\t#00F\t#0F0\t#555\n\t\t\t\n\t\t\t\n\t\t\t\n\t\t\t\n",
         "Chase"},
        {"two new frames after the current one",
         0,
         0,
         {3},
         [](EffectsDialog &d) {
             chooseEffect(d, effects::Effect::Solid);
             d.findChild<QRadioButton *>(QStringLiteral("EffectNewFrames"))->click();
             d.findChild<QSpinBox *>(QStringLiteral("EffectNewCount"))->setValue(2);
         },
         "EffectsApply",
         "#111\t#111\t#111\t#222\t\t\n#000\t#000\t#000\t\t\t#555\n\t#F00\t#"
         "F00\t\t\t\n\t\t\t\t\t\n\t\t\t\t\t\n\t\t\t\t\t\n",
         "Solid colour"},
        {"cancel",
         0,
         3,
         {1},
         [](EffectsDialog &d) { chooseEffect(d, effects::Effect::Blink); },
         "EffectsCancel",
         "",
         ""},
        {"an effect that changes nothing",
         3,
         3,
         {2},
         [this](EffectsDialog &d) {
             chooseEffect(d, effects::Effect::Solid);
             moveSlider(d, 1, "ColourRed", 5);
             moveSlider(d, 1, "ColourGreen", 5);
             moveSlider(d, 1, "ColourBlue", 5);
         },
         "EffectsApply",
         "",
         "Solid colour"},
    };
    for (const auto &c : cases) {
        // The dialog reopens on the effect last shown, so without this reset a case would start
        // from the previous case's effect instead of the gradient.
        settings::saveLastEffect(*store, QString()); // each case starts from the first effect shown
        // Comparing encoded file bytes checks the whole document at once.
        const std::vector<std::uint8_t> before = model::EncodeGlowFile(doc);
        const std::unique_ptr<EffectsDialog> dialog = open(c.first, c.last, c.elements);
        c.steps(*dialog);
        EXPECT_EQ(model::EncodeGlowFile(doc), before) << c.name << ": untouched while open";
        dialog->findChild<QPushButton *>(QString::fromLatin1(c.button))->click();
        EXPECT_EQ(model::EncodeGlowFile(doc), before) << c.name << ": the dialog only gives the edit";
        // An empty expected grid means no edit is expected.
        ASSERT_EQ(dialog->edit().has_value(), *c.grid != '\0') << c.name;
        if (!dialog->edit())
            continue;
        EXPECT_EQ(dialog->stepName(), c.step);
        // Applied to a copy so the fixture's doc stays the same for the next case.
        model::TDocument applied = doc;
        model::SpliceColumns edit = *dialog->edit();
        edit.apply(applied);
        EXPECT_EQ(gridOf(applied.Glowshows[0]), c.grid) << c.name;
    }
}

TEST_F(EffectsDialogTest, APreviewPlaysTheRangeWithEveryChangeAtOnce)
{
    // Range frames 1 to 3, lasting 200, 100 and 300 ms, for elements 1 and 2.
    const std::unique_ptr<EffectsDialog> dialog = open(1, 3, {1, 2});
    editor::EffectPreview *preview = dialog->preview();
    EXPECT_EQ(preview->timer()->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(preview->timer()->objectName(), QStringLiteral("EffectPreviewTimer"));
    EXPECT_TRUE(preview->timer()->isActive());
    EXPECT_EQ(preview->shownColumn(), 1);
    EXPECT_EQ(preview->timer()->interval(), 200) << "frame 2 lasts 200 ms";
    const QImage red = preview->surface().frontBuffer();
    model::Colour colour;
    // Reads frame 1, element 2 of the glowshow the preview plays, which carries the effect's
    // colours rather than the document's; the opening gradient makes it red.
    ASSERT_TRUE(model::cellColour(preview->shownGlowshow(), 1, 2, colour));
    EXPECT_EQ(colour, (model::Colour{15, 0, 0}));
    auto *strip = dialog->findChild<QWidget *>(QStringLiteral("EffectStrip"));
    const QImage redStrip = strip->grab().toImage();

    // Turning colour 1 from red to yellow must redraw the strip and the device picture and restart
    // from the range's first frame.
    moveSlider(*dialog, 1, "ColourGreen", 15);
    EXPECT_NE(strip->grab().toImage(), redStrip) << "the strip shows the change";
    ASSERT_TRUE(model::cellColour(preview->shownGlowshow(), 1, 2, colour));
    EXPECT_EQ(colour, (model::Colour{15, 15, 0}));
    EXPECT_NE(preview->surface().frontBuffer(), red) << "the device picture shows the change";
    EXPECT_EQ(preview->shownColumn(), 1) << "a change plays the range from its start";

    // Emitting timeout directly steps the preview one frame without waiting; each step takes the
    // next frame's duration as its interval.
    QMetaObject::invokeMethod(preview->timer(), "timeout");
    EXPECT_EQ(preview->shownColumn(), 2);
    EXPECT_EQ(preview->timer()->interval(), 100);
    QMetaObject::invokeMethod(preview->timer(), "timeout");
    // Two more steps pass frame 3 and wrap to column 1, the start of the range.
    QMetaObject::invokeMethod(preview->timer(), "timeout");
    EXPECT_EQ(preview->shownColumn(), 1) << "it loops";
}

TEST_F(EffectsDialogTest, PresetsAreSavedChosenAndDeleted)
{
    const std::unique_ptr<EffectsDialog> dialog = open(0, 3, {1, 2});
    auto *presets = dialog->findChild<QListWidget *>(QStringLiteral("EffectPresets"));
    auto *remove = dialog->findChild<QPushButton *>(QStringLiteral("EffectDeletePreset"));
    // Four built-in presets; the store holds only presets the user saved.
    ASSERT_EQ(presets->count(), 4);
    presets->setCurrentRow(0);
    EXPECT_FALSE(remove->isEnabled()) << "built-in presets stay";

    chooseEffect(*dialog, effects::Effect::Chase);
    dialog->findChild<QSpinBox *>(QStringLiteral("EffectWidth"))->setValue(2);
    answerNextModal([](QWidget *w) {
        auto *ask = qobject_cast<QInputDialog *>(w);
        ASSERT_TRUE(ask);
        // The name is saved trimmed of its spaces.
        ask->setTextValue(QStringLiteral("  Wide chase "));
        ask->accept();
    });
    dialog->findChild<QPushButton *>(QStringLiteral("EffectSavePreset"))->click();
    ASSERT_EQ(presets->count(), 5);
    EXPECT_EQ(presets->item(4)->text(), QStringLiteral("Wide chase"));
    const std::vector<editor::EffectPreset> saved = editor::readPresets(*store);
    ASSERT_EQ(saved.size(), 1u);
    // A preset is stored as the effect's text form with its parameters.
    EXPECT_EQ(saved[0].effect, "chase colours=#F00,#00F width=2");

    // itemClicked is emitted as a mouse click would, which applies the preset; built-in row 0 is a
    // blink.
    presets->itemClicked(presets->item(0));
    EXPECT_EQ(effects::effectText(dialog->parameters()), "blink colours=#F00,#00F cycles=8");
    presets->itemClicked(presets->item(4));
    EXPECT_EQ(dialog->parameters().width, 2);
    EXPECT_EQ(dialog->parameters().effect, effects::Effect::Chase);

    // Only the saved preset can be deleted; deleting it empties the store as well as the list.
    presets->setCurrentRow(4);
    ASSERT_TRUE(remove->isEnabled());
    remove->click();
    EXPECT_EQ(presets->count(), 4);
    EXPECT_TRUE(editor::readPresets(*store).empty());
}

TEST_F(EffectsDialogTest, EditEffectsPushesOneStepAndCancelNone)
{
    editor::TMForm &f = startWith(doc);
    auto *list = f.findChild<QListWidget *>(QStringLiteral("ListBox1"));
    list->setCurrentRow(0);
    auto *pages = f.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    // Selects the first glowshow and shows the page with its grid, then lets events run before the
    // command's state is checked.
    pages->setCurrentWidget(f.findChild<QWidget *>(QStringLiteral("Tab2")));
    processEvents();
    auto *action = f.findChild<QAction *>(QStringLiteral("AEffects"));
    ASSERT_TRUE(action);
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    ASSERT_TRUE(action->isEnabled());
    // The window's undo stack, empty after opening, so the counts below are the total steps
    // pushed.
    QUndoStack &stack = f.history().stack();
    const std::vector<std::uint8_t> opened = model::EncodeGlowFile(f.Document);
    const struct {
        const char *button;
        int steps;
    } cases[] = {{"EffectsCancel", 0}, {"EffectsApply", 1}};
    for (const auto &c : cases) {
        // Runs inside the command's modal dialog, so the document can be checked as untouched
        // while the dialog is open.
        answerNextModal([&](QWidget *w) {
            EXPECT_EQ(w->objectName(), QStringLiteral("EffectsDialog"));
            chooseEffect(*static_cast<EffectsDialog *>(w), effects::Effect::Rainbow);
            EXPECT_EQ(model::EncodeGlowFile(f.Document), opened) << "untouched while open";
            w->findChild<QPushButton *>(QString::fromLatin1(c.button))->click();
        });
        trigger(action);
        // Counts accumulate: 0 after Cancel, 1 once OK has been pressed.
        EXPECT_EQ(stack.count(), c.steps) << c.button;
    }
    EXPECT_EQ(stack.undoText(), QStringLiteral("Rainbow"));
    model::Colour colour;
    // Frame 2 had no entries and element 6 had none anywhere, so a colour there shows the rainbow
    // filled every frame for every shown element.
    ASSERT_TRUE(model::cellColour(f.Document.Glowshows[0], 2, 6, colour)) << "every frame, every shown element";
    stack.undo();
    EXPECT_EQ(model::EncodeGlowFile(f.Document), opened);
}

// Every effect's parameters fit beside the whole device picture, at the size the dialog opens
// with, on a screen 1024 pixels wide: choosing another effect never cuts anything.
TEST_F(EffectsDialogTest, EveryEffectsParametersFitBesideTheWholePicture)
{
    // Each effect is checked with 2 and with 8 colour stops.
    for (const int stops : {2, 8}) {
        settings::saveLastEffect(*store, QString());
        const std::unique_ptr<EffectsDialog> dialog = open(0, 3, {1, 2});
        processEvents();
        const QSize opened = dialog->size();
        EXPECT_LE(opened.width(), 1024);
        for (int e = 0; e < effects::EffectCount; ++e) {
            chooseEffect(*dialog, effects::Effect(e));
            dialog->findChild<QSpinBox *>(QStringLiteral("EffectStops"))->setValue(stops);
            processEvents();
            const std::string what = editor::EffectsDialog::effectCaption(effects::Effect(e), english).toStdString() +
                                     ", " + std::to_string(stops) + " colours";
            EXPECT_EQ(dialog->size(), opened) << what;
            auto *device = dialog->findChild<QWidget *>(QStringLiteral("EffectDevice"));
            EXPECT_GE(device->width(), preview::SurfaceWidth) << what;
            EXPECT_GE(device->height(), preview::SurfaceHeight) << what;
            // Every visible child must lie inside the dialog and be at least as wide as its
            // minimum size hint, or it would be clipped or squeezed.
            for (const QWidget *w : dialog->findChildren<QWidget *>()) {
                // Qt's own parts of a control (qt_spinbox_lineedit, …) are the control's business.
                if (!w->isVisible() || w->isWindow() || w->objectName().startsWith(QLatin1String("qt_")) ||
                    qobject_cast<const QAbstractScrollArea *>(w->parentWidget()))
                    continue;
                // The child's rectangle in the dialog's own coordinates.
                const QRect inDialog(w->mapTo(dialog.get(), QPoint()), w->size());
                EXPECT_TRUE(dialog->rect().contains(inDialog)) << what << ": " << w->objectName().toStdString();
                EXPECT_GE(w->width(), w->minimumSizeHint().width())
                    << what << ": " << w->metaObject()->className() << " " << w->objectName().toStdString();
            }
        }
    }
}

// The dialog opens on the effect it showed when it was last closed, with OK or Cancel.
TEST_F(EffectsDialogTest, TheLastEffectAndItsParametersComeBackAtTheNextOpening)
{
    // Each case reopens on what the previous case left: Cancel still saves the rainbow, and an
    // untouched OK keeps it.
    const struct {
        std::function<void(EffectsDialog &)> steps;
        const char *button;
        const char *reopened;
    } cases[] = {
        {[this](EffectsDialog &d) {
             chooseEffect(d, effects::Effect::Chase);
             d.findChild<QSpinBox *>(QStringLiteral("EffectWidth"))->setValue(2);
             moveSlider(d, 1, "ColourRed", 0);
             moveSlider(d, 1, "ColourGreen", 15);
         },
         "EffectsApply", "chase colours=#0F0,#00F width=2"},
        {[](EffectsDialog &d) {
             chooseEffect(d, effects::Effect::Rainbow);
             d.findChild<QSpinBox *>(QStringLiteral("EffectSpread"))->setValue(60);
         },
         "EffectsCancel", "rainbow spread=60"},
        {[](EffectsDialog &) {}, "EffectsApply", "rainbow spread=60"},
    };
    for (const auto &c : cases) {
        {
            const std::unique_ptr<EffectsDialog> dialog = open(0, 3, {1});
            c.steps(*dialog);
            dialog->findChild<QPushButton *>(QString::fromLatin1(c.button))->click();
        }
        const std::unique_ptr<EffectsDialog> again = open(0, 3, {1});
        EXPECT_EQ(effects::effectText(again->parameters()), c.reopened) << c.button;
        EXPECT_EQ(again->findChild<QListWidget *>(QStringLiteral("EffectKind"))->currentRow(),
                  int(again->parameters().effect));
        // reject() closes the reopened dialog with Cancel, which itself saves the effect the next
        // case opens on.
        again->reject();
    }
    // Each colour editor was answered by a queued handler, so no modal window went unhandled.
    EXPECT_TRUE(unexpectedModals.empty());
}
