/*
 * Feeds hand-built MIDI bytes to parseMidi and checks the results. The timing cases check the
 * tempo, duration, beat times and bar times produced by tempo maps, time signatures, SMPTE
 * division and a RIFF-wrapped file. Another test checks that channel and sysex events from all
 * tracks come out merged in time order. The last test checks that each malformed file raises an
 * AudioError whose message starts with the expected text.
 */
#include "MidiBytes.h"
#include "audio/MidiFile.h"
#include "audio/api/AudioError.h"

#include <gtest/gtest.h>

using namespace audio;
using miditest::midiFile;
using miditest::Track;

namespace {

// Beat and bar times must match to within 1e-6 ms; a size mismatch ends this helper before any
// element is compared.
void expectTimes(const std::vector<double> &actual, const std::vector<double> &expected, const std::string &what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << what << " " << i;
}

std::string riff(const std::string &smf)
{
    // RIFF chunk sizes are 32-bit little-endian, unlike the big-endian sizes inside the MIDI data.
    auto le = [](std::uint32_t v) {
        return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    };
    const std::string data = "data" + le(std::uint32_t(smf.size())) + smf + (smf.size() % 2 ? "\0" : "");
    // The RIFF size counts the "RMID" form type and the data chunk, but not the 8 bytes of "RIFF"
    // and the size field itself.
    return "RIFF" + le(std::uint32_t(4 + data.size())) + "RMID" + data;
}

struct TimingCase {
    const char *name;
    std::string bytes;
    double bpm;
    double durationMs;
    std::vector<double> beats;
    std::vector<double> bars;
};

} // namespace

TEST(MidiFile, BeatsAndBarsFollowTheTempoMapAndTimeSignatures)
{
    // Two bars of 4/4 at 120 BPM: a 480-tick note, then the track ends 3360 ticks later, 3840
    // ticks or 4000 ms in all.
    const std::string twoBars = midiFile(0, 480, {Track().tempo(0, 500000).metre(0, 4, 2).note(0, 60, 480).end(3360)});
    // The bpm column is the tempo at the start. For example, in the half-beat case the first 240
    // ticks at 500000 take 250 ms and the remaining 720 at 1000000 take 1500 ms, 1750 ms in all,
    // and tick 480 falls at 750 ms. For SMPTE, 0xE7 is -25 frames per second at 40 ticks a frame,
    // so 1000 ticks is one second.
    const std::vector<TimingCase> cases = {
        {"4/4 at 120", twoBars, 120, 4000, {0, 500, 1000, 1500, 2000, 2500, 3000, 3500}, {0, 2000}},
        {"slower after two beats", midiFile(0, 480, {Track().tempo(0, 500000).tempo(960, 1000000).end(960)}), 120, 3000,
         {0, 500, 1000, 2000}, {0}},
        {"tempo change half-way through a beat", midiFile(0, 480, {Track().tempo(0, 500000).tempo(240, 1000000).end(720)}),
         120, 1750, {0, 750}, {0}},
        {"6/8: an eighth-note beat, six to a bar", midiFile(0, 480, {Track().metre(0, 6, 3).end(2880)}), 120, 3000,
         {0, 250, 500, 750, 1000, 1250, 1500, 1750, 2000, 2250, 2500, 2750}, {0, 1500}},
        {"2/2 without a tempo: half-note beats at the default 120", midiFile(0, 96, {Track().metre(0, 2, 1).end(768)}),
         120, 4000, {0, 1000, 2000, 3000}, {0, 2000}},
        {"4/4 then 3/4", midiFile(0, 480, {Track().metre(0, 4, 2).metre(1920, 3, 2).end(2880)}), 120, 5000,
         {0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500}, {0, 2000, 3500}},
        {"format 1: tempo in the first track, running status in the second",
         midiFile(1, 480, {Track().tempo(0, 400000).end(),
                           Track().event(0, {0x91, 60, 90}).event(480, {60, 0}).event(0, {62, 90}).event(480, {62, 0}).end()}),
         150, 800, {0, 400}, {0}},
        {"SMPTE 25 fps x 40: one tick a millisecond, the tempo sets the beats",
         midiFile(0, 0xE728, {Track().tempo(0, 500000).tempo(1000, 250000).end(1000)}), 120, 2000,
         {0, 500, 1000, 1250, 1500, 1750}, {0, 1500}},
        {"RIFF-wrapped", riff(twoBars), 120, 4000, {0, 500, 1000, 1500, 2000, 2500, 3000, 3500}, {0, 2000}},
    };
    for (const TimingCase &c : cases) {
        // The same file name is passed for every case.
        const SynthSong song = parseMidi(c.bytes, "song.mid");
        EXPECT_DOUBLE_EQ(song.timing.bpm, c.bpm) << c.name;
        EXPECT_NEAR(song.timing.durationMs, c.durationMs, 1e-6) << c.name;
        expectTimes(song.timing.beatsMs, c.beats, std::string(c.name) + " beats");
        expectTimes(song.timing.barsMs, c.bars, std::string(c.name) + " bars");
    }
}

TEST(MidiFile, ChannelMessagesComeInTimeOrderAcrossTracks)
{
    // Format 1 with the controller in the first track at 240 ticks and the notes in the second, so
    // a correct result has to interleave the two tracks by time.
    const std::string bytes = midiFile(
        1, 480,
        {Track().tempo(0, 500000).event(240, {0xB1, 7, 100}).end(),
         Track()
             .event(0, {0x90, 60, 100})
             .event(480, {60, 0})                             // running status
             .event(0, {0xC0, 5})                             // one data byte
             .event(0, {0xF0, 5, 0x7E, 0x7F, 0x09, 0x01, 0xF7}) // GM on, length-prefixed
             .event(0, {0xE0, 0, 64})
             .meta(0, 0x03, "piano")
             .event(480, {0x80, 60, 0})
             .end()});
    const SynthSong song = parseMidi(bytes, "song.mid");

    struct Expected {
        double ms;
        int status, data1, data2;
    };
    // A running-status note-on with velocity 0 is expected as 0x90 with data2 0, not turned into a
    // note-off. The sysex event keeps only its status, and the track-name meta event and both
    // end-of-track events give no events at all.
    const std::vector<Expected> expected = {{0, 0x90, 60, 100}, {250, 0xB1, 7, 100}, {500, 0x90, 60, 0},
                                            {500, 0xC0, 5, 0},  {500, 0xF0, 0, 0},   {500, 0xE0, 0, 64},
                                            {1000, 0x80, 60, 0}};
    ASSERT_EQ(song.events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(song.events[i].ms, expected[i].ms) << i;
        EXPECT_EQ(song.events[i].status, expected[i].status) << i;
        EXPECT_EQ(song.events[i].data1, expected[i].data1) << i;
        EXPECT_EQ(song.events[i].data2, expected[i].data2) << i;
    }
    ASSERT_EQ(song.sysex.size(), 1u);
    // The sysex event's sysex field indexes song.sysex; the stored bytes leave out the length byte
    // and the closing 0xF7.
    EXPECT_EQ(song.sysex[song.events[4].sysex], (std::vector<std::uint8_t>{0x7E, 0x7F, 0x09, 0x01}));
}

TEST(MidiFile, MalformedFilesGiveErrorsNamingFileAndFault)
{
    // A format 0 file with one track at 480 ticks a quarter whose data is exactly these bytes,
    // with no end-of-track, so each case can hold one faulty event.
    auto withTrack = [](std::initializer_list<int> bytes) {
        std::string t;
        for (int b : bytes)
            t += char(b);
        return "MThd" + miditest::bigEndian(6, 4) + miditest::bigEndian(0, 2) + miditest::bigEndian(1, 2)
               + miditest::bigEndian(480, 2) + "MTrk" + miditest::bigEndian(std::uint32_t(t.size()), 4) + t;
    };
    // Byte offsets count from the start of the file. With withTrack the header and MTrk header
    // take 22 bytes, so the 0x3C after the zero delta time is at byte 23.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"hello, world", "song.mid: not a MIDI file"},
        {midiFile(2, 480, {Track().end(10)}), "song.mid: MIDI format 2 (separate patterns) is not supported"},
        {midiFile(0, 0, {Track().end(10)}), "song.mid: time division of 0 ticks per quarter note"},
        {midiFile(0, 0xE500, {Track().end(10)}), "song.mid: unknown SMPTE time division"},
        {midiFile(0, 480, {}), "song.mid: MIDI file without tracks"},
        {withTrack({0x00, 0x3C, 0x40}), "song.mid: track 1 at byte 23: data byte 0x3C with no status before it"},
        {withTrack({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), "song.mid: track 1 at byte 26: a variable-length number longer than four bytes"},
        {withTrack({0x00, 0xFF, 0x01, 0x10, 'a'}), "song.mid: track 1 at byte 26: an event of 16 bytes runs past the end of the track"},
        {withTrack({0x00, 0x90, 0x3C}), "song.mid: track 1 at byte 25: the track ends inside an event"},
        {withTrack({0x00, 0x90, 0x3C, 0x90}), "song.mid: track 1 at byte 25: data byte 0x90 is above 0x7F"},
        {withTrack({0x00, 0xF4}), "song.mid: track 1 at byte 24: status byte 0xF4 does not belong in a MIDI file"},
        {midiFile(0, 480, {Track().end()}), "song.mid: the song is empty"},
        {midiFile(0, 1, {Track().tempo(0, 0xFFFFFF).end(0x0FFFFFFF)}), "song.mid: lasts 75059989 minutes by its tempo map, longer than 30 minutes"},
        {midiFile(0, 1, {Track().tempo(0, 1).end(300000)}), "song.mid: the tempo map gives more than 200000 beats"},
    };
    // A missing exception is recorded with ADD_FAILURE and the loop goes on; only the start of the
    // message is compared, so text appended after it does not matter.
    for (const auto &[bytes, message] : cases) {
        try {
            parseMidi(bytes, "song.mid");
            ADD_FAILURE() << "no error, expected: " << message;
        } catch (const AudioError &e) {
            EXPECT_EQ(std::string(e.what()).substr(0, message.size()), message);
        }
    }
}
