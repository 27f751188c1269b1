/*
 * Reads and writes the JSON file that holds each glowshow's song path, offset and mark tracks
 * beside its .pat file. Reading first parses the whole text into plain Entry records through
 * Fields, which takes the known keys off an object and keeps the others as JSON text. Any bad
 * value throws Malformed with the field's path, and readSongsFile turns that into one note before
 * the document is touched. Only after a clean parse are entries matched to glowshows by index and
 * Id and every glowshow's song replaced. Writing builds the same shape again, with the kept
 * unknown keys placed under the known ones.
 */
#include "SongsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <stdexcept>

namespace files {

namespace {

// This is the only form read: readContents refuses any other "version", and songsFileBytes writes
// this one.
constexpr int Version = 1;

// A songs file that does not read; what() starts with the field's path.
class Malformed : public std::runtime_error {
public:
    // An empty path stands for the whole file, so the text is the reason alone; otherwise it reads
    // like "glowshows[1].offsetMs: must be a whole number from ...".
    Malformed(const QString &path, const QString &why)
        : std::runtime_error((path.isEmpty() ? why : path + QStringLiteral(": ") + why).toStdString())
    {
    }
};

// item("glowshows", 2) gives "glowshows[2]", the path of a list member in messages.
QString item(const QString &path, qsizetype index)
{
    return path + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

// The keys of one object at `path`: the known ones are taken, the rest kept as they are.
class Fields {
public:
    Fields(const QJsonValue &value, QString path) : mPath(std::move(path))
    {
        if (!value.isObject())
            throw Malformed(mPath, QStringLiteral("must be an object"));
        mObject = value.toObject();
    }

    // The dotted path of a key below this object: "glowshows[0]" and "marks" give
    // "glowshows[0].marks". At the top level it is the key alone.
    QString path(const char *key) const
    {
        const QString k = QString::fromLatin1(key);
        return mPath.isEmpty() ? k : mPath + QLatin1Char('.') + k;
    }

    // Taking removes the key, so what is left at the end is exactly the keys this reader does not
    // know, for rest().
    QJsonValue take(const char *key) { return mObject.take(QLatin1String(key)); }

    // A whole number in [low, high]; `fallback` when missing, an error without one.
    std::int64_t number(const char *key, std::int64_t low, std::int64_t high,
                        std::optional<std::int64_t> fallback = std::nullopt)
    {
        // Only a missing key uses the fallback. A key that is present but null or of another type
        // still goes through wholeNumber and throws.
        const QJsonValue v = take(key);
        if (v.isUndefined() && fallback)
            return *fallback;
        return wholeNumber(v, path(key), low, high);
    }

    QString text(const char *key)
    {
        const QJsonValue v = take(key);
        // A missing text reads as empty, not as an error; the same holds for a missing list below.
        if (v.isUndefined())
            return {};
        if (!v.isString())
            throw Malformed(path(key), QStringLiteral("must be a string"));
        return v.toString();
    }

    QJsonArray array(const char *key)
    {
        const QJsonValue v = take(key);
        if (v.isUndefined())
            return {};
        if (!v.isArray())
            throw Malformed(path(key), QStringLiteral("must be a list"));
        return v.toArray();
    }

    // The keys not taken, as a JSON object's text; empty when there are none.
    std::string rest() const
    {
        // Compact text, so the model can hold it as a string and addExtra can merge it back on
        // writing.
        return mObject.isEmpty() ? std::string() : QJsonDocument(mObject).toJson(QJsonDocument::Compact).toStdString();
    }

    static std::int64_t wholeNumber(const QJsonValue &v, const QString &path, std::int64_t low, std::int64_t high)
    {
        const double d = v.toDouble(std::nan(""));
        // JSON numbers are doubles, so 3.0 passes and 3.5 fails the floor test. A non-number gave
        // NaN above but is refused by isDouble. The range is checked before the cast, so 1e20
        // against a high of 2147483647 throws instead of converting.
        if (!v.isDouble() || d != std::floor(d) || d < double(low) || d > double(high))
            throw Malformed(path, QStringLiteral("must be a whole number from %1 to %2").arg(low).arg(high));
        return std::int64_t(d);
    }

private:
    QString mPath;
    QJsonObject mObject;
};

// One member of the glowshows list as parsed, before it is matched to a glowshow.
struct Entry {
    int index = 0;
    std::optional<std::uint8_t> id;
    model::SongLink song;
    QString path; // where it is in the file, for notes
};

model::MarkTrack readTrack(const QJsonValue &value, const QString &path)
{
    Fields f(value, path);
    model::MarkTrack track;
    track.Name = f.text("name").toStdString();
    const QJsonArray times = f.array("times");
    // "labels" is optional. When present, it must be a list exactly as long as "times", paired by
    // position.
    const QJsonValue labels = f.take("labels");
    if (!labels.isUndefined() && (!labels.isArray() || labels.toArray().size() != times.size()))
        throw Malformed(f.path("labels"), QStringLiteral("must be a list of %1 strings, one for each time").arg(times.size()));
    std::vector<std::int32_t> at;
    std::vector<std::string> texts;
    for (qsizetype i = 0; i < times.size(); ++i) {
        at.push_back(std::int32_t(Fields::wholeNumber(times[i], item(f.path("times"), i), 0,
                                                      std::numeric_limits<std::int32_t>::max())));
        // Without a labels list, each time gets an empty string, which passes the string test
        // below.
        const QJsonValue label = labels.isArray() ? labels.toArray()[i] : QJsonValue(QString());
        if (!label.isString())
            throw Malformed(item(f.path("labels"), i), QStringLiteral("must be a string"));
        texts.push_back(label.toString().toStdString());
    }
    // A file edited by hand may list its times out of order; each label goes with its time.
    std::vector<std::size_t> order(at.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // stable_sort keeps file order for equal times: times [500, 100, 500] with labels [a, b, c]
    // become [100, 500, 500] with [b, a, c].
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return at[a] < at[b]; });
    for (const std::size_t i : order) {
        track.TimesMs.push_back(at[i]);
        track.Labels.push_back(std::move(texts[i]));
    }
    // Keys other than name, times and labels are kept to be written back.
    track.Extra = f.rest();
    return track;
}

std::optional<std::uint8_t> readId(Fields &f)
{
    const QJsonValue v = f.take("id");
    if (v.isUndefined())
        return std::nullopt;
    // toString gives empty text for a non-string, but the isString test below refuses those
    // anyway.
    const QString text = v.toString();
    const auto hex = [](QChar c) {
        const char16_t u = c.toLower().unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f');
    };
    // Accepts one or two hex digits of either case, so "a", "0A" and "ff" read while "100" and ""
    // do not. The value always fits a byte: "0A" gives 10.
    if (!v.isString() || text.isEmpty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), hex))
        throw Malformed(f.path("id"), QStringLiteral("must be the glowshow's Id as two hex digits"));
    return std::uint8_t(text.toUInt(nullptr, 16));
}

Entry readEntry(const QJsonValue &value, const QString &path, const QString &patPath)
{
    Fields f(value, path);
    Entry e;
    e.path = path;
    // The index only has to be below model::MaxCount here; readSongsFile decides later whether a
    // glowshow is there.
    e.index = int(f.number("index", 0, model::MaxCount - 1));
    e.id = readId(f);
    const QString song = f.text("song");
    // An absent or empty song leaves Path empty rather than resolving to the .pat's folder itself.
    if (!song.isEmpty())
        e.song.Path = songPathFromFile(song, patPath);
    e.song.OffsetMs = std::int32_t(f.number("offsetMs", model::MinSongOffsetMs, model::MaxSongOffsetMs, 0));
    const QJsonArray marks = f.array("marks");
    for (qsizetype i = 0; i < marks.size(); ++i)
        e.song.Marks.push_back(readTrack(marks[i], item(f.path("marks"), i)));
    e.song.Extra = f.rest();
    return e;
}

struct Contents {
    std::vector<Entry> entries;
    std::string extra;
};

Contents readContents(const QByteArray &bytes, const QString &patPath)
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw Malformed({}, QStringLiteral("not JSON (%1 at byte %2)").arg(error.errorString()).arg(error.offset));
    // A valid JSON array at the top gives a null value here, so Fields throws "must be an object"
    // with an empty path.
    Fields top(json.isObject() ? QJsonValue(json.object()) : QJsonValue(), {});
    // Version has no fallback, so a missing one is an error. Any value but Version is refused with
    // the number found.
    const std::int64_t version = top.number("version", 1, std::numeric_limits<std::int32_t>::max());
    if (version != Version)
        throw Malformed(QStringLiteral("version"),
                        QStringLiteral("%1 is a later form than this editor reads (%2)").arg(version).arg(Version));
    Contents contents;
    const QJsonArray glowshows = top.array("glowshows");
    for (qsizetype i = 0; i < glowshows.size(); ++i)
        contents.entries.push_back(readEntry(glowshows[i], item(QStringLiteral("glowshows"), i), patPath));
    contents.extra = top.rest();
    return contents;
}

QString idText(std::uint8_t id)
{
    // Two upper-case hex digits with a leading zero (10 gives "0A"), the form readId reads back.
    return QStringLiteral("%1").arg(id, 2, 16, QLatin1Char('0')).toUpper();
}

QString patFolder(const QString &patPath)
{
    // The absolute, cleaned folder of the .pat file, against which relative song paths are taken.
    return QDir::cleanPath(QFileInfo(patPath).absolutePath());
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// `extra` (a JSON object's text) under the known keys of `object`, which win.
void addExtra(QJsonObject &object, const std::string &extra)
{
    if (extra.empty())
        return;
    // Text that does not parse as an object gives an empty object here, so nothing is added.
    const QJsonObject kept = QJsonDocument::fromJson(QByteArray::fromStdString(extra)).object();
    for (auto i = kept.begin(); i != kept.end(); ++i)
        if (!object.contains(i.key()))
            object.insert(i.key(), i.value());
}

QJsonObject trackObject(const model::MarkTrack &track)
{
    QJsonArray times, labels;
    for (std::size_t i = 0; i < track.TimesMs.size(); ++i) {
        times.append(track.TimesMs[i]);
        // The labels list is always as long as the times, with an empty string where Labels is
        // shorter, so it meets readTrack's length rule. Labels beyond the last time are not
        // written.
        labels.append(QString::fromStdString(i < track.Labels.size() ? track.Labels[i] : std::string()));
    }
    QJsonObject object{{QStringLiteral("name"), QString::fromStdString(track.Name)},
                       {QStringLiteral("times"), times},
                       {QStringLiteral("labels"), labels}};
    addExtra(object, track.Extra);
    return object;
}

} // namespace

QString songsFilePath(const QString &patPath)
{
    const QFileInfo info(patPath);
    const QString suffix = info.suffix();
    const QString name = info.fileName();
    // For "dir/show.pat" the suffix is "pat", the base is "show" and the folder is "dir/", giving
    // "dir/show.songs.json". The folder is cut from patPath itself, so a relative path stays
    // relative.
    const QString base = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
    const QString folder = patPath.left(patPath.size() - name.size());
    return folder + base + QStringLiteral(".songs.json");
}

QString songPathForFile(const std::string &songPath, const QString &patPath)
{
    const QDir folder(patFolder(patPath));
    // absoluteFilePath leaves an absolute song path as it is and takes a relative one from the
    // .pat's folder. cleanPath then folds "." and "..".
    const QString absolute = QDir::cleanPath(folder.absoluteFilePath(QString::fromStdString(songPath)));
    const QString relative = folder.relativeFilePath(absolute);
    // With the .pat in /shows, /shows/a/x.mp3 gives "a/x.mp3" and is stored relative. /music/x.mp3
    // gives "../music/x.mp3" and is stored absolute. A relative result that is itself absolute, as
    // across drives, also counts as outside.
    const bool below = !relative.isEmpty() && relative != QLatin1String("..") &&
                       !relative.startsWith(QLatin1String("../")) && !QDir::isAbsolutePath(relative);
    return below ? relative : absolute;
}

std::string songPathFromFile(const QString &stored, const QString &patPath)
{
    return QDir::cleanPath(QDir(patFolder(patPath)).absoluteFilePath(QDir::fromNativeSeparators(stored))).toStdString();
}

QByteArray songsFileBytes(const model::TDocument &doc, const QString &patPath)
{
    QJsonArray glowshows;
    for (std::size_t i = 0; i < doc.Glowshows.size(); ++i) {
        const model::TGlowshow &g = doc.Glowshows[i];
        // Glowshows whose Song reports empty get no entry.
        if (g.Song.empty())
            continue;
        // The index is tried first when reading back. The Id lets the reader find the glowshow
        // again if it has moved.
        QJsonObject entry{{QStringLiteral("index"), int(i)}, {QStringLiteral("id"), idText(g.Id)}};
        if (!g.Song.Path.empty())
            entry.insert(QStringLiteral("song"), songPathForFile(g.Song.Path, patPath));
        entry.insert(QStringLiteral("offsetMs"), g.Song.OffsetMs);
        QJsonArray marks;
        for (const model::MarkTrack &track : g.Song.Marks)
            marks.append(trackObject(track));
        entry.insert(QStringLiteral("marks"), marks);
        addExtra(entry, g.Song.Extra);
        glowshows.append(entry);
    }
    // No entries means no file, so the file-level keys in SongsExtra are not written either.
    if (glowshows.isEmpty())
        return {};
    QJsonObject top{{QStringLiteral("version"), Version}, {QStringLiteral("glowshows"), glowshows}};
    addExtra(top, doc.SongsExtra);
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

QStringList readSongsFile(const QByteArray &bytes, model::TDocument &doc, const QString &patPath)
{
    const QString file = shown(songsFilePath(patPath));
    Contents contents;
    try {
        contents = readContents(bytes, patPath);
    } catch (const Malformed &e) {
        // Parsing failed before doc was changed, so every glowshow keeps its song and the user
        // gets one note.
        return {QStringLiteral("%1: %2. Its songs and marks are left out.").arg(file, QString::fromStdString(e.what()))};
    }

    QStringList notes;
    const int count = int(doc.Glowshows.size());
    std::vector<bool> taken(doc.Glowshows.size(), false);
    std::vector<int> target(contents.entries.size(), -1);
    // First pass: an entry claims its own index when that glowshow exists, is unclaimed, and has
    // the entry's Id (or the entry gives none). Of two entries for one index, the earlier one in
    // the file wins.
    for (std::size_t k = 0; k < contents.entries.size(); ++k) {
        const Entry &e = contents.entries[k];
        if (e.index < count && !taken[std::size_t(e.index)] &&
            (!e.id || doc.Glowshows[std::size_t(e.index)].Id == *e.id))
            target[k] = e.index, taken[std::size_t(e.index)] = true;
    }
    // Second pass: a leftover entry with an Id takes the first unclaimed glowshow with that Id.
    // For example, an entry for index 3 with Id 0A lands on glowshow 5 if that one now has Id 0A.
    // Entries without an Id get no second chance.
    for (std::size_t k = 0; k < contents.entries.size(); ++k) {
        const Entry &e = contents.entries[k];
        for (int i = 0; target[k] < 0 && e.id && i < count; ++i)
            if (!taken[std::size_t(i)] && doc.Glowshows[std::size_t(i)].Id == *e.id)
                target[k] = i, taken[std::size_t(i)] = true;
        if (target[k] < 0)
            notes << QStringLiteral("%1: %2 (index %3%4) finds no glowshow in the file. Its song and marks are left out.")
                         .arg(file, e.path)
                         .arg(e.index)
                         .arg(e.id ? QStringLiteral(", Id ") + idText(*e.id) : QString());
    }

    // Every song is cleared first, so a glowshow that no entry matched ends with none.
    for (model::TGlowshow &g : doc.Glowshows)
        g.Song = {};
    doc.SongsExtra = contents.extra;
    for (std::size_t k = 0; k < contents.entries.size(); ++k) {
        if (target[k] < 0)
            continue;
        model::TGlowshow &g = doc.Glowshows[std::size_t(target[k])];
        g.Song = std::move(contents.entries[k].song);
        const QString song = QString::fromStdString(g.Song.Path);
        // A song not on disk keeps its path in the model, so saving again writes it back.
        if (!song.isEmpty() && !QFileInfo::exists(song))
            notes << QStringLiteral("%1: the song of the glowshow with Id %2, %3, is not there. It is kept, to be found again.")
                         .arg(file, idText(g.Id), shown(song));
    }
    return notes;
}

QStringList loadSongsFile(const QString &patPath, model::TDocument &doc)
{
    const QString path = songsFilePath(patPath);
    QFile file(path);
    // QFileInfo::exists follows links, so a dangling link is not taken as "no file". It reaches
    // open, fails, and gives a note.
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
        return {};
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    // A read error after a successful open is caught here too, and the document is left unchanged.
    if (!opened || file.error() != QFileDevice::NoError)
        return {QStringLiteral("%1: cannot be read (%2). Its songs and marks are left out.")
                    .arg(shown(path), file.errorString())};
    return readSongsFile(bytes, doc, patPath);
}

} // namespace files
