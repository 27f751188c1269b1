/*
 * Keeps the editor's persistent choices as text values in a QSettings store: the registry on
 * Windows, an INI file elsewhere or at a given path. readText and writeText are the only way to
 * the store. They turn a group and name into the key "group/name" and raise SettingsError for a
 * value that is not text or for a failed write. The free functions on top give each choice its
 * group, name, default and text form, such as Base64 for the window geometry and File1..File8 for
 * the recent files.
 */
#include "SettingsStore.h"

#include "profiles/IniFile.h"
#include "profiles/Profile.h"

#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <cstdint>

namespace settings {

namespace {

QString keyOf(const QString &group, const QString &name)
{
    return group + QLatin1Char('/') + name;
}

std::string quoted(const QString &name)
{
    // Only the name goes into the message, not the group.
    return "'" + name.toStdString() + "'";
}

} // namespace

SettingsStore::SettingsStore()
{
#ifdef Q_OS_WIN
    mSettings = std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\Glowshow Editor 2"),
                                            QSettings::NativeFormat);
#else
    mSettings = std::make_unique<QSettings>(defaultIniPath(), QSettings::IniFormat);
#endif
}

SettingsStore::SettingsStore(const QString &iniPath)
    : mSettings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::defaultIniPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Glowshow Editor 2/settings.ini");
}

QString SettingsStore::location() const
{
    return mSettings->fileName();
}

std::optional<QString> SettingsStore::readText(const QString &group, const QString &name) const
{
    const QString key = keyOf(group, name);
    // A missing key gives nullopt so that callers choose their own default; an empty stored value
    // still comes back as empty text.
    if (!mSettings->contains(key))
        return std::nullopt;
    const QVariant value = mSettings->value(key);
    // Text is what we write; lists ("a, b"), numbers of the registry, byte arrays and
    // @Variant values were put there by something else.
    if (value.typeId() != QMetaType::QString)
        throw SettingsError("Invalid data type for " + quoted(name));
    return value.toString();
}

void SettingsStore::writeText(const QString &group, const QString &name, const QString &value)
{
    const QString key = keyOf(group, name);
    // The start-up stores all three choices; rewriting an unchanged file three times on
    // every start only costs time. A store that failed keeps reporting it.
    const QVariant stored = mSettings->value(key);
    // The write is skipped only when the same text is already stored and the store has shown no
    // error so far.
    if (stored.typeId() == QMetaType::QString && stored.toString() == value &&
        mSettings->status() == QSettings::NoError)
        return;
    mSettings->setValue(key, value);
    // The sync flushes to the registry or file at once, so the status checked next reflects this
    // write.
    mSettings->sync();
    // A status sticks once set, so a store that failed once keeps failing: better than
    // reporting a later write as stored when it may not be.
    if (mSettings->status() != QSettings::NoError)
        throw SettingsError("Failed to set data for " + quoted(name));
}

bool hideUnusedSlotsFrom(const std::optional<QString> &stored)
{
    if (!stored)
        return true;
    std::int32_t value = 0;
    // Parsed by the profile integer rule: "0", "$0" and "0x0" give false, and "1", "-3" or "0x1F"
    // give true. Text such as "yes" falls back to true.
    if (!profiles::parseProfileInteger(stored->toStdString(), value))
        return true;
    return value != 0;
}

std::string readStoredLanguage(const SettingsStore &store)
{
    // The default applies only to a missing value; a stored empty text gives an empty language
    // name.
    return store.readText(ProfileSettingsGroup, LanguageValue).value_or(DefaultLanguage).toStdString();
}

std::string readStoredProfile(const SettingsStore &store)
{
    return store.readText(ProfileSettingsGroup, ProfileValue)
        .value_or(QString::fromUtf8(profiles::DefaultProfileName))
        .toStdString();
}

bool readStoredHideUnusedSlots(const SettingsStore &store)
{
    return hideUnusedSlotsFrom(store.readText(OptionsGroup, HideUnusedSlotsValue));
}

void saveOptions(SettingsStore &store, const std::string &language, const std::string &profileName,
                 bool hideUnusedSlots)
{
    store.writeText(ProfileSettingsGroup, LanguageValue, QString::fromStdString(language));
    store.writeText(ProfileSettingsGroup, ProfileValue, QString::fromStdString(profileName));
    // Each value is written and synced on its own, so a failure on a later one leaves the earlier
    // ones stored.
    store.writeText(OptionsGroup, HideUnusedSlotsValue, hideUnusedSlots ? QStringLiteral("1") : QStringLiteral("0"));
}

QByteArray readWindowGeometry(const SettingsStore &store)
{
    // A missing value gives an empty array. Latin-1 is enough because Base64 text is plain ASCII.
    return QByteArray::fromBase64(store.readText(WindowGroup, GeometryValue).value_or(QString()).toLatin1());
}

void saveWindowGeometry(SettingsStore &store, const QByteArray &geometry)
{
    store.writeText(WindowGroup, GeometryValue, QString::fromLatin1(geometry.toBase64()));
}

namespace {

QString recentValue(int n)
{
    return QStringLiteral("File%1").arg(n);
}

} // namespace

QStringList readRecentFiles(const SettingsStore &store)
{
    QStringList files;
    for (int n = 1; n <= MaxRecentFiles; ++n) {
        const QString file = store.readText(RecentFilesGroup, recentValue(n)).value_or(QString());
        // Empty slots and repeats are skipped, so slots "a", "", "b", "a" read as "a", "b", in the
        // order of File1 onwards.
        if (!file.isEmpty() && !files.contains(file))
            files << file;
    }
    return files;
}

void saveRecentFiles(SettingsStore &store, const QStringList &files)
{
    for (int n = 1; n <= MaxRecentFiles; ++n)
        store.writeText(RecentFilesGroup, recentValue(n), n <= files.size() ? files[n - 1] : QString());
}

QStringList withRecentFile(QStringList files, const QString &file)
{
    // Removing every copy first keeps the file once: ["b","a","c"] with "a" gives ["a","b","c"]. A
    // ninth entry is then dropped from the end.
    files.removeAll(file);
    files.prepend(file);
    while (files.size() > MaxRecentFiles)
        files.removeLast();
    return files;
}

QString readLastFolder(const SettingsStore &store, const QString &kind)
{
    // kind is used as it stands as the value name within group "Folders".
    return store.readText(FoldersGroup, kind).value_or(QString());
}

void saveLastFolder(SettingsStore &store, const QString &kind, const QString &folder)
{
    store.writeText(FoldersGroup, kind, folder);
}

QString readLastEffect(const SettingsStore &store)
{
    return store.readText(EffectsGroup, LastEffectValue).value_or(QString());
}

void saveLastEffect(SettingsStore &store, const QString &effect)
{
    store.writeText(EffectsGroup, LastEffectValue, effect);
}

} // namespace settings
