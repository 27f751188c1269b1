// The effects dialog's "one cycle per mark": the cycles of a pulse, blink, chase or heartbeat
// become the number of the song's marks within the frames the effect fills.
#include "EditorFixture.h"

#include "editor/dialogs/EffectsDialog.h"
#include "preview/BitmapPictureSink.h"
#include "preview/QtDrawingSurface.h"
#include "profiles/Skin.h"
#include "settings/EditorTexts.h"
#include "settings/LanguageFile.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

namespace editor_test {
namespace {

using EffectCyclesOnMarksTest = EditorFixture;

TEST_F(EffectCyclesOnMarksTest, OneCyclePerMarkCountsTheMarksInTheFramesTheEffectFills)
{
    // Frames start at 0, 100, 300 and 400 ms and end at 700. The song starts 50 ms before the
    // glowshow: its marks fall at -50 (left out), 0, 100, 300, 600 and 850 ms of the glowshow.
    model::TDocument doc = documentOf({normalGlowshow(
        1, {frame(100, {entry(1, 1, 1, 1)}), frame(200, {}), frame(100, {}), frame(300, {entry(2, 5, 5, 5)})})});
    // The song starts 50 ms before the glowshow. The expected counts below equal the number of
    // Beats marks alone in each range.
    doc.Glowshows[0].Song = {"song.wav", 50, {{"Onsets", {0, 400}, {"", ""}, ""}, {"Beats", {0, 50, 150, 350, 650, 900}, std::vector<std::string>(6), ""}}, ""};
    // Ranges are half-open. Frames 0 to 0 cover 0 to 100 ms and count the mark at 0 but not the
    // one at 100. Frames 1 to 2 cover 100 to 400 ms and hold 100 and 300, so 2. Frame 3 covers 400
    // to 700 ms and holds only 600, so 1.
    const struct {
        effects::Effect effect;
        int first, last;
        bool newFrames;
        bool offered;
        int cycles;
    } cases[] = {
        {effects::Effect::Pulse, 0, 3, false, true, 4},
        {effects::Effect::Chase, 1, 2, false, true, 2},
        {effects::Effect::Blink, 0, 0, false, true, 1},
        {effects::Effect::Heartbeat, 3, 3, false, true, 1},
        // Three new frames of 100 ms after the last: 700 to 1000 ms.
        {effects::Effect::Pulse, 0, 3, true, true, 1},
        {effects::Effect::Solid, 0, 3, false, false, 0},
        {effects::Effect::Rainbow, 0, 3, false, false, 0},
    };
    profiles::TProfile profile;
    profile.ProfileName = "Motorola (All Models)";
    preview::QtDrawingSurface pictures;
    preview::BitmapPictureSink sink(pictures);
    // Loads the profile's skin pictures into pictures, whose images the scope hands to the dialog.
    profiles::ALoadProfilePics(profile, GLOW_DATA_DIR "/", sink);
    settings::SettingsStore store(settingsFile);
    // An empty LanguageTexts makes editorText fall back to the built-in English of each key.
    const auto english = [](std::string_view key) { return editor::editorText(settings::LanguageTexts{}, key); };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.effect) << " frames " << c.first << "-" << c.last
                                        << (c.newFrames ? " new" : ""));
        const editor::EffectsScope scope{doc, 0, c.first, c.last, {1, 2}, 3, profile, pictures.images()};
        editor::EffectsDialog dialog(scope, store, english);
        dialog.show();
        // The list's rows follow the order of effects::Effect, so the enum value is the row.
        dialog.findChild<QListWidget *>(QStringLiteral("EffectKind"))->setCurrentRow(int(c.effect));
        if (c.newFrames) {
            dialog.findChild<QRadioButton *>(QStringLiteral("EffectNewFrames"))->setChecked(true);
            dialog.findChild<QSpinBox *>(QStringLiteral("EffectNewCount"))->setValue(3);
            dialog.findChild<QSpinBox *>(QStringLiteral("EffectNewDuration"))->setValue(100);
        }
        auto *perMark = dialog.findChild<QCheckBox *>(QStringLiteral("EffectCyclesPerMark"));
        ASSERT_NE(perMark, nullptr);
        // The box is shown only in the pulse, blink, chase and heartbeat cases; Solid and Rainbow
        // hide it.
        EXPECT_EQ(perMark->isVisible(), c.offered);
        if (!c.offered)
            continue;
        auto *cycles = dialog.findChild<QSpinBox *>(QStringLiteral("EffectCycles"));
        // 7 differs from every expected count, so the check below sees the box replace it.
        cycles->setValue(7);
        // Ticking the box sets the cycles to the mark count and locks the spin box; the dialog's
        // parameters carry that count.
        perMark->click();
        EXPECT_EQ(cycles->value(), c.cycles);
        EXPECT_FALSE(cycles->isEnabled());
        EXPECT_EQ(dialog.parameters().cycles, c.cycles);
        // Unticking hands the spin box back to the user.
        perMark->click();
        EXPECT_TRUE(cycles->isEnabled());
    }
}

TEST_F(EffectCyclesOnMarksTest, AGlowshowWithoutMarksDoesNotOfferIt)
{
    const model::TDocument doc = documentOf({normalGlowshow(1, {frame(100, {})})});
    profiles::TProfile profile;
    preview::QtDrawingSurface pictures;
    settings::SettingsStore store(settingsFile);
    const editor::EffectsScope scope{doc, 0, 0, 0, {1}, 0, profile, pictures.images()};
    // The texts function echoes the key, so no language lookup is involved.
    editor::EffectsDialog dialog(scope, store, [](std::string_view key) { return QString::fromLatin1(key.data(), qsizetype(key.size())); });
    // The dialog is never shown here, so the box is checked for being disabled rather than hidden.
    EXPECT_FALSE(dialog.findChild<QCheckBox *>(QStringLiteral("EffectCyclesPerMark"))->isEnabled());
}

} // namespace
} // namespace editor_test
