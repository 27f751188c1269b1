/*
 * Tests readSong and readSongInfo on ten tone files. Before the first test, a suite-wide temporary
 * folder gets one 2-second 440 Hz tone per FormatCase, written by ffmpeg or by writeAmrTone; the
 * folder is removed after the last test. The tests check each file's reported facts, the resampled
 * stereo and mono sound, reading from memory, progress and cancellation through a Progress
 * subclass, the messages for unreadable inputs, and that a WAV header claiming gigabytes does not
 * make the reader's memory grow accordingly.
 */
#include "audio/SongReader.h"
#include "SongFiles.h"
#include "audio/api/AudioError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include <sys/resource.h>

using namespace audio;
using namespace audio::testing;

namespace {

// The tone's length in seconds. ToneRms below follows from a sine of peak 0.125: 0.125 / √2 ≈
// 0.088.
constexpr double ToneSeconds = 2.0;
// ffmpeg's sine source: 1/8 of full scale.
const double ToneRms = 0.125 / std::sqrt(2.0);

// One file to make and what reading it must report: its rate and channel count, the container and
// codec names, and how far the duration may stray.
struct FormatCase {
    const char *file;
    int rate;
    int channels;
    const char *encoder; // ffmpeg's output options; "amr-nb" / "amr-wb" for our own writer
    const char *format;
    const char *codec;
    double toleranceMs; // encoders pad or trim by up to a frame
};

const FormatCase Formats[] = {
    {"tone.wav", 44100, 2, "-c:a pcm_s16le", "wav", "pcm_s16le", 1},
    {"tone.flac", 48000, 1, "-c:a flac", "flac", "flac", 1},
    {"tone.mp3", 44100, 2, "-c:a libmp3lame -b:a 128k", "mp3", "mp3", 30},
    {"tone-22k.mp3", 22050, 1, "-c:a libmp3lame -b:a 32k", "mp3", "mp3", 30},
    {"tone.ogg", 44100, 2, "-c:a libvorbis", "ogg", "vorbis", 10},
    {"tone.opus", 48000, 2, "-c:a libopus", "ogg", "opus", 10},
    {"tone.m4a", 44100, 2, "-c:a aac", "m4a", "aac", 30},
    {"tone.webm", 48000, 2, "-c:a libopus", "webm", "opus", 10}, // FFmpeg's "matroska,webm"
    {"tone.amr", 8000, 1, "amr-nb", "amr", "amr_nb", 2},
    {"tone.awb", 16000, 1, "amr-wb", "amr", "amr_wb", 2},
};

class SongReaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sFolder = std::make_unique<TempFolder>();
        for (const FormatCase &c : Formats) {
            const auto file = *sFolder / c.file;
            const std::string encoder = c.encoder;
            // rfind at position 0 is a prefix test, so both "amr-nb" and "amr-wb" reach
            // writeAmrTone, with "amr-wb" selecting wideband.
            if (encoder.rfind("amr", 0) == 0) {
                writeAmrTone(file, encoder == "amr-wb", ToneSeconds);
                continue;
            }
            // Stereo files carry the tone on the left only, so a swapped or mixed channel shows.
            const std::string pan = c.channels == 2 ? " -af 'pan=stereo|c0=c0|c1=0*c0'" : "";
            // For tone.wav the command reads "-f lavfi -i
            // sine=frequency=440:sample_rate=44100:duration=2.000000 -af '…' -c:a pcm_s16le
            // <path>". An ASSERT failure here returns from SetUpTestSuite and leaves the later
            // files unwritten.
            ASSERT_TRUE(runFfmpeg("-f lavfi -i sine=frequency=440:sample_rate=" + std::to_string(c.rate) +
                                  ":duration=" + std::to_string(ToneSeconds) + pan + " " + encoder + " " +
                                  file.string()))
                << c.file;
        }
    }
    // Resetting destroys the TempFolder, which deletes every tone file with it.
    static void TearDownTestSuite() { sFolder.reset(); }

    static std::unique_ptr<TempFolder> sFolder;
};

std::unique_ptr<TempFolder> SongReaderTest::sFolder;

// Root mean square over frames first to last − 1 of one channel: stride 2 with offset 0 reads the
// left channel of interleaved stereo, offset 1 the right, and stride 1 reads mono.
double rms(const std::vector<float> &samples, std::size_t first, std::size_t last, std::size_t stride,
           std::size_t offset)
{
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = first; i < last; ++i, ++n)
        sum += double(samples[i * stride + offset]) * samples[i * stride + offset];
    return std::sqrt(sum / double(n));
}

TEST_F(SongReaderTest, ReaderGivesEachFormatsFactsAndSoundWithChannelsKeptApart)
{
    for (const FormatCase &c : Formats) {
        SCOPED_TRACE(c.file);
        Progress progress;
        const Song song = readSong((*sFolder / c.file).string(), progress);
        EXPECT_NEAR(double(song.info.durationMs), ToneSeconds * 1000, c.toleranceMs);
        EXPECT_EQ(song.info.sampleRate, c.rate);
        EXPECT_EQ(song.info.channels, c.channels);
        EXPECT_EQ(song.info.format, c.format);
        EXPECT_EQ(song.info.codec, c.codec);
        // Whatever the file holds, the decoded sound is two channels at SampleRate, with one mono
        // sample per stereo frame.
        EXPECT_EQ(song.stereo.sampleRate, SampleRate);
        EXPECT_EQ(song.stereo.channels, 2);
        EXPECT_EQ(std::int64_t(song.mono.size()), song.stereo.frameCount());
        EXPECT_NEAR(song.stereo.durationMs(), double(song.info.durationMs), 0.5);

        // The header's facts agree with the decoded ones.
        const SongInfo header = readSongInfo((*sFolder / c.file).string());
        EXPECT_EQ(header.format, c.format);
        EXPECT_EQ(header.codec, c.codec);
        EXPECT_EQ(header.channels, c.channels);
        EXPECT_EQ(header.sampleRate, c.rate);

        // From memory, as the fuzzer reads: the same sound.
        const std::vector<std::uint8_t> bytes = readBytes(*sFolder / c.file);
        // Reading the same bytes from memory must give identical samples, compared exactly.
        const Song fromMemory = readSong(bytes, c.file, progress);
        EXPECT_EQ(fromMemory.stereo.samples, song.stereo.samples);
        EXPECT_EQ(fromMemory.info.format, c.format);

        // Stereo files carry the tone on the left only; mono is doubled at its full level. Measured
        // in the middle of the tone, away from the encoders' fade-in and padding.
        const std::size_t first = SampleRate / 4;
        // A quarter second, SampleRate / 4 frames, is left out at each end.
        const std::size_t last = song.mono.size() - SampleRate / 4;
        // The AMR decoders play a steady tone about 6 dB quieter (ffmpeg's command line too).
        const double tolerance = std::string(c.codec).rfind("amr", 0) == 0 ? 0.55 : 0.1;
        const double left = rms(song.stereo.samples, first, last, 2, 0);
        const double right = rms(song.stereo.samples, first, last, 2, 1);
        const double mono = rms(song.mono, first, last, 1, 0);
        EXPECT_NEAR(left, ToneRms, ToneRms * tolerance);
        if (c.channels == 2) {
            // The right channel must stay under 5% of the tone, and mono, the mean of both
            // channels, must come to about half the left channel's level.
            EXPECT_LT(right, ToneRms * 0.05);
            EXPECT_NEAR(mono, ToneRms / 2, ToneRms / 2 * tolerance);
        } else {
            // A mono file is copied unchanged to both channels and to mono, so exact equality
            // holds.
            EXPECT_EQ(right, left);
            EXPECT_EQ(mono, left);
        }
    }
}

// A Progress that fails the test if reports go backwards, and asks to cancel once more than
// `reports` reports have arrived; a negative count never cancels.
class CancelAfter : public Progress {
public:
    explicit CancelAfter(int reports) : mReports(reports) {}
    void report(double fraction) override
    {
        EXPECT_GE(fraction, mLast);
        mLast = fraction;
        ++mSeen;
    }
    // With reports = 1, cancelled() turns true after the second report; with 0, after the first.
    bool cancelled() const override { return mReports >= 0 && mSeen > mReports; }
    double last() const { return mLast; }

private:
    int mReports;
    int mSeen = 0;
    double mLast = 0;
};

TEST_F(SongReaderTest, ReadingReportsProgressToTheEndAndStopsWhenCancelled)
{
    const std::string file = (*sFolder / "tone.wav").string();
    const struct {
        int cancelAfterReports; // -1: never
        bool cancelled;
    } cases[] = {{-1, false}, {0, true}, {1, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cancelAfterReports);
        CancelAfter progress(c.cancelAfterReports);
        bool cancelled = false;
        try {
            // readSong signals a seen cancellation by throwing Cancelled, which the flag records.
            readSong(file, progress);
        } catch (const Cancelled &) {
            cancelled = true;
        }
        EXPECT_EQ(cancelled, c.cancelled);
        if (!c.cancelled) {
            // An uncancelled read must end on exactly 1.0.
            EXPECT_EQ(progress.last(), 1.0);
        }
    }
}

TEST_F(SongReaderTest, BadFilesAreRefusedWithTheFileNameAndWhy)
{
    TempFolder folder;
    const auto wav = readBytes(*sFolder / "tone.wav");
    const auto m4a = readBytes(*sFolder / "tone.m4a");
    std::vector<std::uint8_t> random(4096);
    // The fixed seed 7 gives the same noise bytes on every run.
    std::mt19937 generator(7);
    for (auto &b : random)
        b = std::uint8_t(generator());
    // A WAV whose format tag no codec has.
    std::vector<std::uint8_t> unknownCodec(wav.begin(), wav.begin() + 44 + 4000);
    unknownCodec[20] = 0x77;
    unknownCodec[21] = 0x77;
    const std::string text = "These are notes about a song, not a song.\n";

    writeBytes(folder / "empty.mp3", {});
    writeBytes(folder / "notes.txt", {text.begin(), text.end()});
    writeBytes(folder / "noise.mp3", random);
    // Thirty bytes end inside the fmt chunk.
    writeBytes(folder / "header.wav", {wav.begin(), wav.begin() + 30});
    writeBytes(folder / "half.m4a", {m4a.begin(), m4a.begin() + std::ptrdiff_t(m4a.size() / 2)});
    writeBytes(folder / "codec.wav", unknownCodec);
    // A directory with an audio extension, which the reader must tell apart from a file.
    std::filesystem::create_directory(folder / "folder.mp3");
    ASSERT_TRUE(runFfmpeg("-f lavfi -i color=c=red:s=16x16 -frames:v 1 " + (folder / "picture.png").string()));
    // A video-only MP4 has a readable container but no sound stream, a case that gets its own
    // wording.
    ASSERT_TRUE(runFfmpeg("-f lavfi -i testsrc=size=32x32:rate=5 -t 1 -c:v mpeg4 " + (folder / "video.mp4").string()));

    const struct {
        const char *file;
        const char *why;
    } cases[] = {
        {"empty.mp3", "the file is empty"},
        {"notes.txt", "not an audio file"},
        {"noise.mp3", "not an audio file"},
        {"header.wav", "not an audio file"},
        {"half.m4a", "not an audio file"},
        {"codec.wav", "the codec 0x7777 is not supported"},
        {"folder.mp3", "is a folder, not an audio file"},
        {"picture.png", "not an audio file"},
        {"video.mp4", "not an audio file (no sound in it)"},
        {"missing.ogg", "file not found"},
    };
    // missing.ogg is never written, which gives the not-found case.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (folder / c.file).string();
        Progress progress;
        try {
            readSong(path, progress);
            ADD_FAILURE() << "read without an error";
        } catch (const AudioError &error) {
            // Each message is the path as given, a colon and a space, then the reason.
            EXPECT_EQ(std::string(error.what()), path + ": " + c.why);
        }
    }
}

// Peak memory of this process so far, in bytes.
long peakBytes()
{
    // On Linux ru_maxrss is in kilobytes, hence the factor of 1024. Being a peak it never falls,
    // so a difference between two calls shows only new growth.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

// Appends the lowest `size` bytes of value, least significant first: 16000 in 4 bytes gives 0x80
// 0x3E 0x00 0x00.
void appendLittleEndian(std::vector<std::uint8_t> &bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(std::uint8_t(value >> (8 * i)));
}

// Appends a RIFF chunk whose stated size may differ from the `real` zero bytes after it, so the
// test can build headers that lie.
void appendChunk(std::vector<std::uint8_t> &bytes, const char *id, std::uint32_t claimed, std::size_t real)
{
    bytes.insert(bytes.end(), id, id + 4);
    appendLittleEndian(bytes, claimed, 4);
    bytes.insert(bytes.end(), real, 0);
}

TEST_F(SongReaderTest, AHeaderClaimingGigabytesCostsNoMoreThanTheFile)
{
    // 900 bytes whose chunk sizes claim 4 GB and 2 GB: FFmpeg would fill a block of the second.
    std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    appendLittleEndian(wav, 16, 4);
    // The fmt fields in WAV order: PCM tag 1, one channel, 8000 Hz, 16000 bytes per second, block
    // alignment 2 and 16 bits.
    for (const auto &[value, size] : {std::pair{1, 2}, {1, 2}, {8000, 4}, {16000, 4}, {2, 2}, {16, 2}})
        appendLittleEndian(wav, std::uint32_t(value), size);
    // The LIST chunk claims about 4 GB yet holds only an INFO list with one ISFT entry; the
    // entry's 13 characters plus the terminating zero fill its claimed 14 bytes.
    appendChunk(wav, "LIST", 0xf1ff001a, 0);
    const std::string info = "INFO";
    wav.insert(wav.end(), info.begin(), info.end());
    appendChunk(wav, "ISFT", 14, 0);
    const std::string software = "Lavf59.27.100";
    wav.insert(wav.end(), software.c_str(), software.c_str() + software.size() + 1);
    // The 800 real bytes are 400 16-bit samples, 50 ms at 8000 Hz.
    appendChunk(wav, "data", 800, 800);
    appendChunk(wav, "abcd", 0x790e790e, 40);
    // The RIFF size counts everything after its own 8-byte header and is patched in afterwards,
    // little-endian.
    const std::uint32_t riff = std::uint32_t(wav.size() - 8);
    for (int i = 0; i < 4; ++i)
        wav[std::size_t(4 + i)] = std::uint8_t(riff >> (8 * i));

    TempFolder folder;
    const std::string path = (folder / "claims.wav").string();
    writeBytes(path, wav);
    const long before = peakBytes();
    if (before > (1L << 30))
        GTEST_SKIP() << "this process has used a gigabyte already; a gigabyte more would not show";
    Progress progress;
    // Reading may succeed or throw; if it throws, the message must begin with the path.
    try {
        readSong(path, progress);
    } catch (const AudioError &error) {
        EXPECT_EQ(std::string(error.what()).rfind(path, 0), 0u) << error.what();
    }
    // The peak must grow by less than 256 MiB (256 << 20 bytes).
    EXPECT_LT(peakBytes() - before, 256L << 20);
}

} // namespace
