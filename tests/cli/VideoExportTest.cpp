/*
 * Writes MP4 and WebM videos from the shipped sample with the program's --export, attaching a
 * synthesized click-track song. It then decodes them with ffprobe and ffmpeg to check codecs,
 * duration, picture size, element colours and where the song sits in the sound. runProcess starts
 * every outside program: the editor, with its XDG folders pointed into a private home, and the
 * ffmpeg tools in the video's folder. The expected colours come from drawing the same glowshow
 * frame in the test process with the same profile and pictures. Each export must follow a
 * writeSongs call, since the Sample.songs.json beside Sample.pat chooses the song and its offset.
 */
#include "export/VideoExport.h"
#include "audio/api/AudioError.h"
#include "audio/api/SoundModule.h"
#include "cli/CommandContext.h"
#include "model/Timing.h"
#include "preview/BitmapPictureSink.h"
#include "preview/FrameDrawing.h"
#include "preview/QtDrawingSurface.h"
#include "profiles/Skin.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>
#include <cmath>
#include <cstring>
#include <sstream>

// Videos written by the real program, decoded again with the ffmpeg command line: their streams,
// their length, the device's colours at the middle of every glowshow frame, and where the song
// sits in the sound.
namespace {

const QString ProfileName = QStringLiteral("Motorola Lumen X1");
constexpr int Rate = 44100;

struct Finished {
    int exitCode = -1;
    QByteArray out, err;
};

// A process that fails to start or is still running after 120 s gives the default Finished with
// exit code -1, which every exit-code check below rejects.
Finished runProcess(const QString &program, const QStringList &arguments, const QString &folder,
                    const QString &home = {})
{
    QProcess p;
    p.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both variables point into `home`, so any configuration and runtime files the program writes
    // end up in the test's temporary folder.
    if (!home.isEmpty()) {
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    }
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// A click track: 20 ms bursts of noise every 250 ms, each burst different, so a lag has one best
// match within ±125 ms.
std::vector<float> clickTrack(double seconds)
{
    // Bursts start at Rate / 10 = 4410 samples (100 ms) and repeat every Rate / 4 = 11025 (250
    // ms), each Rate / 50 = 882 samples (20 ms) long. For 3 s that puts bursts at 100, 350, …,
    // 2850 ms.
    std::vector<float> mono(std::size_t(seconds * Rate), 0.0f);
    std::uint32_t seed = 12345;
    for (std::size_t start = Rate / 10; start < mono.size(); start += Rate / 4)
        for (std::size_t n = start; n < std::min(mono.size(), start + Rate / 50); ++n) {
            // A linear congruential generator from a fixed seed, so the noise is the same on every
            // run. The top 24 bits of the state are scaled to [-0.5, 0.5) and then by 0.6 to ±0.3.
            seed = seed * 1664525u + 1013904223u;
            mono[n] = 0.6f * (float(seed >> 8) / float(1 << 24) - 0.5f);
        }
    return mono;
}

void writeWav(const QString &path, const std::vector<float> &mono)
{
    QByteArray bytes;
    const auto put32 = [&bytes](std::uint32_t v) { bytes.append(reinterpret_cast<const char *>(&v), 4); };
    const auto put16 = [&bytes](std::uint16_t v) { bytes.append(reinterpret_cast<const char *>(&v), 2); };
    // Each mono sample goes to both channels of a 16-bit stereo frame, 4 bytes a frame, so the
    // data size and the byte rate are both four times a mono count.
    const std::uint32_t data = std::uint32_t(mono.size() * 4);
    bytes.append("RIFF");
    put32(36 + data);
    bytes.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(2);
    put32(Rate);
    put32(Rate * 4);
    put16(4);
    put16(16);
    bytes.append("data");
    put32(data);
    for (const float s : mono) {
        // Scales to 16 bits; the ±0.3 range stays well inside it.
        const auto v = std::int16_t(std::lround(s * 32767));
        put16(std::uint16_t(v));
        put16(std::uint16_t(v));
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
}

QString ffprobe(const QString &file, const QString &entries)
{
    // csv=p=0 prints the values without the section name, one stream a line, so a video with sound
    // gives "h264\naac".
    return QString::fromUtf8(runProcess(QStringLiteral("ffprobe"),
                                        {"-v", "error", "-show_entries", entries, "-of", "csv=p=0", file},
                                        QFileInfo(file).path())
                                 .out)
        .trimmed();
}

// The decoded sound as mono floats at 44.1 kHz from the file's time 0.
std::vector<float> decodedSound(const QString &file)
{
    // -vn drops the pictures, -ac 1 and -ar 44100 mix down and resample to the song's rate, and
    // raw f32le on standard output lets the bytes be copied straight into floats.
    const Finished r = runProcess(QStringLiteral("ffmpeg"),
                                  {"-v", "error", "-i", file, "-vn", "-ac", "1", "-ar", "44100", "-f", "f32le", "-"},
                                  QFileInfo(file).path());
    // A trailing partial float, if any, is dropped by the division.
    std::vector<float> samples(std::size_t(r.out.size()) / 4);
    std::memcpy(samples.data(), r.out.constData(), samples.size() * 4);
    return samples;
}

// The lag (in samples) of `heard` against `expected` over [from, from + length): where their
// cross-correlation peaks within ±maxLag.
int lagOf(const std::vector<float> &heard, const std::vector<float> &expected, std::int64_t from, std::int64_t length,
          int maxLag)
{
    double best = -1;
    int bestLag = 0;
    // Brute force over every lag: the sum of heard[n + lag] × expected[n] over the window,
    // skipping samples outside either vector.
    for (int lag = -maxLag; lag <= maxLag; ++lag) {
        double sum = 0;
        for (std::int64_t n = from; n < from + length; ++n) {
            const std::int64_t m = n + lag;
            if (m >= 0 && m < std::int64_t(heard.size()) && n >= 0 && n < std::int64_t(expected.size()))
                sum += double(heard[std::size_t(m)]) * expected[std::size_t(n)];
        }
        if (sum > best) {
            best = sum;
            bestLag = lag;
        }
    }
    return bestLag;
}

class VideoExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid() && home.isValid());
        QDir(home.path()).mkdir(QStringLiteral("runtime"));
        // Owner-only permissions on the runtime folder, the 0700 mode the XDG spec asks of a
        // runtime directory.
        QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(QFile::copy(QStringLiteral(GLOW_DATA_DIR "/samples/Sample.pat"), work.filePath("Sample.pat")));
        song = clickTrack(SongSeconds);
        writeWav(work.filePath("clicks.wav"), song);
    }

    // Overwrites the songs file so that glowshows 0 and 1 (Ids 01 and 02) share one song and
    // offset. A missing or unreadable song name lets the bad-input test see how the export names
    // it.
    void writeSongs(int offsetMs, const QString &songName = QStringLiteral("clicks.wav"))
    {
        QFile f(work.filePath("Sample.songs.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            QStringLiteral("{\"version\": 1, \"glowshows\": [{\"index\": 0, \"id\": \"01\", \"song\": \"%1\", "
                           "\"offsetMs\": %2}, {\"index\": 1, \"id\": \"02\", \"song\": \"%1\", \"offsetMs\": %2}]}")
                .arg(songName)
                .arg(offsetMs)
                .toUtf8());
    }

    Finished run(const QStringList &arguments) const
    {
        return runProcess(QStringLiteral(GLOW_EDITOR_BINARY), arguments, work.path(), home.path());
    }

    static constexpr double SongSeconds = 3.0;
    QTemporaryDir work, home;
    std::vector<float> song;
};

struct VideoCase {
    const char *glowshow;
    const char *file;
    int fps;
    int scale;
    int offsetMs;
    bool noSong;
    const char *streams; // codec names, one a line
};

TEST_F(VideoExportTest, VideoShowsThePreviewsPicturesWithTheSongAtItsOffset)
{
    // The cases cover two containers, three frame rates, scales 1 and 2, a positive and a negative
    // offset, and one export without sound whose only stream is video.
    const VideoCase cases[] = {
        {"0", "loop.mp4", 30, 1, 200, false, "h264\naac"},
        {"0", "loop.webm", 25, 2, -300, false, "vp9\nopus"},
        {"1", "once.mp4", 60, 1, 0, false, "h264\naac"},
        {"1", "silent.webm", 30, 1, 0, true, "vp9"},
    };
    model::TDocument doc;
    std::ostringstream err;
    // The document, profile and profile pictures are loaded in the test as the program loads them,
    // so the drawing below gives the colours the video should hold.
    ASSERT_TRUE(editor::readForCommand(doc, work.filePath("Sample.pat"), err)) << err.str();
    editor::CommandProfile chosen;
    ASSERT_TRUE(editor::commandProfile(QFileInfo(QStringLiteral(GLOW_EDITOR_BINARY)).path(), ProfileName, chosen, err))
        << err.str();
    preview::QtDrawingSurface surface;
    preview::BitmapPictureSink pictures(surface);
    profiles::ALoadProfilePics(chosen.profile, chosen.programDir, pictures);

    for (const VideoCase &c : cases) {
        SCOPED_TRACE(c.file);
        writeSongs(c.offsetMs);
        QStringList arguments{"--export",  "Sample.pat",
                              c.glowshow,  c.file,
                              "--profile", ProfileName,
                              "--fps",     QString::number(c.fps),
                              "--scale",   QString::number(c.scale)};
        if (c.noSong)
            arguments << "--no-song";
        const Finished r = run(arguments);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.err, QByteArray());
        const QString file = work.filePath(c.file);
        // No .part file may be left beside the finished video.
        EXPECT_FALSE(QFile::exists(file + ".part"));
        EXPECT_EQ(ffprobe(file, "stream=codec_name"), QString::fromLatin1(c.streams));

        const model::TGlowshow &g = doc.Glowshows[std::size_t(QString::fromLatin1(c.glowshow).toInt())];
        const model::Timeline timeline = model::timelineOf(g);
        // With a song the video lasts from the offset to the song's end: 200 ms gives 3.0 − 0.2 =
        // 2.8 s and −300 gives 3.3 s. Without a song it lasts one round of the glowshow. The
        // tolerance is one picture plus 10 ms.
        const double seconds = c.noSong ? timeline.length() / 1000.0 : SongSeconds - c.offsetMs / 1000.0;
        EXPECT_NEAR(ffprobe(file, "format=duration").toDouble(), seconds, 1.0 / c.fps + 0.01);

        // Every picture as RGB at the file's size.
        const int width = (preview::SurfaceWidth * c.scale + 1) / 2 * 2;
        const int height = (preview::SurfaceHeight * c.scale + 1) / 2 * 2;
        EXPECT_EQ(ffprobe(file, "stream=width,height").section('\n', 0, 0),
                  QStringLiteral("%1,%2").arg(width).arg(height));
        const QByteArray video =
            runProcess(QStringLiteral("ffmpeg"),
                       {"-v", "error", "-i", file, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"}, work.path())
                .out;
        const std::int64_t pictureBytes = std::int64_t(width) * height * 3;
        // Only whole pictures of the raw RGB stream are counted, at 3 bytes a pixel.
        const std::int64_t pictureCount = video.size() / pictureBytes;
        EXPECT_NEAR(double(pictureCount), seconds * c.fps, 1.0);

        // The middle of every glowshow frame the video holds, round after round when it loops.
        int checked = 0;
        // Rounds go on while they start inside the video; a glowshow that does not loop is checked
        // in its first round only.
        for (std::int64_t round = 0; round * timeline.length() < std::int64_t(seconds * 1000); ++round) {
            if (!model::loops(g) && round > 0)
                break;
            for (int i = 0; i < timeline.frames(); ++i) {
                // The middle of frame i in round r is r × length + (start_i + start_{i+1}) / 2.
                // For example, a frame from 100 to 300 ms in round 1 of a 1000 ms glowshow sits at
                // 1200 ms, which is picture 1200 × 30 / 1000 = 36 at 30 fps.
                const std::int64_t middle = round * timeline.length() +
                                            (timeline.starts[std::size_t(i)] + timeline.starts[std::size_t(i + 1)]) / 2;
                const std::int64_t k = middle * c.fps / 1000;
                // The video ends with the song, not at the end of a round, so middles past the
                // last decoded picture are skipped.
                if (k >= pictureCount)
                    continue;
                preview::drawGlowshowFrame(surface, chosen.profile, g, std::size_t(i));
                const QImage &drawn = surface.frontBuffer();
                for (int n = 1; n <= profiles::ElementCount; ++n) {
                    // Elements the profile lacks or that have no shape are skipped; otherwise the
                    // centre of the element's first shape is sampled.
                    if (!chosen.profile.ElementAvailable[n] || chosen.profile.Shapes[n].empty())
                        continue;
                    const profiles::TCoord &s = chosen.profile.Shapes[n].front();
                    const int x = (s.Left + s.Right) / 2, y = (s.Top + s.Bottom) / 2;
                    const QRgb want = drawn.pixel(x, y);
                    const auto *got = reinterpret_cast<const std::uint8_t *>(video.constData()) + k * pictureBytes +
                                      (std::int64_t(y * c.scale + c.scale / 2) * width + x * c.scale + c.scale / 2) * 3;
                    SCOPED_TRACE(testing::Message() << "round " << round << " frame " << i << " element " << n);
                    // ±24 per channel allows for lossy encoding and colour conversion.
                    EXPECT_NEAR(got[0], qRed(want), 24);
                    EXPECT_NEAR(got[1], qGreen(want), 24);
                    EXPECT_NEAR(got[2], qBlue(want), 24);
                    ++checked;
                }
            }
        }
        // At least one element must have been compared, so a video too short for any frame middle
        // fails.
        EXPECT_GT(checked, 0);

        if (c.noSong)
            continue;
        // The song's sample n + offset is heard at the video's sample n, at the start as at the end.
        const std::vector<float> heard = decodedSound(file);
        std::vector<float> expected(heard.size(), 0.0f);
        // The expected sound is the song moved by the offset. With 200 ms (8820 samples), video
        // sample 0 holds song sample 8820; a negative offset leaves silence at the start instead.
        const std::int64_t offset = std::int64_t(c.offsetMs) * Rate / 1000;
        for (std::int64_t n = 0; n < std::int64_t(expected.size()); ++n)
            if (n + offset >= 0 && n + offset < std::int64_t(song.size()))
                expected[std::size_t(n)] = song[std::size_t(n + offset)];
        // Windows over the first clicks and over the last ones.
        const auto firstClick = std::find_if(expected.begin(), expected.end(), [](float v) { return v != 0.0f; });
        const auto lastClick = std::find_if(expected.rbegin(), expected.rend(), [](float v) { return v != 0.0f; });
        ASSERT_TRUE(firstClick != expected.end());
        // Half-second windows: one starts maxLag (50 ms) before the first nonzero expected sample,
        // and the other ends maxLag after the last one.
        const std::int64_t window = Rate / 2, maxLag = Rate / 20;
        const std::int64_t first = std::int64_t(firstClick - expected.begin()) - maxLag;
        const std::int64_t last = std::int64_t(expected.rend() - lastClick) + maxLag - window;
        const int startLag = lagOf(heard, expected, first, window, maxLag);
        const int endLag = lagOf(heard, expected, last, window, maxLag);
        // The start may be off by at most one picture's worth of samples (44100 / 30 = 1470 at 30
        // fps), and the end may differ from the start by at most 1 ms (44 samples), so the sound
        // does not drift along the video.
        EXPECT_LE(std::abs(startLag), Rate / c.fps);
        EXPECT_LE(std::abs(endLag - startLag), Rate / 1000);
    }
}

TEST_F(VideoExportTest, BadInputWritesNothingAndSaysWhy)
{
    QFile bad(work.filePath("bad.wav"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly) && bad.write("not a song") > 0);
    bad.close();
    struct Case {
        QStringList arguments;
        const char *song;
        const char *message;
    };
    // Each case gives glowshow, output file and options, plus the song the songs file names: an
    // .avi output, glowshow 5, which the message calls a rhythm glowshow, an unreadable or missing
    // song, frame rates 9, 61 and x, and --no-song with a GIF.
    const Case cases[] = {
        {{"0", "out.avi"}, "clicks.wav", "unknown file type"},
        {{"5", "out.webm"}, "clicks.wav", "rhythm glowshow"},
        {{"0", "out.mp4"}, "bad.wav", "bad.wav"},
        {{"0", "out.mp4"}, "missing.wav", "missing.wav"},
        {{"0", "out.webm", "--fps", "9"}, "clicks.wav", "--fps"},
        {{"0", "out.webm", "--fps", "61"}, "clicks.wav", "--fps"},
        {{"0", "out.webm", "--fps", "x"}, "clicks.wav", "--fps"},
        {{"0", "out.gif", "--no-song"}, "clicks.wav", "--no-song"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString() + " " + c.song);
        writeSongs(0, QString::fromLatin1(c.song));
        const Finished r =
            run(QStringList{"--export", "Sample.pat"} + c.arguments + QStringList{"--profile", ProfileName});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // Nothing whose name starts with "out" may exist afterwards, partial files included.
        EXPECT_EQ(QDir(work.path()).entryList({"out*"}), QStringList());
    }
    // Without its song the same glowshow exports.
    writeSongs(0, QStringLiteral("bad.wav"));
    // The songs file still names bad.wav, so this success shows that --no-song never reads the
    // song.
    EXPECT_EQ(run({"--export", "Sample.pat", "0", "out.mp4", "--no-song", "--profile", ProfileName}).exitCode, 0);
}

// Answers cancelled once `reports` progress calls have been made: 10 stops an export early, while
// 1 << 30 in practice never does.
class CancelAfter final : public audio::Progress {
public:
    explicit CancelAfter(int reports) : mLeft(reports) {}
    void report(double) override { --mLeft; }
    bool cancelled() const override { return mLeft <= 0; }

private:
    int mLeft;
};

// Keeps every reported fraction so that its order and its last value can be checked.
class RecordingProgress final : public audio::Progress {
public:
    void report(double fraction) override { reports.push_back(fraction); }
    std::vector<double> reports;
};

TEST_F(VideoExportTest, CancelledOrFailedExportLeavesNoFile)
{
    const audio::LoadedSoundModule sound = audio::loadSoundModule(GLOW_SOUND_MODULE);
    ASSERT_NE(sound.api, nullptr) << sound.error;
    model::TDocument doc;
    std::ostringstream err;
    ASSERT_TRUE(editor::readForCommand(doc, work.filePath("Sample.pat"), err)) << err.str();
    editor::CommandProfile chosen;
    ASSERT_TRUE(editor::commandProfile(QFileInfo(QStringLiteral(GLOW_EDITOR_BINARY)).path(), ProfileName, chosen, err));
    preview::QtDrawingSurface surface;
    preview::BitmapPictureSink pictures(surface);
    profiles::ALoadProfilePics(chosen.profile, chosen.programDir, pictures);
    editor::ExportSetup setup;
    setup.profile = &chosen.profile;
    setup.images = &surface.images();
    // Each text key maps to itself, so messages carry their keys instead of translated text.
    setup.text = [](std::string_view key) { return QString::fromLatin1(key.data(), qsizetype(key.size())); };

    for (const char *name : {"cancelled.mp4", "cancelled.webm"}) {
        SCOPED_TRACE(name);
        CancelAfter progress(10);
        const QString file = work.filePath(QString::fromLatin1(name));
        // The songs file is not written yet in this test, so these exports have no song.
        // Cancelling must throw audio::Cancelled and leave neither the video nor its .part file.
        EXPECT_THROW(editor::exportVideo(*sound.api, doc.Glowshows[0], "0", file, setup, {}, progress),
                     audio::Cancelled);
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_FALSE(QFile::exists(file + ".part"));
    }
    // With its song, the export's progress runs once from 0 to 1: reading, then encoding.
    writeSongs(0);
    model::TDocument withSong;
    ASSERT_TRUE(editor::readForCommand(withSong, work.filePath("Sample.pat"), err)) << err.str();
    ASSERT_FALSE(withSong.Glowshows[0].Song.Path.empty());
    RecordingProgress recorded;
    editor::exportVideo(*sound.api, withSong.Glowshows[0], "0", work.filePath("whole.webm"), setup, {}, recorded);
    ASSERT_FALSE(recorded.reports.empty());
    // The fraction must never go back, across both the reading and the encoding stage, and must
    // end at exactly 1.
    EXPECT_TRUE(std::is_sorted(recorded.reports.begin(), recorded.reports.end()));
    EXPECT_GE(recorded.reports.front(), 0.0);
    EXPECT_DOUBLE_EQ(recorded.reports.back(), 1.0);

    // A folder that does not exist: the writer's error names the file.
    const QString nowhere = work.filePath("no/such/folder/video.mp4");
    // This progress never cancels, so any exception here comes from writing into the missing
    // folder.
    CancelAfter never(1 << 30);
    try {
        editor::exportVideo(*sound.api, doc.Glowshows[0], "0", nowhere, setup, {}, never);
        ADD_FAILURE() << "no error";
    } catch (const audio::AudioError &e) {
        // The AudioError's message must contain the video's file name.
        EXPECT_NE(std::string(e.what()).find("video.mp4"), std::string::npos) << e.what();
    }
}

} // namespace
