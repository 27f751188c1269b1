// File > Export video... from the window: the file a player plays, written in the background;
// a cancelled export leaves nothing behind, a Clublight glowshow is refused with the reason.
#include "SongFixture.h"

#include <QDir>
#include <QListWidget>
#include <QProgressDialog>

namespace editor_test {
namespace {

using VideoExportWindowTest = SongFixture;

// Runs ffprobe on the file and returns its trimmed output; with csv=p=0 each value comes on its
// own line, so a file with two streams gives "h264\naac". The wait is capped at 60 seconds.
QString probe(const QString &file, const char *entries)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", entries, "-of", "csv=p=0", file});
    ffprobe.waitForFinished(60000);
    return QString::fromUtf8(ffprobe.readAllStandardOutput()).trimmed();
}

TEST_F(VideoExportWindowTest, TheGlowshowGoesOutWithItsSongOrIsCancelledLeavingNoFile)
{
    // Two exports that must finish, each with the codec name expected for every stream in order,
    // and one that is cancelled and must leave no file.
    const struct {
        const char *file;
        bool cancel;
        const char *streams;
    } cases[] = {{"out.mp4", false, "h264\naac"}, {"out.webm", false, "vp9\nopus"}, {"gone.mp4", true, ""}};
    openHere(documentOf({normalGlowshow(1, {frame(500, {entry(1, 15, 0, 0)}), frame(500, {entry(2, 0, 15, 0)})}),
                         rhythmGlowshow(2, 1, {channel(2, 900, 100, {{}})})}));
    chooseSong(clicks(QStringLiteral("song.wav"), 2));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString out = path(QString::fromLatin1(c.file));
        dialogs.exportNames << out;
        trigger(action("AExportVideo"));
        auto *progress = form().findChild<QProgressDialog *>(QStringLiteral("VideoExportProgress"));
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(progress->isVisible());
        if (c.cancel)
            click(progress->findChild<QPushButton *>());
        // The progress dialog goes away both when the export ends and when a cancel has finished,
        // so this waits up to 60 seconds for either.
        QTRY_VERIFY_WITH_TIMEOUT(!form().findChild<QProgressDialog *>(QStringLiteral("VideoExportProgress")), 60000);
        // The status line names the target file whether it was written or cancelled.
        EXPECT_TRUE(status().contains(QDir::toNativeSeparators(out))) << status().toStdString();
        if (c.cancel) {
            EXPECT_FALSE(QFile::exists(out));
            continue;
        }
        EXPECT_EQ(probe(out, "stream=codec_name"), QString::fromLatin1(c.streams));
        EXPECT_NEAR(probe(out, "format=duration").toDouble(), 2.0, 0.1);
    }
    // Nothing but the song and the videos: no temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.mp4*"), QStringLiteral("*.webm*"), QStringLiteral("*.tmp")},
                                         QDir::Files | QDir::Hidden),
              (QStringList{"out.mp4", "out.webm"}));

    // Row 1 is the rhythm glowshow; the export must be refused before the save dialog is
    // consulted, so the count of suggestions must not grow.
    const int asked = int(dialogs.exportSuggestions.size());
    widget<QListWidget>("ListBox1")->setCurrentRow(1);
    processEvents();
    trigger(action("AExportVideo"));
    EXPECT_EQ(int(dialogs.exportSuggestions.size()), asked); // refused before a name is asked
    // Only the text after the first colon of the ExportRhythmVideo UI string is expected in the
    // status.
    EXPECT_TRUE(status().contains(form().uiText("ExportRhythmVideo").section(QLatin1Char(':'), 1).trimmed()))
        << status().toStdString();
    EXPECT_TRUE(unexpectedModals.empty());
}

} // namespace
} // namespace editor_test
