/*
 * Checks that WriteGlowFile and ReadGlowFile also handle the songs file named by songsFilePath.
 * Saving writes that file when a glowshow has a song, and removes a readable one when no glowshow
 * has a song. It leaves an unreadable songs file alone. Reading fills in the songs, and an
 * unreadable songs file gives a note while the .pat still reads.
 */
#include "files/GlowFileIO.h"
#include "files/SongsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The songs file travels with the .pat file through the same reading and safe saving.
namespace {

model::TDocument oneGlowshow(const std::string &song)
{
    model::TDocument doc;
    doc.Glowshows.resize(1);
    doc.Glowshows[0].Id = 0x0A;
    doc.Glowshows[0].Song.Path = song;
    return doc;
}

void writeText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    // Fails the test unless the file opens and every byte is written.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
}

QByteArray textOf(const QString &path)
{
    QFile f(path);
    // "(none)" stands for a file that cannot be opened, and differs from every text a case writes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

TEST(SongsBesideTheFile, SavingWritesKeepsOrRemovesTheSongsFileAsTheDocumentNeeds)
{
    // A before text that reads as a songs file is replaced or removed. "{ not json" does not read,
    // and must stay untouched.
    struct Case {
        const char *what;
        const char *before;      // the songs file before saving; nullptr: none
        bool documentHasSong;
        bool songsFileAfter;     // a songs file exists after saving
        bool unchanged;          // and it is the one that was there
    } cases[] = {
        {"a song makes a songs file", nullptr, true, true, false},
        {"no song, no file", nullptr, false, false, false},
        {"our old file goes with the last song", R"({"version": 1, "glowshows": []})", false, false, false},
        {"a file we could not read is the user's", "{ not json", false, true, true},
        {"a song replaces an old file", R"({"version": 1, "glowshows": []})", true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString pat = dir.filePath("show.pat");
        const QString songs = files::songsFilePath(pat);
        if (c.before)
            writeText(songs, c.before);
        // The song lies in the .pat's folder, so the saved songs file holds it as "ring.mp3".
        model::TDocument doc = oneGlowshow(c.documentHasSong ? dir.filePath("ring.mp3").toStdString() : "");
        editor::WriteGlowFile(doc, pat);
        EXPECT_EQ(QFile::exists(songs), c.songsFileAfter);
        if (c.unchanged) {
            EXPECT_EQ(textOf(songs), QByteArray(c.before));
        } else if (c.songsFileAfter) {
            EXPECT_TRUE(textOf(songs).contains("\"ring.mp3\"")) << "relative to the .pat's folder";
        }
    }
}

TEST(SongsBesideTheFile, ReadingTakesTheSongsAndAnUnreadableSongsFileIsANoteNotAFailure)
{
    QTemporaryDir dir;
    const QString pat = dir.filePath("show.pat");
    model::TDocument saved = oneGlowshow(dir.filePath("ring.mp3").toStdString());
    saved.Glowshows[0].Song.OffsetMs = 120;
    editor::WriteGlowFile(saved, pat);

    model::TDocument read;
    QStringList notes;
    ASSERT_TRUE(editor::ReadGlowFile(read, pat, &notes));
    ASSERT_EQ(read.Glowshows.size(), 1u);
    // Reading turns the stored relative path back into the full one.
    EXPECT_EQ(read.Glowshows[0].Song.Path, dir.filePath("ring.mp3").toStdString());
    EXPECT_EQ(read.Glowshows[0].Song.OffsetMs, 120);

    // A broken songs file still lets the .pat read. The glowshow's song stays empty and a note
    // names the songs file.
    writeText(files::songsFilePath(pat), "{ broken");
    notes.clear();
    model::TDocument again;
    ASSERT_TRUE(editor::ReadGlowFile(again, pat, &notes));
    EXPECT_EQ(again.Glowshows.size(), 1u);
    EXPECT_TRUE(again.Glowshows[0].Song.Path.empty());
    ASSERT_FALSE(notes.isEmpty());
    EXPECT_TRUE(notes.join(' ').contains(QStringLiteral("show.songs.json"))) << notes.join(' ').toStdString();
}

} // namespace
