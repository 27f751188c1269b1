/*
 * Drives --song-info, --beats and --sync through the program and checks them against songs whose
 * beat times are fixed: a synthesized WAV click track, a MIDI file with a tempo change and an
 * RTTTL ringtone. SetUp writes those three songs and a three-glowshow in.pat into the helper's
 * folder before every test. Each test runs the program with run or runOk and compares its output,
 * its exit code and the files it leaves behind. The MIDI and ringtone results are compared byte
 * for byte, while detected times from the WAV are matched against clickTimes within tolerances.
 */
#include "ProgramRun.h"
#include "TestGlowshows.h"
#include "../audio/MidiBytes.h"

#include "files/GlowFileIO.h"
#include "files/SongsFile.h"
#include "model/GlowFile.h"
#include "model/Timing.h"

#include "TestHelpers.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

// The song commands run in the real program, which loads the real sound module, on songs the
// test writes: a click track whose beats are known to the sample, and a MIDI file and a
// ringtone whose beats their text states.
namespace {

using editor_test::Finished;
using editor_test::normalOf;
using editor_test::writePat;

constexpr double ClickBpm = 120;
constexpr double ClickSeconds = 6;
constexpr double FirstClickMs = 500;

// Clicks start at 500 ms and follow every 60000 / 120 = 500 ms while below 6000 ms: 500, 1000, …,
// 5500, so eleven clicks in all.
std::vector<double> clickTimes()
{
    std::vector<double> times;
    for (double t = FirstClickMs; t < ClickSeconds * 1000; t += 60000 / ClickBpm)
        times.push_back(t);
    return times;
}

// 16-bit stereo at 22050 Hz, so that the file's own rate and channels differ from the PCM's.
QByteArray clickTrackWav()
{
    constexpr int Rate = 22050, Channels = 2;
    // Interleaved frames, all silent at first: 6 s × 22050 = 132300 frames, times two channels.
    std::vector<std::int16_t> samples(std::size_t(ClickSeconds * Rate) * Channels, 0);
    for (const double ms : clickTimes()) {
        // The click's first frame: 500 ms gives 500 × 22050 / 1000 = 11025.
        const auto at = std::size_t(std::llround(ms * Rate / 1000));
        // 50 ms, fading by 5 ms: a click that dies in a hop or two of digital silence is no onset to aubio.
        for (std::size_t i = 0; i < std::size_t(0.05 * Rate) && at + i < samples.size() / Channels; ++i) {
            const double t = double(i) / Rate;
            // A 2 kHz tone at peak 20000, which is inside the int16 range, decaying with a 5 ms
            // time constant.
            const auto v = std::int16_t(20000 * std::sin(2 * std::numbers::pi * 2000 * t) * std::exp(-t / 0.005));
            // Both channels of the frame get the same sample.
            samples[(at + i) * Channels] = samples[(at + i) * Channels + 1] = v;
        }
    }
    // Writes `value` as `bytes` little-endian bytes, as the RIFF header needs whatever the host's
    // byte order is.
    const auto le = [](std::uint32_t value, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xFF);
        return out;
    };
    // Two bytes for each 16-bit sample, both channels counted.
    const auto dataBytes = std::uint32_t(samples.size() * 2);
    // The standard 44-byte PCM header: the RIFF size is 36 plus the data, a 16-byte fmt chunk with
    // format 1, then the byte rate 22050 × 2 × 2 = 88200, block align 4 and 16 bits a sample.
    QByteArray wav = "RIFF" + le(36 + dataBytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(Channels, 2) +
                     le(Rate, 4) + le(Rate * Channels * 2, 4) + le(Channels * 2, 2) + le(16, 2) + "data" +
                     le(dataBytes, 4);
    for (const std::int16_t s : samples)
        wav += le(std::uint16_t(s), 2);
    return wav;
}

// Four quarter notes at 120 BPM, then four at 60: beats at 0, 500, 1000, 1500, 2000, 3000,
// 4000, 5000, bars of 4/4 at 0 and 2000, 6 s long.
QByteArray tempoChangeMidi()
{
    miditest::Track track;
    track.tempo(0, 500000).metre(0, 4, 2);
    for (int i = 0; i < 4; ++i)
        track.note(0, 60 + i, 480);
    // Set after the first four notes, so the slower tempo holds from the fifth beat at 2000 ms on
    // and gives the 1000 ms steps 2000, 3000, 4000, 5000.
    track.tempo(0, 1000000);
    for (int i = 0; i < 4; ++i)
        track.note(0, 67 - i, 480);
    track.end();
    const std::string bytes = miditest::midiFile(0, 480, {track});
    // The size is passed explicitly, so zero bytes inside the MIDI data are kept.
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Eight quarter notes at 150 BPM: a beat every 400 ms, bars of four, 3.2 s long.
const char *const Ringtone = "beep:d=4,o=5,b=150:c,e,g,c6,g,e,c,p\n";

// Reads a JSON array of numbers. An element that is not a number becomes -1, which lies on no
// click, and input that is not an array gives an empty vector.
std::vector<double> jsonTimes(const QByteArray &json)
{
    std::vector<double> times;
    for (const QJsonValue v : QJsonDocument::fromJson(json).array())
        times.push_back(v.toDouble(-1));
    return times;
}

// Every time is within `toleranceMs` of a click, and at least `share` of the clicks have one.
void expectOnClicks(const std::vector<double> &times, double toleranceMs, double share)
{
    // The two checks differ on purpose. Every reported time must be near some click, so there are
    // no stray marks, while only `share` of the clicks need a time, so some beats may be missed.
    // Example: 11 clicks with share 0.9 need found ≥ 9.9, that is 10.
    const std::vector<double> clicks = clickTimes();
    std::size_t found = 0;
    for (const double click : clicks)
        found += std::any_of(times.begin(), times.end(), [&](double t) { return std::abs(t - click) <= toleranceMs; });
    for (const double t : times)
        EXPECT_TRUE(std::any_of(clicks.begin(), clicks.end(), [&](double c) { return std::abs(t - c) <= toleranceMs; }))
            << t << " ms is on no click";
    EXPECT_GE(double(found), share * double(clicks.size())) << found << " of " << clicks.size() << " clicks";
}

class SongCommands : public ::testing::Test, protected editor_test::ProgramRun {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(valid());
        testing_support::writeAll(path("clicks.wav"), clickTrackWav());
        testing_support::writeAll(path("tune.mid"), tempoChangeMidi());
        testing_support::writeAll(path("beep.rtttl"), Ringtone);
        model::TDocument doc;
        // Two normal glowshows with 3 and 2 frames and Ids 1 and 0x0A, plus a rhythm glowshow with
        // Id 3. The --sync cases address them by index 0 and by id:0A, and index 2 is the rhythm
        // one that must be refused.
        doc.Glowshows = {normalOf(3, 1), normalOf(2, 0x0A), rhythm()};
        doc.GlowFile.GlowshowCount = 3;
        writePat(path("in.pat"), doc);
        // A copy is kept because one --sync case writes its output over in.pat; each case rewrites
        // in.pat from mIn first.
        mIn = doc;
    }
    static model::TGlowshow rhythm()
    {
        model::TGlowshow g;
        g.Kind = model::KindRhythm;
        g.Id = 3;
        return g;
    }
    model::TDocument read(const char *name) const
    {
        model::TDocument doc;
        // Wrapping the EXPECT_TRUE in EXPECT_NO_THROW makes both a thrown read and a false return
        // fail the test. The document is returned anyway, possibly empty or partial.
        EXPECT_NO_THROW(EXPECT_TRUE(editor::ReadGlowFile(doc, path(name))));
        return doc;
    }
    Finished runOk(const QStringList &arguments) const
    {
        // Success means exit code 0 and an empty standard error. The output is returned so that
        // callers can compare it.
        const Finished r = run(arguments);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.err, QByteArray());
        return r;
    }
    model::TDocument mIn;
};

TEST_F(SongCommands, SongInfoTellsTheFileFactsAndWhereTheBeatsComeFrom)
{
    // For MIDI and ringtone the facts are fixed: sample rate 44100, two channels and beats taken
    // from the file. The JSON form and the key: value form are compared exactly, including key
    // order and spacing.
    const struct {
        QStringList arguments;
        QByteArray expected;
    } cases[] = {
        {{"--song-info", "tune.mid", "--json"},
         R"({"format": "midi", "codec": "midi", "durationMs": 6000, "sampleRate": 44100, "channels": 2, "bpm": 120.0, )"
         R"("beats": 8, "beatsFrom": "file"})"
         "\n"},
        {{"--song-info", "beep.rtttl"},
         "format: rtttl\ncodec: rtttl\ndurationMs: 3200\nsampleRate: 44100\nchannels: 2\nbpm: 150.0\nbeats: 8\n"
         "beatsFrom: file\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(runOk(c.arguments).out, c.expected);
    }

    // The WAV's beats are detected, so only ranges are checked: eight keys, the header's own 22050
    // Hz stereo, bpm within 1 of 120 and a beat count within 1 of the eleven clicks.
    const Finished r = runOk({"--song-info", "clicks.wav", "--json"});
    const QJsonObject info = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(info.keys().size(), 8) << r.out.toStdString();
    EXPECT_EQ(info["format"].toString(), "wav");
    EXPECT_EQ(info["codec"].toString(), "pcm_s16le");
    EXPECT_EQ(info["durationMs"].toInt(), 6000);
    EXPECT_EQ(info["sampleRate"].toInt(), 22050);
    EXPECT_EQ(info["channels"].toInt(), 2);
    EXPECT_NEAR(info["bpm"].toDouble(), ClickBpm, 1.0);
    EXPECT_NEAR(info["beats"].toInt(), int(clickTimes().size()), 1);
    EXPECT_EQ(info["beatsFrom"].toString(), "detected");
}

TEST_F(SongCommands, BeatsOfAFileAreTheOnesItStates)
{
    const struct {
        QStringList arguments;
        QByteArray expected;
    } cases[] = {
        {{"--beats", "tune.mid"}, "0.000\n0.500\n1.000\n1.500\n2.000\n3.000\n4.000\n5.000\n"},
        {{"--beats", "tune.mid", "--bars", "--format", "json"}, "[0, 2000]\n"},
        {{"--beats", "beep.rtttl", "--format", "json"}, "[0, 400, 800, 1200, 1600, 2000, 2400, 2800]\n"},
        {{"--beats", "beep.rtttl", "--bars", "--format", "lines"}, "0.000\n1.600\n"},
        {{"--beats", "beep.rtttl", "--bars", "--format", "labels"},
         "0.000000\t0.000000\t\n1.600000\t1.600000\t\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(runOk(c.arguments).out, c.expected);
    }
}

TEST_F(SongCommands, DetectedMarksFallOnTheClicks)
{
    const struct {
        QStringList arguments;
        double share; // of the clicks that must have a mark
        double stepMs; // between neighbouring marks
    } cases[] = {
        {{"--beats", "clicks.wav", "--format", "json"}, 0.9, 500},
        {{"--beats", "clicks.wav", "--onsets", "--format", "json"}, 0.9, 500},
        {{"--beats", "clicks.wav", "--bars", "--format", "json"}, 0.2, 2000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const std::vector<double> times = jsonTimes(runOk(c.arguments).out);
        // The step check below needs at least two marks.
        ASSERT_GE(times.size(), 2u);
        // Marks must be within 10 ms of a click; steps between neighbours may differ by 20 ms.
        expectOnClicks(times, 10, c.share);
        for (std::size_t i = 1; i < times.size(); ++i)
            EXPECT_NEAR(times[i] - times[i - 1], c.stepMs, 20);
    }
    // The lines say the same times as the JSON, in seconds.
    const QByteArray lines = runOk({"--beats", "clicks.wav"}).out;
    std::vector<double> fromLines;
    for (const QByteArray &line : lines.split('\n'))
        if (!line.isEmpty())
            fromLines.push_back(std::round(line.toDouble() * 1000));
    EXPECT_EQ(fromLines, jsonTimes(runOk({"--beats", "clicks.wav", "--format", "json"}).out)) << lines.toStdString();
}

TEST_F(SongCommands, SyncStartsTheFramesOnTheMarksAndKeepsTheSongBesideTheFile)
{
    // Four label lines: a point at 0.25 s, a line starting with a backslash, a line whose start is
    // written with a decimal comma (1,5), and a region from 2.75 s to 3.0 s. The case below
    // expects marks at 250, 1500 and 2750 ms, so the comma form is read as 1.5 s and the backslash
    // line adds no mark.
    testing_support::writeAll(path("cues.txt"), "0.25\t0.25\tA\n\\\t100\t2000\n1,5\t1.5\tB\n2.75\t3.0\tC\n");
    const struct {
        QStringList arguments;
        int glowshow;
        const char *song;
        const char *track;
        std::int32_t offsetMs;
        std::vector<std::int32_t> marks; // glowshow times the range's frames start on; empty: the track's
        int frames;                      // in OUT's glowshow
    } cases[] = {
        // 3 frames become 8, one on each beat of the song; the last lasts as long as the step before it
        {{"in.pat", "0", "tune.mid", "out.pat"}, 0, "tune.mid", "Beats", 0,
         {0, 500, 1000, 1500, 2000, 3000, 4000, 5000}, 8},
        // the song starts 200 ms before the glowshow: an empty frame leads in to the first bar
        {{"in.pat", "id:0A", "beep.rtttl", "out.pat", "marks=bars", "offset=-200"}, 1, "beep.rtttl", "Bars", -200,
         {200, 1800}, 3},
        // a label file: its point and region labels, the frequency line passed over
        {{"in.pat", "0", "clicks.wav", "out.pat", "marks=cues.txt"}, 0, "clicks.wav", "cues.txt", 0,
         {250, 1500, 2750}, 4},
        // frames 2-3 from frame 2's start (100 ms), every other beat, up to the song's end
        {{"in.pat", "0", "tune.mid", "out.pat", "frames=2-3", "every=2", "offset=250"}, 0, "tune.mid", "Beats", 250,
         {250, 1250, 2750, 4750}, 5},
        // OUT is IN
        {{"in.pat", "0", "clicks.wav", "in.pat", "marks=onsets"}, 0, "clicks.wav", "Onsets", 0, {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        writePat(path("in.pat"), mIn);
        // Removes the songs file so that one left by the previous case cannot satisfy this case's
        // checks.
        QFile::remove(path("in.songs.json"));
        // IN as the file holds it: writing computes the stored sizes, the document keeps its own.
        const model::TDocument written = read("in.pat");
        runOk(QStringList{"--sync"} + c.arguments);

        // arguments[3] is OUT; the last case names in.pat there, so its result is read back from
        // IN.
        const char *out = c.arguments[3] == "in.pat" ? "in.pat" : "out.pat";
        const model::TDocument doc = read(out);
        ASSERT_EQ(doc.Glowshows.size(), 3u);
        const model::TGlowshow &g = doc.Glowshows[std::size_t(c.glowshow)];
        // The song is stored as an absolute path even though the command got a name relative to
        // the working folder.
        EXPECT_EQ(g.Song.Path, QFileInfo(path(c.song)).absoluteFilePath().toStdString());
        EXPECT_EQ(g.Song.OffsetMs, c.offsetMs);
        ASSERT_EQ(g.Song.Marks.size(), 1u);
        EXPECT_EQ(g.Song.Marks[0].Name, c.track);
        // The songs file beside OUT must name both the song and the marks track as quoted JSON
        // strings.
        const QByteArray songs = testing_support::readAll(files::songsFilePath(path(out)));
        EXPECT_TRUE(songs.contains(QByteArray("\"") + c.song + "\"")) << songs.toStdString();
        EXPECT_TRUE(songs.contains(QByteArray("\"") + c.track + "\"")) << songs.toStdString();

        // The onsets case gives no fixed marks, so they come from the stored track, moved by the
        // offset into glowshow time.
        const std::vector<std::int32_t> marks =
            c.marks.empty() ? model::glowshowTimes(g.Song.Marks[0].TimesMs, c.offsetMs) : c.marks;
        ASSERT_FALSE(marks.empty());
        const model::Timeline timeline = model::timelineOf(g);
        std::string starts;
        for (const std::int32_t t : timeline.starts)
            starts += std::to_string(t) + ' ';
        SCOPED_TRACE("frames start at " + starts);
        // A frame count of 0 in the table means the count is not checked.
        if (c.frames > 0) {
            EXPECT_EQ(timeline.frames(), c.frames);
        }
        // Frames start on consecutive marks, each within half a millisecond.
        const auto first = std::find(timeline.starts.begin(), timeline.starts.end(), marks.front());
        ASSERT_NE(first, timeline.starts.end()) << "no frame starts on " << marks.front();
        // `starts` holds one more entry than there are frames, the end of the last frame. The `+
        // 1` bound keeps that end out of the comparison, since it is no mark.
        for (std::size_t k = 0; k < marks.size() && first + std::ptrdiff_t(k) + 1 < timeline.starts.end(); ++k)
            EXPECT_LE(std::abs(first[std::ptrdiff_t(k)] - marks[k]), 0.5) << "frame on mark " << k;
        // The other glowshows are as they were.
        for (std::size_t i = 0; i < 3; ++i) {
            // Only the synced glowshow may change. The others are compared with in.pat as read
            // back, not with mIn.
            if (int(i) != c.glowshow) {
                EXPECT_EQ(doc.Glowshows[i], written.Glowshows[i]) << "glowshow " << i;
            }
        }
    }
}

TEST_F(SongCommands, ProgressShowsOnStandardErrorOnlyWhenItIsATerminal)
{
    // script(1) gives the program a terminal; its standard output goes to a file, so what the
    // terminal shows is standard error alone.
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        GTEST_SKIP() << "no script(1) to give the program a terminal";
    // For script, -q silences its own messages, -e returns the child's exit code and -c gives the
    // command. Its log goes to /dev/null, and what the terminal showed comes back on script's
    // standard output.
    const Finished r = run({"-qec", QStringLiteral("'%1' --beats clicks.wav --bars > bars.txt").arg(GLOW_EDITOR_BINARY),
                            "/dev/null"},
                           script);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    for (const char *stage : {"clicks.wav: reading 100%", "clicks.wav: finding beats 100%", "clicks.wav: finding bars 100%"})
        EXPECT_TRUE(r.out.contains(stage)) << stage << " not in " << r.out.toStdString();
    // The bars written under a terminal equal those of a plain run, and runOk also requires an
    // empty standard error there, so progress appears only on a terminal and never in the output.
    EXPECT_EQ(testing_support::readAll(path("bars.txt")), runOk({"--beats", "clicks.wav", "--bars"}).out);
}

TEST_F(SongCommands, BadInputIsNamedAndWritesNothing)
{
    testing_support::writeAll(path("noise.mp3"), "this is no song at all");
    testing_support::writeAll(path("bad.rtttl"), "beep:d=4,o=5,b=150:c,h,e\n");
    testing_support::writeAll(path("bad.txt"), "0.5\t0.5\tfine\n1.5 1.5 no tabs\n");
    testing_support::writeAll(path("late.txt"), "10\t10\tafter the song\n");
    // A program without the module beside it.
    const QString alone = home.filePath("alone/GlowshowEditor2");
    ASSERT_TRUE(QDir(home.path()).mkpath("alone"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(GLOW_EDITOR_BINARY), alone));

    const QStringList sync = {"--sync", "in.pat", "0", "tune.mid", "out.pat"};
    const struct {
        QStringList arguments;
        const char *says;
        QString program;
    } cases[] = {
        {{"--song-info", "missing.mp3"}, "missing.mp3", {}},
        {{"--song-info", "noise.mp3", "--json"}, "noise.mp3", {}},
        {{"--song-info", "tune.mid"}, "libglowsound", alone},
        {{"--beats", "bad.rtttl"}, "bad.rtttl", {}},
        {{"--beats", "tune.mid", "--format", "xml"}, "\"xml\"", {}},
        {{"--beats", "tune.mid", "--bars", "--onsets"}, "usage: --beats", {}},
        {{"--beats"}, "usage: --beats", {}},
        {sync + QStringList{"speed=2"}, "unknown key \"speed\"", {}},
        {sync + QStringList{"frames"}, "unknown key \"frames\"", {}},
        {sync + QStringList{"frames=0-2"}, "frames: \"0-2\"", {}},
        {sync + QStringList{"frames=2-256"}, "frames: \"2-256\"", {}},
        {sync + QStringList{"frames=2-4"}, "has 3 frames", {}},
        {sync + QStringList{"every=0"}, "every: \"0\"", {}},
        {sync + QStringList{"offset=5001"}, "offset: \"5001\"", {}},
        {sync + QStringList{"marks=bad.txt"}, "bad.txt: line 2", {}},
        {sync + QStringList{"marks=nowhere.txt"}, "nowhere.txt", {}},
        {sync + QStringList{"marks=late.txt"}, "no mark", {}},
        {{"--sync", "in.pat", "0", "missing.mp3", "out.pat"}, "missing.mp3", {}},
        {{"--sync", "in.pat", "0", "noise.mp3", "out.pat"}, "noise.mp3", {}},
        {{"--sync", "in.pat", "2", "tune.mid", "out.pat"}, "no normal glowshow 2", {}},
        {{"--sync", "in.pat", "id:7F", "tune.mid", "out.pat"}, "no normal glowshow id:7F", {}},
        {{"--sync", "nothing.pat", "0", "tune.mid", "out.pat"}, "nothing.pat", {}},
        {{"--sync", "in.pat", "0", "tune.mid"}, "usage: --sync", {}},
        {sync, "libglowsound", alone},
    };
    // Every failure must exit with 1, print nothing on standard output and leave neither out.pat
    // nor out.songs.json. Since no case creates them, every case starts from the same folder.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Finished r = run(c.arguments, c.program);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_EQ(r.out, QByteArray());
        EXPECT_FALSE(QFile::exists(path("out.pat")));
        EXPECT_FALSE(QFile::exists(path("out.songs.json")));
    }
}

} // namespace
