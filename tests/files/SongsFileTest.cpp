/*
 * Tests the songs file that sits beside a .pat. songsFilePath names it, and songPathForFile and
 * songPathFromFile turn song paths into stored form and back, relative to the .pat's folder.
 * songsFileBytes writes the JSON, while readSongsFile and loadSongsFile read it into a TDocument
 * and return notes instead of failing. Entries are matched to glowshows by index and Id, and
 * unknown keys are kept as JSON text and written back. Any error in a file leaves the document as
 * it was.
 */
#include "files/SongsFile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace model;

// The glowshows carry only their Ids. The count in GlowFile is kept in step with the list.
TDocument glowshowsWithIds(std::vector<std::uint8_t> ids)
{
    TDocument doc;
    for (const std::uint8_t id : ids) {
        TGlowshow g;
        g.Id = id;
        doc.Glowshows.push_back(g);
    }
    doc.GlowFile.GlowshowCount = std::uint8_t(ids.size());
    return doc;
}

QByteArray json(const char *text)
{
    return QByteArray(text);
}

// Comparing parsed objects makes key order and spacing irrelevant. Text that is not a JSON object
// gives an empty object.
QJsonObject objectOf(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

void touch(const QString &path)
{
    // Creates any missing folders, then an empty file, so that a song exists on disk.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(SongsFile, SongsFileSitsBesideThePatFile)
{
    // A .pat suffix in any letter case is replaced, and a name without a suffix gets one added.
    // Only the last suffix counts, so dots in folder names and earlier suffixes stay.
    const std::pair<const char *, const char *> cases[] = {
        {"/a/show.pat", "/a/show.songs.json"},         {"/a/show.PAT", "/a/show.songs.json"},
        {"/a/show", "/a/show.songs.json"},             {"/a.b/show.x.pat", "/a.b/show.x.songs.json"},
        {"show.pat", "show.songs.json"},               {"C:/Shows/Ring tone.pat", "C:/Shows/Ring tone.songs.json"},
    };
    for (const auto &[pat, songs] : cases)
        EXPECT_EQ(files::songsFilePath(QString::fromUtf8(pat)), QString::fromUtf8(songs)) << pat;
}

TEST(SongsFile, SongPathsAreRelativeOnlyInOrBelowThePatsFolder)
{
    const QString pat = QStringLiteral("/music/shows/show.pat");
    // A song in the .pat's folder or below it is stored relative, after cleaning. A sibling folder
    // whose name merely starts with "shows" stays absolute, and so does a parent folder. A
    // relative input inside the folder stays relative. ../up.mp3 leaves the folder and is written
    // absolute, as /music/up.mp3.
    const std::pair<const char *, const char *> toFile[] = {
        {"/music/shows/ring.mp3", "ring.mp3"},
        {"/music/shows/sub/dir/a b.mp3", "sub/dir/a b.mp3"},
        {"/music/shows/../shows/b.mp3", "b.mp3"},
        {"/music/other/a.mp3", "/music/other/a.mp3"},
        {"/music/showsX/a.mp3", "/music/showsX/a.mp3"},
        {"/music/a.mp3", "/music/a.mp3"},
        {"sub/c.mp3", "sub/c.mp3"},
        {"../up.mp3", "/music/up.mp3"},
        {"/music/shows/l\xC3\xA4ufer.mp3", "l\xC3\xA4ufer.mp3"},
    };
    for (const auto &[song, stored] : toFile)
        EXPECT_EQ(files::songPathForFile(song, pat), QString::fromUtf8(stored)) << song;
    // Stored relative paths are resolved against the .pat's folder and cleaned. Absolute paths are
    // returned as they are.
    const std::pair<const char *, const char *> fromFile[] = {
        {"ring.mp3", "/music/shows/ring.mp3"},
        {"sub/./c.mp3", "/music/shows/sub/c.mp3"},
        {"../x.mp3", "/music/x.mp3"},
        {"/abs/y.mp3", "/abs/y.mp3"},
    };
    for (const auto &[stored, song] : fromFile)
        EXPECT_EQ(files::songPathFromFile(QString::fromUtf8(stored), pat), song) << stored;
}

TEST(SongsFile, TheFormWrittenIsTheDocumentedOne)
{
    TDocument doc = glowshowsWithIds({0x0A, 0x0B});
    // A song holds, in order, its path, its offset in ms, its marks and its extra JSON. Each mark
    // has a name, times, labels and its own extra JSON.
    doc.Glowshows[0].Song = {"/music/ring.mp3", 0, {{"Beats", {0, 450, 900}, {"", "", ""}, {}}}, {}};
    const QByteArray bytes = files::songsFileBytes(doc, QStringLiteral("/music/show.pat"));
    // The id is written as upper-case hex, and the song is written relative to /music. Empty
    // extras add no keys.
    EXPECT_EQ(objectOf(bytes), objectOf(json(R"({"version": 1, "glowshows": [{"index": 0, "id": "0A",
        "song": "ring.mp3", "offsetMs": 0, "marks": [{"name": "Beats", "times": [0, 450, 900],
        "labels": ["", "", ""]}]}]})")));
    // With no song in any glowshow there is nothing to write, and the bytes are empty.
    EXPECT_TRUE(files::songsFileBytes(glowshowsWithIds({1, 2}), QStringLiteral("/music/show.pat")).isEmpty());
}

TEST(SongsFile, RoundTripKeepsSongsMarksUnknownKeysAndMissingSongs)
{
    QTemporaryDir dir;
    const QString pat = dir.filePath(QStringLiteral("show.pat"));
    touch(dir.filePath(QStringLiteral("songs/ring.mp3")));
    // The lower-case id "0a" matches glowshow 0x0A. The keys editor, colour and source are unknown
    // ones that must be kept.
    const QByteArray text = QStringLiteral(R"({"version": 1, "editor": {"zoom": 3},
        "glowshows": [
          {"index": 0, "id": "0a", "song": "songs/ring.mp3", "offsetMs": -120, "colour": "red",
           "marks": [{"name": "Beats", "times": [900, 0, 450], "labels": ["c", "a", "b"], "source": {"tool": "ours"}},
                     {"name": "Taps", "times": []}]},
          {"index": 2, "id": "80", "song": "/nowhere/gone.ogg"}]})")
                                .toUtf8();
    TDocument doc = glowshowsWithIds({0x0A, 0x0B, 0x80});
    // There is one note only, for the missing /nowhere/gone.ogg. The ring.mp3 created above gives
    // none.
    const QStringList notes = files::readSongsFile(text, doc, pat);
    ASSERT_EQ(notes.size(), 1) << notes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(notes[0].contains(QDir::toNativeSeparators(files::songsFilePath(pat))));
    EXPECT_TRUE(notes[0].contains(QStringLiteral("/nowhere/gone.ogg")));

    // Marks are sorted by time with their labels carried along: times 900, 0, 450 with labels c,
    // a, b become 0, 450, 900 with a, b, c. Unknown keys are kept as compact JSON text at the
    // level where they appeared.
    const SongLink expected{QDir::cleanPath(dir.filePath(QStringLiteral("songs/ring.mp3"))).toStdString(), -120,
                            {{"Beats", {0, 450, 900}, {"a", "b", "c"}, R"({"source":{"tool":"ours"}})"},
                             {"Taps", {}, {}, {}}},
                            R"({"colour":"red"})"};
    EXPECT_EQ(doc.Glowshows[0].Song, expected);
    // Glowshow 0x0B has no entry and keeps an empty link. The missing song is still kept by its
    // path.
    EXPECT_EQ(doc.Glowshows[1].Song, SongLink{});
    EXPECT_EQ(doc.Glowshows[2].Song.Path, "/nowhere/gone.ogg");
    EXPECT_EQ(doc.SongsExtra, R"({"editor":{"zoom":3}})");

    const QByteArray written = files::songsFileBytes(doc, pat);
    const QJsonObject top = objectOf(written);
    EXPECT_EQ(top.value(QStringLiteral("editor")).toObject().value(QStringLiteral("zoom")).toInt(), 3);
    TDocument again = glowshowsWithIds({0x0A, 0x0B, 0x80});
    files::readSongsFile(written, again, pat);
    EXPECT_EQ(again, doc);
    // Reading the written bytes gives the same document, and writing again gives the same bytes.
    EXPECT_EQ(files::songsFileBytes(again, pat), written);
}

TEST(SongsFile, EntriesFindTheirGlowshowByIndexThenById)
{
    // When index and Id agree, that glowshow gets the entry. If the glowshow at the index has
    // another Id, or the index is past the end, the entry goes to the glowshow with its Id.
    // Without an Id, the index alone decides.
    struct Case {
        const char *what;
        std::vector<std::uint8_t> ids;
        const char *entries;
        std::vector<std::string> songs; // per glowshow, "" for none
        int notes; // entries left out
    } cases[] = {
        {"by index", {0x0A, 0x0B, 0x0C}, R"([{"index": 1, "id": "0B", "song": "/b"}])", {"", "/b", ""}, 0},
        {"reordered: by Id", {0x0B, 0x0A, 0x0C},
         R"([{"index": 0, "id": "0A", "song": "/a"}, {"index": 1, "id": "0B", "song": "/b"}])", {"/b", "/a", ""}, 0},
        {"no Id: by index alone", {0x0A, 0x0B, 0x0C}, R"([{"index": 2, "song": "/c"}])", {"", "", "/c"}, 0},
        {"an index past the end", {0x0A, 0x0B, 0x0C}, R"([{"index": 7, "id": "0C", "song": "/c"}])", {"", "", "/c"}, 0},
        {"an Id no glowshow has", {0x0A, 0x0B}, R"([{"index": 0, "id": "0F", "song": "/f"}])", {"", ""}, 1},
        {"twice the same Id", {0x0A, 0x0A}, R"([{"index": 1, "id": "0A", "song": "/1"}, {"index": 5, "id": "0A", "song": "/0"}])",
         {"/0", "/1"}, 0},
        {"two entries for one glowshow", {0x0A, 0x0B}, R"([{"index": 0, "song": "/x"}, {"index": 0, "song": "/y"}])",
         {"/x", ""}, 1},
    };
    // With two glowshows of Id 0A, the entry at index 1 takes glowshow 1, and the entry past the
    // end takes the other one, glowshow 0. A second entry for a glowshow that already has one is
    // left out with a note, and the first entry keeps the glowshow.
    for (const Case &c : cases) {
        TDocument doc = glowshowsWithIds(c.ids);
        doc.Glowshows[0].Song.Path = "/before"; // every glowshow gets what the file gives it
        const QByteArray text = QByteArray(R"({"version": 1, "glowshows": )") + c.entries + "}";
        const QStringList notes = files::readSongsFile(text, doc, QStringLiteral("/s/show.pat"));
        std::vector<std::string> songs;
        for (const TGlowshow &g : doc.Glowshows)
            songs.push_back(g.Song.Path);
        EXPECT_EQ(songs, c.songs) << c.what;
        // The songs are not on disk: each also has a note of its own.
        EXPECT_EQ(notes.filter(QStringLiteral("finds no glowshow")).size(), c.notes) << c.what;
    }
}

TEST(SongsFile, AFileThatDoesNotReadGivesANoteAndChangesNothing)
{
    // Each text breaks one rule. version must be 1 and index must run from 0 to 254. The id must
    // be a string of plain hex digits, so a number, a space, an x or a non-ASCII digit is refused.
    // offsetMs must lie within ±5000, times must be whole numbers from 0 to 2147483647, and
    // labels, when given, must hold one string per time.
    struct Case {
        const char *text;
        const char *why;
    } cases[] = {
        {"not json", "not JSON"},
        {"[]", "must be an object"},
        {"{}", "version: must be a whole number from 1"},
        {R"({"version": 2})", "version: 2 is a later form"},
        {R"({"version": 1, "glowshows": {}})", "glowshows: must be a list"},
        {R"({"version": 1, "glowshows": [3]})", "glowshows[0]: must be an object"},
        {R"({"version": 1, "glowshows": [{"id": "0A"}]})", "glowshows[0].index: must be a whole number from 0 to 254"},
        {R"({"version": 1, "glowshows": [{"index": 255}]})", "glowshows[0].index: must be"},
        {R"({"version": 1, "glowshows": [{"index": 0, "id": "XYZ"}]})", "glowshows[0].id: must be the glowshow's Id"},
        {R"({"version": 1, "glowshows": [{"index": 0, "id": 10}]})", "glowshows[0].id: must be the glowshow's Id"},
        {R"({"version": 1, "glowshows": [{"index": 0, "id": " 1"}]})", "glowshows[0].id: must be the glowshow's Id"},
        {R"({"version": 1, "glowshows": [{"index": 0, "id": "0x"}]})", "glowshows[0].id: must be the glowshow's Id"},
        {"{\"version\": 1, \"glowshows\": [{\"index\": 0, \"id\": \"\u0663\"}]}", "glowshows[0].id: must be"},
        {R"({"version": 1, "glowshows": [{"index": 0, "song": 5}]})", "glowshows[0].song: must be a string"},
        {R"({"version": 1, "glowshows": [{"index": 0, "offsetMs": 5001}]})",
         "glowshows[0].offsetMs: must be a whole number from -5000 to 5000"},
        {R"({"version": 1, "glowshows": [{"index": 0, "marks": [[]]}]})", "glowshows[0].marks[0]: must be an object"},
        {R"({"version": 1, "glowshows": [{"index": 0, "marks": [{"times": [0, 1.5]}]}]})",
         "glowshows[0].marks[0].times[1]: must be a whole number from 0 to 2147483647"},
        {R"({"version": 1, "glowshows": [{"index": 0, "marks": [{"times": [-1]}]}]})", "glowshows[0].marks[0].times[0]"},
        {R"({"version": 1, "glowshows": [{"index": 0, "marks": [{"times": [1, 2], "labels": [""]}]}]})",
         "glowshows[0].marks[0].labels: must be a list of 2 strings"},
        {R"({"version": 1, "glowshows": [{"index": 0, "marks": [{"times": [1], "labels": [1]}]}]})",
         "glowshows[0].marks[0].labels[0]: must be a string"},
    };
    for (const Case &c : cases) {
        TDocument doc = glowshowsWithIds({0x0A});
        doc.Glowshows[0].Song.Path = "/kept.mp3";
        doc.SongsExtra = R"({"kept":1})";
        const TDocument before = doc;
        const QStringList notes = files::readSongsFile(QByteArray(c.text), doc, QStringLiteral("/s/show.pat"));
        // There is exactly one note per bad file, starting with the songs file's path in native
        // separators.
        ASSERT_EQ(notes.size(), 1) << c.text;
        EXPECT_TRUE(notes[0].startsWith(QDir::toNativeSeparators(QStringLiteral("/s/show.songs.json: ")))) << c.text;
        EXPECT_TRUE(notes[0].contains(QString::fromUtf8(c.why))) << notes[0].toStdString();
        // The whole document, including SongsExtra and the existing song, must be unchanged: an
        // error anywhere discards the whole file.
        EXPECT_EQ(doc, before) << c.text;
    }
}

TEST(SongsFile, LoadingReadsTheFileBesideOnlyWhenThereIsOne)
{
    QTemporaryDir dir;
    const QString pat = dir.filePath(QStringLiteral("show.pat"));
    TDocument doc = glowshowsWithIds({0x0A});
    // Without a songs file there are no notes.
    EXPECT_TRUE(files::loadSongsFile(pat, doc).isEmpty());

    // A folder at the songs file's path cannot be read as a file, and gives one note.
    QDir().mkpath(files::songsFilePath(pat)); // a folder where the file should be
    const QStringList notes = files::loadSongsFile(pat, doc);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].contains(QStringLiteral("cannot be read")));
    QDir().rmdir(files::songsFilePath(pat));

    QFile f(files::songsFilePath(pat));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A file that gives only an offset for glowshow 0 reads without notes.
    f.write(R"({"version": 1, "glowshows": [{"index": 0, "offsetMs": 25}]})");
    f.close();
    EXPECT_TRUE(files::loadSongsFile(pat, doc).isEmpty());
    EXPECT_EQ(doc.Glowshows[0].Song.OffsetMs, 25);
}

TEST(SongsFile, SavedElsewhereASongBesideTheOldFileIsWrittenAbsolute)
{
    QTemporaryDir a, b;
    touch(a.filePath(QStringLiteral("ring.mp3")));
    TDocument doc = glowshowsWithIds({0x0A});
    const QString oldPat = a.filePath(QStringLiteral("show.pat")), newPat = b.filePath(QStringLiteral("copy.pat"));
    // The song is stored relative to the old .pat's folder, a.
    files::readSongsFile(R"({"version": 1, "glowshows": [{"index": 0, "song": "ring.mp3"}]})", doc, oldPat);
    // Written for a .pat in folder b, the song lies outside that folder, so it is stored as its
    // full cleaned path.
    const QByteArray moved = files::songsFileBytes(doc, newPat);
    const QString song = QDir::cleanPath(a.filePath(QStringLiteral("ring.mp3")));
    EXPECT_EQ(objectOf(moved)[QStringLiteral("glowshows")][0][QStringLiteral("song")].toString(), song);
    TDocument reopened = glowshowsWithIds({0x0A});
    // The song exists, so reading at the new place gives no note and the same absolute path.
    EXPECT_TRUE(files::readSongsFile(moved, reopened, newPat).isEmpty());
    EXPECT_EQ(reopened.Glowshows[0].Song.Path, song.toStdString());
}

} // namespace
