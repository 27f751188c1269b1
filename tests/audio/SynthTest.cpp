/*
 * Tests the synthesizer path. Synth must render ringtones and raw event lists with the sound font
 * findSoundFont picks. readSynthesizedSong must turn MIDI, RTTTL and iMelody files into stereo,
 * mono and timing. Also covered: findSoundFont's search order, every error's wording, format
 * choice by extension, progress and cancellation, and that FluidSynth prints nothing. A local
 * TempFolder, distinct from the one in SongFiles.h, holds the inputs, while rms and errorOf
 * measure sound and collect messages.
 */
#include "MidiBytes.h"
#include "audio/Ringtone.h"
#include "audio/Rtttl.h"
#include "audio/SoundFont.h"
#include "audio/Synth.h"
#include "audio/api/AudioError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

using namespace audio;
namespace fs = std::filesystem;

namespace {

// A fresh folder under the system's temporary one, removed with the object.
class TempFolder {
public:
    TempFolder()
        : mPath(fs::temp_directory_path() / ("glow-synth-" + std::to_string(std::random_device{}())))
    {
        fs::create_directories(mPath);
    }
    ~TempFolder() { fs::remove_all(mPath); }
    // The temporary ofstream closes at the end of its statement, so the file is complete before
    // its path is returned.
    std::string file(const std::string &name, const std::string &bytes) const
    {
        std::ofstream(mPath / name, std::ios::binary) << bytes;
        return (mPath / name).string();
    }
    std::string path() const { return mPath.string(); }

private:
    fs::path mPath;
};

// Milliseconds become frame indices times the channel count, so the sum covers all interleaved
// samples in the range: 50 to 400 ms in stereo at rate r spans samples 0.1r to 0.8r.
double rms(const Pcm &pcm, double fromMs, double toMs)
{
    const auto from = std::int64_t(fromMs * pcm.sampleRate / 1000) * pcm.channels;
    const auto to = std::int64_t(toMs * pcm.sampleRate / 1000) * pcm.channels;
    double sum = 0;
    for (auto i = from; i < to; ++i)
        sum += double(pcm.samples[std::size_t(i)]) * pcm.samples[std::size_t(i)];
    return std::sqrt(sum / double(to - from));
}

// Returns the AudioError's message, or "(no error)" when nothing was thrown; exceptions of other
// types propagate to the test.
std::string errorOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const AudioError &e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(Synth, SoundWhereTheNotesAreAndNearSilenceBetween)
{
    // c for 450 ms (0.9 of its quarter), a rest from 500 to 1000 ms, e from 1000 ms.
    Synth synth(findSoundFont());
    // At 120 bpm a quarter lasts 500 ms, so 50–400 ms lies inside c, 800–990 ms after its release
    // has decayed, and 1050–1400 ms inside e.
    const Pcm pcm = synth.render(ringtoneSong(parseRtttl("t:d=4,o=5,b=120:c,p,e", "t")));
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.sampleRate, SampleRate);
    EXPECT_GE(pcm.durationMs(), 1500.0);
    // The render covers the song, plus at most Synth::TailMs for release.
    EXPECT_LE(pcm.durationMs(), 1500.0 + Synth::TailMs);
    const double first = rms(pcm, 50, 400), rest = rms(pcm, 800, 990), second = rms(pcm, 1050, 1400);
    EXPECT_GT(first, 0.01);
    EXPECT_GT(second, 0.01);
    EXPECT_LT(rest, first / 20);
}

TEST(Synth, EachRenderStartsFromSilence)
{
    Synth synth(findSoundFont());
    // A note held to the end of the song is released there, and must not ring on into the
    // next render.
    SynthSong held;
    // The status bytes are MIDI's: 0xC0 selects program 48, 0xB0 sets controller 64, the sustain
    // pedal, to 127, and 0x90 starts key 60 at velocity 110; no note-off follows.
    held.events = {{0, 0xC0, 48, 0, 0}, {0, 0xB0, 64, 127, 0}, {0, 0x90, 60, 110, 0}}; // pedal down too
    held.timing.durationMs = 300;
    const Pcm released = synth.render(held);
    EXPECT_GT(rms(released, 0, 300), 0.002);
    EXPECT_LT(released.durationMs(), 300 + Synth::TailMs);
    SynthSong quiet;
    quiet.timing.durationMs = 300;
    const Pcm pcm = synth.render(quiet);
    // A song with no events renders exactly its length, with no tail.
    EXPECT_DOUBLE_EQ(pcm.durationMs(), 300.0);
    EXPECT_LT(rms(pcm, 0, 300), 1e-6); // the reverb's noise floor, far below a note
}

TEST(Synth, ReadsEachFormatToStereoMonoAndTiming)
{
    TempFolder folder;
    // Format 0 at 480 ticks per quarter and 600000 µs per quarter makes a tick 1.25 ms, so the
    // expected 1800 ms is 1440 ticks, and beats fall every 600 ms.
    const std::string midi = miditest::midiFile(
        0, 480, {miditest::Track().tempo(0, 600000).event(0, {0xC0, 0}).note(0, 64, 480).note(480, 67, 480).end()});
    struct Case {
        std::string file;
        std::string bytes;
        std::string format;
        double durationMs;
        std::vector<double> beats, bars;
    };
    // The RTTTL and iMelody cases both run at 100 bpm, 600 ms a beat, with two notes filling 1200
    // ms; only the iMelody case gives no bars.
    const std::vector<Case> cases = {
        {"song.MID", midi, "midi", 1800, {0, 600, 1200}, {0}},
        {"tune.rtttl", "t:d=4,o=5,b=100:c,e", "rtttl", 1200, {0, 600}, {0}},
        {"tune.imy", "BEGIN:IMELODY\nBEAT:100\nMELODY:c2e2\nEND:IMELODY\n", "imelody", 1200, {0, 600}, {}},
    };
    for (const Case &c : cases) {
        const SynthesizedSong song = readSynthesizedSong(folder.file(c.file, c.bytes));
        EXPECT_EQ(song.format, c.format);
        EXPECT_NEAR(song.timing.durationMs, c.durationMs, 1e-6) << c.file;
        EXPECT_EQ(song.timing.beatsMs, c.beats) << c.file;
        EXPECT_EQ(song.timing.barsMs, c.bars) << c.file;
        EXPECT_GE(song.stereo.durationMs(), c.durationMs) << c.file;
        ASSERT_EQ(song.mono.channels, 1);
        ASSERT_EQ(song.mono.frameCount(), song.stereo.frameCount()) << c.file;
        // A quarter of the way in, the mono sample must equal the mean of that frame's two
        // channels.
        const std::size_t mid = std::size_t(song.stereo.frameCount() / 4);
        EXPECT_FLOAT_EQ(song.mono.samples[mid], (song.stereo.samples[2 * mid] + song.stereo.samples[2 * mid + 1]) / 2);
        // There must be sound from 100 ms in to 100 ms before the end.
        EXPECT_GT(rms(song.mono, 100, c.durationMs - 100), 0.002) << c.file;
    }
}

TEST(Synth, SoundFontFoundByPreferenceOrNamedClearly)
{
    TempFolder empty, several, fluid;
    several.file("b.sf2", "x");
    several.file("a.SF2", "x");
    several.file("0.txt", "x");
    fluid.file("A.sf2", "x");
    fluid.file("FluidR3_GM.sf2", "x");
    // With no preferred name present, a.SF2 wins over b.sf2 and the .txt is ignored, so the
    // extension is matched in any case. FluidR3_GM.sf2 wins over A.sf2 although A sorts first. An
    // explicit font path is used before any folder is searched.
    EXPECT_EQ(findSoundFont({}, several.path()), several.path() + "/a.SF2");
    EXPECT_EQ(findSoundFont({}, fluid.path()), fluid.path() + "/FluidR3_GM.sf2");
    EXPECT_EQ(findSoundFont(fluid.path() + "/A.sf2", empty.path()), fluid.path() + "/A.sf2");

    // A missing folder reads like an empty one. File-level errors are prefixed with the file name
    // alone, not its folder. A font file holding "x" fails as a font that does not load, not as a
    // missing font.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { findSoundFont({}, empty.path()); },
         "no sound font found (install fluid-soundfont-gm or name one in the settings)"},
        {[&] { findSoundFont({}, empty.path() + "/missing"); },
         "no sound font found (install fluid-soundfont-gm or name one in the settings)"},
        {[&] { findSoundFont("/no/such/font.sf2"); }, "sound font /no/such/font.sf2 not found or not readable"},
        {[&] { readSynthesizedSong(empty.file("song.mid", miditest::midiFile(0, 96, {miditest::Track().end(96)})),
                                   "/no/such/font.sf2"); },
         "song.mid: sound font /no/such/font.sf2 not found or not readable"},
        {[&] { readSynthesizedSong(empty.file("t.rtttl", "c"), fluid.path() + "/A.sf2"); },
         "t.rtttl: sound font " + fluid.path() + "/A.sf2 does not load (not a SoundFont 2 file?)"},
        {[&] { readSynthesizedSong(empty.path() + "/none.imy"); }, "none.imy: cannot open (No such file or directory)"},
        {[&] { readSynthSong(empty.file("song.wav", "RIFF")); }, "song.wav: not a MIDI file or a ringtone"},
        {[&] {
             SynthSong endless;
             // One millisecond past MaxSynthesizedMs, the 30-minute limit the message names.
             endless.timing.durationMs = MaxSynthesizedMs + 1;
             Synth(findSoundFont()).render(endless);
         },
         "a song longer than 30 minutes is not rendered"},
        {[&] { fs::create_directory(empty.path() + "/folder.mid"); readSynthSong(empty.path() + "/folder.mid"); },
         "folder.mid: is a folder, not a file"},
    };
    for (const auto &[run, message] : cases)
        EXPECT_EQ(errorOf(run), message);
}

TEST(Synth, FormatByExtension)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a.MID", "midi"},    {"b.midi", "midi"}, {"c.kar", "midi"}, {"d.rmi", "midi"}, {"e.RTTTL", "rtttl"},
        {"f.rtx", "rtttl"},   {"g.Imy", "imelody"}, {"h.mp3", ""},   {"mid", ""},       {"dir.mid/x.wav", ""},
    };
    for (const auto &[path, format] : cases) {
        EXPECT_EQ(synthesizedFormat(path), format) << path;
        EXPECT_EQ(isSynthesizedSong(path), !format.empty()) << path;
    }
}

TEST(Synth, ReportsProgressAndStopsWhenCancelled)
{
    // Recorder asks to cancel once the latest fraction reaches cancelAt; the default 2.0 lies
    // above any fraction, so by default it never cancels.
    struct Recorder : Progress {
        std::vector<double> fractions;
        double cancelAt = 2.0;
        void report(double f) override { fractions.push_back(f); }
        bool cancelled() const override { return !fractions.empty() && fractions.back() >= cancelAt; }
    };
    Synth synth(findSoundFont());
    // Three whole notes at 120 bpm, 2000 ms each.
    const SynthSong song = ringtoneSong(parseRtttl("t:d=1,o=5,b=120:c,d,e", "t"));

    Recorder whole;
    synth.render(song, &whole);
    ASSERT_GE(whole.fractions.size(), 10u);
    EXPECT_TRUE(std::is_sorted(whole.fractions.begin(), whole.fractions.end()));
    EXPECT_EQ(whole.fractions.back(), 1.0);

    Recorder stopped;
    stopped.cancelAt = 0.3;
    EXPECT_THROW(synth.render(song, &stopped), Cancelled);
    // Rendering must stop soon after the report that reaches 0.3, before any report of 0.4.
    EXPECT_LT(stopped.fractions.back(), 0.4);
}

TEST(Synth, PrintsNothing)
{
    // A bank the sound font lacks makes FluidSynth warn, unless its log is silenced.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    {
        // The inner scope destroys the synth before the captures are read, so anything it prints
        // on teardown counts too.
        Synth synth(findSoundFont());
        SynthSong song;
        // Controller 0, bank select, is set to 99 and then program 127 is chosen, a bank and
        // program the font is expected to lack.
        song.events = {{0, 0xB0, 0, 99, 0}, {0, 0xC0, 127, 0, 0}, {0, 0x90, 60, 100, 0}};
        song.timing.durationMs = 100;
        synth.render(song);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
