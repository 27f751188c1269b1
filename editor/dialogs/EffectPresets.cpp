/*
 * Keeps effect presets: a fixed built-in list named through the text lookup, plus the user's
 * presets stored as numbered name and effect pairs in one settings group. `readPresets` stops at
 * the first empty name, and `savePresets` writes one empty name to mark the end.
 */
#include "editor/dialogs/EffectPresets.h"

#include "settings/SettingsStore.h"

namespace editor {

namespace {

const QString Group = QStringLiteral("Effect presets");

// Keys are 1-based: index 0 gives "Name1".
QString nameKey(std::size_t i)
{
    return QStringLiteral("Name%1").arg(i + 1);
}

QString effectKey(std::size_t i)
{
    return QStringLiteral("Effect%1").arg(i + 1);
}

} // namespace

std::vector<EffectPreset> builtInPresets(const std::function<QString(std::string_view)> &text)
{
    return {
        {text("PresetPolice"), "blink colours=#F00,#00F cycles=8", true},
        {text("PresetSlowRainbow"), "rainbow spread=60", true},
        {text("PresetBlueBreathe"), "pulse colours=#000,#00F cycles=2", true},
        {text("PresetHeartbeat"), "heartbeat colours=#F00,#000 cycles=2", true},
    };
}

std::vector<EffectPreset> readPresets(const settings::SettingsStore &store)
{
    std::vector<EffectPreset> presets;
    // The loop ends only at the first index whose name is missing or empty. A preset whose effect
    // value is missing reads as empty effect text.
    for (std::size_t i = 0;; ++i) {
        const std::optional<QString> name = store.readText(Group, nameKey(i));
        if (!name || name->isEmpty())
            return presets;
        presets.push_back({*name, store.readText(Group, effectKey(i)).value_or(QString()).toStdString(), false});
    }
}

void savePresets(settings::SettingsStore &store, const std::vector<EffectPreset> &presets)
{
    for (std::size_t i = 0; i < presets.size(); ++i) {
        store.writeText(Group, nameKey(i), presets[i].name);
        store.writeText(Group, effectKey(i), QString::fromStdString(presets[i].effect));
    }
    // The empty name at index `presets.size()` is the end marker. For example, saving 2 presets
    // where 3 were stored empties "Name3"; the old "Effect3" stays stored but is never read.
    store.writeText(Group, nameKey(presets.size()), QString());
}

} // namespace editor
