/*
 * Turns a Standard MIDI File, bare or in a RIFF RMID wrapper, into a SynthSong of events timed in
 * milliseconds, with its tempo, beats and bars. parseMidi reads the header and time division, then
 * hands each MTrk chunk to a TrackReader and readTrack. These add into one shared Tracks: events
 * at absolute ticks, sysex payloads, tempo and time-signature changes, and the last tick of any
 * track. Only after all tracks are read does a TempoMap turn ticks into milliseconds and quarters.
 * fillMetreBeats then lays the beat and bar grid on that map, and the events are merged by tick
 * and stamped with their times.
 */
#include "audio/MidiFile.h"

#include "audio/api/AudioError.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace audio {
namespace {

constexpr std::uint32_t DefaultTempo = 500000; // µs per quarter note, 120 BPM, until the file says
// Stops a beat that rounding puts just short of the end of its signature's span from being emitted
// beside the next signature's first beat.
constexpr double QuarterEpsilon = 1e-9;

struct TempoChange {
    std::int64_t tick;
    std::uint32_t usPerQuarter;
};

struct MetreChange {
    std::int64_t tick;
    int numerator;
    int denominatorPower; // the denominator is 2^this, as the file stores it
};

struct TickedEvent {
    std::int64_t tick;
    SynthEvent event;
};

// Filled by every track in turn. A sysex event holds an index into sysex, and lastTick is the
// largest tick in any track.
struct Tracks {
    std::vector<TickedEvent> events;
    std::vector<std::vector<std::uint8_t>> sysex;
    std::vector<TempoChange> tempos;
    std::vector<MetreChange> metres;
    std::int64_t lastTick = 0;
};

std::string hex(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFFu);
    return text;
}

// Reads the most significant byte first; the caller checks that the bytes exist. The tempo bytes
// 07 A1 20 give 500000.
std::uint32_t bigEndian(std::string_view bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    return value;
}

// Every read checks the track's end, so a lying length can only produce an error.
class TrackReader {
public:
    TrackReader(std::string_view bytes, std::size_t begin, std::size_t end, std::string where)
        : mBytes(bytes), mPos(begin), mEnd(end), mWhere(std::move(where))
    {
    }

    bool atEnd() const { return mPos >= mEnd; }

    // The offset is into the MIDI data, which for a RIFF file starts at its data chunk.
    [[noreturn]] void fail(const std::string &what) const
    {
        throw AudioError(mWhere + " at byte " + std::to_string(mPos) + ": " + what);
    }

    std::uint8_t peek() const
    {
        if (mPos >= mEnd)
            fail("the track ends inside an event");
        return std::uint8_t(mBytes[mPos]);
    }

    std::uint8_t byte()
    {
        const std::uint8_t value = peek();
        ++mPos;
        return value;
    }

    std::uint8_t dataByte()
    {
        const std::uint8_t value = peek();
        if (value & 0x80)
            fail("data byte " + hex(value) + " is above 0x7F");
        ++mPos;
        return value;
    }

    // Seven bits a byte, with the top bit set on all but the last: 81 00 gives 128. Four bytes
    // hold at most 0x0FFFFFFF.
    std::uint32_t number()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = byte();
            value = (value << 7) | (b & 0x7Fu);
            if (!(b & 0x80))
                return value;
        }
        fail("a variable-length number longer than four bytes");
    }

    std::string_view take(std::uint32_t count)
    {
        if (count > mEnd - mPos)
            fail("an event of " + std::to_string(count) + " bytes runs past the end of the track");
        const std::string_view data = mBytes.substr(mPos, count);
        mPos += count;
        return data;
    }

private:
    std::string_view mBytes;
    std::size_t mPos;
    std::size_t mEnd;
    std::string mWhere;
};

// Extra bytes after a tempo's three or a signature's first two are ignored, as are other meta
// types. A power up to 6 allows denominators up to 64.
void readMeta(std::uint8_t type, std::string_view data, std::int64_t tick, Tracks &out)
{
    // Tempo and metre events too short to hold their values, a zero tempo or a metre with a
    // zero numerator cannot be applied; players skip them, and so do we.
    if (type == 0x51 && data.size() >= 3) {
        const std::uint32_t tempo = bigEndian(data, 0, 3);
        if (tempo > 0)
            out.tempos.push_back({tick, tempo});
    } else if (type == 0x58 && data.size() >= 2) {
        const int numerator = std::uint8_t(data[0]);
        const int power = std::uint8_t(data[1]);
        if (numerator > 0 && power <= 6)
            out.metres.push_back({tick, numerator, power});
    }
}

// running starts at 0 in each track, so running status never carries over from the track before.
void readTrack(TrackReader &in, Tracks &out)
{
    std::int64_t tick = 0;
    std::uint8_t running = 0;
    while (!in.atEnd()) {
        tick += in.number();
        out.lastTick = std::max(out.lastTick, tick);
        std::uint8_t status = in.peek();
        // A status byte is consumed here; with running status the byte is left in place to be read
        // as data1.
        if (status & 0x80)
            in.byte();
        else if (running == 0)
            in.fail("data byte " + hex(status) + " with no status before it");
        else
            status = running;

        if (status < 0xF0) {
            running = status;
            SynthEvent event;
            event.status = status;
            event.data1 = in.dataByte();
            // Program change and channel pressure carry one data byte, the others two.
            if ((status & 0xE0) != 0xC0)
                event.data2 = in.dataByte();
            out.events.push_back({tick, event});
        } else if (status == 0xFF) {
            running = 0; // meta and sysex events cancel running status
            const std::uint8_t type = in.byte();
            // The data is taken even for types readMeta ignores, which moves the reader past them.
            const std::string_view data = in.take(in.number());
            if (type == 0x2F)
                return; // end of track: what follows inside the chunk is not part of it
            readMeta(type, data, tick, out);
        } else if (status == 0xF0 || status == 0xF7) {
            running = 0;
            std::string_view data = in.take(in.number());
            // 0xF7 packets continue or escape earlier messages; the synthesizer needs whole ones.
            if (status == 0xF0) {
                if (!data.empty() && std::uint8_t(data.back()) == 0xF7)
                    data.remove_suffix(1);
                SynthEvent event;
                event.status = 0xF0;
                event.sysex = std::uint32_t(out.sysex.size());
                out.sysex.emplace_back(data.begin(), data.end());
                out.events.push_back({tick, event});
            }
        } else {
            in.fail("status byte " + hex(status) + " does not belong in a MIDI file");
        }
    }
}

// A RIFF "RMID" file carries a standard MIDI file in its "data" chunk.
std::string_view unwrapRiff(std::string_view bytes, const std::string &name)
{
    // Anything else is returned unchanged and checked as a plain MIDI file.
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "RMID")
        return bytes;
    std::size_t pos = 12;
    while (bytes.size() - pos >= 8) {
        const std::string_view id = bytes.substr(pos, 4);
        std::uint32_t length = 0;
        // RIFF lengths are little-endian, unlike MIDI's.
        for (int i = 3; i >= 0; --i)
            length = (length << 8) | std::uint8_t(bytes[pos + 4 + i]);
        pos += 8;
        const std::size_t available = std::min<std::size_t>(length, bytes.size() - pos);
        if (id == "data")
            return bytes.substr(pos, available);
        pos += available + (available & 1); // chunks are padded to even sizes
        // Keeping pos no larger than the size stops bytes.size() - pos in the loop test from
        // wrapping.
        pos = std::min(pos, bytes.size());
    }
    throw AudioError(name + ": RIFF MIDI file without a data chunk");
}

// Ticks to milliseconds and to quarter notes, piecewise linear between tempo changes. With
// metrical division a tick is a fixed part of a quarter note; with SMPTE division it is a fixed
// time, and the tempo only says how many quarter notes pass.
class TempoMap {
public:
    // Changes from all tracks are sorted by tick, with file order kept among equals. A later
    // change on the same tick replaces the earlier one, including the 120 BPM default at tick 0.
    // At 480 ticks a quarter, a change at tick 960 to 250000 µs starts a segment at 1000 ms and
    // quarter 2, and tick 1440 then maps to 1000 + 480 × 250/480 = 1250 ms.
    TempoMap(std::vector<TempoChange> changes, int ticksPerQuarter, double ticksPerSecond)
        : mTicksPerQuarter(ticksPerQuarter), mTicksPerSecond(ticksPerSecond)
    {
        std::stable_sort(changes.begin(), changes.end(),
                         [](const TempoChange &a, const TempoChange &b) { return a.tick < b.tick; });
        mSegments.push_back(segment(0, 0.0, 0.0, DefaultTempo));
        for (const TempoChange &change : changes) {
            const Segment &last = mSegments.back();
            if (change.tick == last.tick) {
                mSegments.back() = segment(last.tick, last.ms, last.quarter, change.usPerQuarter);
            } else {
                const double ticks = double(change.tick - last.tick);
                mSegments.push_back(segment(change.tick, last.ms + ticks * last.msPerTick,
                                            last.quarter + ticks * last.quartersPerTick, change.usPerQuarter));
            }
        }
    }

    double msAt(std::int64_t tick) const
    {
        const Segment &s = segmentAtTick(tick);
        return s.ms + double(tick - s.tick) * s.msPerTick;
    }

    double quarterAt(std::int64_t tick) const
    {
        const Segment &s = segmentAtTick(tick);
        return s.quarter + double(tick - s.tick) * s.quartersPerTick;
    }

    // The quarter's offset into its segment, divided by quartersPerTick, is a tick count, which is
    // then turned into milliseconds.
    double msAtQuarter(double quarter) const
    {
        auto it = std::upper_bound(mSegments.begin(), mSegments.end(), quarter,
                                   [](double q, const Segment &s) { return q < s.quarter; });
        const Segment &s = *std::prev(it);
        return s.ms + (quarter - s.quarter) / s.quartersPerTick * s.msPerTick;
    }

private:
    // Constant tempo from tick on, with the time and quarters reached at that tick. Ticks and
    // quarters both strictly increase across segments.
    struct Segment {
        std::int64_t tick;
        double ms;
        double quarter;
        double msPerTick;
        double quartersPerTick;
    };

    // SMPTE ticks have a fixed length, and the tempo says only what part of a quarter each one is:
    // at 1000 ticks a second and 500000 µs, a tick is 1 ms and 0.002 quarters.
    Segment segment(std::int64_t tick, double ms, double quarter, std::uint32_t usPerQuarter) const
    {
        if (mTicksPerQuarter > 0)
            return {tick, ms, quarter, usPerQuarter / 1000.0 / mTicksPerQuarter, 1.0 / mTicksPerQuarter};
        const double msPerTick = 1000.0 / mTicksPerSecond;
        return {tick, ms, quarter, msPerTick, msPerTick * 1000.0 / usPerQuarter};
    }

    // The first segment is at tick 0 and quarter 0, so for the non-negative values used here
    // upper_bound never returns begin() and prev is valid.
    const Segment &segmentAtTick(std::int64_t tick) const
    {
        auto it = std::upper_bound(mSegments.begin(), mSegments.end(), tick,
                                   [](std::int64_t t, const Segment &s) { return t < s.tick; });
        return *std::prev(it);
    }

    int mTicksPerQuarter;
    double mTicksPerSecond;
    std::vector<Segment> mSegments;
};

// A beat is the time signature's denominator note (a quarter note in 4/4, an eighth in 6/8);
// a bar starts every numerator-th beat, counted from each time signature.
void fillMetreBeats(SynthTiming &timing, std::vector<MetreChange> metres, const TempoMap &map,
                    std::int64_t lastTick, const std::string &name)
{
    std::stable_sort(metres.begin(), metres.end(),
                     [](const MetreChange &a, const MetreChange &b) { return a.tick < b.tick; });
    std::vector<MetreChange> steps;
    // Without a signature at tick 0 the song starts in 4/4. Of several signatures on one tick, the
    // last in file order holds.
    if (metres.empty() || metres.front().tick > 0)
        steps.push_back({0, 4, 2});
    for (const MetreChange &m : metres) {
        if (!steps.empty() && steps.back().tick == m.tick)
            steps.back() = m;
        else
            steps.push_back(m);
    }

    const double endQuarter = map.quarterAt(lastTick);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const double start = map.quarterAt(steps[i].tick);
        // A signature's span ends at the next signature or at the last tick, whichever comes
        // first; a signature at or past the last tick adds no beats.
        const double end = std::min(i + 1 < steps.size() ? map.quarterAt(steps[i + 1].tick) : endQuarter, endQuarter);
        // The beat is 4/2^power quarters: 1 in 4/4, 0.5 in 6/8. A 6/8 span of 6 quarters gives 12
        // beats, from 0 to 5.5, with bars at 0 and 3.
        const double beat = 4.0 / double(1 << steps[i].denominatorPower);
        for (std::int64_t k = 0;; ++k) {
            const double quarter = start + double(k) * beat;
            if (quarter >= end - QuarterEpsilon)
                break;
            if (timing.beatsMs.size() >= MaxSynthesizedBeats)
                throw AudioError(name + ": the tempo map gives more than " + std::to_string(MaxSynthesizedBeats)
                                 + " beats");
            const double ms = map.msAtQuarter(quarter);
            timing.beatsMs.push_back(ms);
            // k restarts with each signature, so a change of metre also starts a bar.
            if (k % steps[i].numerator == 0)
                timing.barsMs.push_back(ms);
        }
    }
}

} // namespace

SynthSong parseMidi(std::string_view bytes, const std::string &name)
{
    bytes = unwrapRiff(bytes, name);
    if (bytes.size() < 14 || bytes.substr(0, 4) != "MThd")
        throw AudioError(name + ": not a MIDI file");
    const std::uint32_t headerLength = bigEndian(bytes, 4, 4);
    // Tracks begin at 8 + headerLength, so any extra bytes in a longer header are skipped.
    if (headerLength < 6 || headerLength > bytes.size() - 8)
        throw AudioError(name + ": MIDI header of " + std::to_string(headerLength) + " bytes");
    const std::uint32_t format = bigEndian(bytes, 8, 2);
    const std::uint32_t division = bigEndian(bytes, 12, 2);
    if (format == 2)
        throw AudioError(name + ": MIDI format 2 (separate patterns) is not supported");
    if (format > 2)
        throw AudioError(name + ": unknown MIDI format " + std::to_string(format));

    int ticksPerQuarter = 0;
    double ticksPerSecond = 0.0;
    if (division & 0x8000) {
        // The high byte is minus the frame rate in two's complement: 0xE7 is -25, which means 25
        // frames a second. A rate of 29 stands for 29.97.
        const int frames = -int(std::int8_t(division >> 8));
        const int ticksPerFrame = int(division & 0xFF);
        if ((frames != 24 && frames != 25 && frames != 29 && frames != 30) || ticksPerFrame == 0)
            throw AudioError(name + ": unknown SMPTE time division " + hex(division >> 8) + " " + hex(division));
        ticksPerSecond = (frames == 29 ? 29.97 : double(frames)) * ticksPerFrame;
    } else {
        ticksPerQuarter = int(division);
        if (ticksPerQuarter == 0)
            throw AudioError(name + ": time division of 0 ticks per quarter note");
    }

    Tracks tracks;
    int trackCount = 0;
    std::size_t pos = 8 + headerLength;
    // Chunks other than MTrk are skipped, and track numbers in errors count MTrk chunks only.
    while (bytes.size() - pos >= 8) {
        const std::string_view id = bytes.substr(pos, 4);
        const std::uint32_t length = bigEndian(bytes, pos + 4, 4);
        pos += 8;
        // Cut files often keep the last chunk's full length; its events then fail on their own.
        const std::size_t end = pos + std::min<std::size_t>(length, bytes.size() - pos);
        if (id == "MTrk") {
            ++trackCount;
            TrackReader reader(bytes, pos, end, name + ": track " + std::to_string(trackCount));
            readTrack(reader, tracks);
        }
        pos = end;
    }
    if (trackCount == 0)
        throw AudioError(name + ": MIDI file without tracks");

    const TempoMap map(tracks.tempos, ticksPerQuarter, ticksPerSecond);
    SynthSong song;
    song.timing.durationMs = map.msAt(tracks.lastTick);
    // A last tick of 0 gives 0 ms and is rejected.
    if (!(song.timing.durationMs > 0.0))
        throw AudioError(name + ": the song is empty");
    if (song.timing.durationMs > MaxSynthesizedMs)
        throw AudioError(name + ": lasts " + std::to_string(std::int64_t(song.timing.durationMs / 60000.0))
                         + " minutes by its tempo map, longer than 30 minutes");
    // Without tempo events, song.timing.bpm is left as it is.
    if (!tracks.tempos.empty()) {
        // Of several tempos on the first one's tick, the last applies, as in the tempo map.
        std::int64_t firstTick = tracks.tempos.front().tick;
        for (const TempoChange &t : tracks.tempos)
            firstTick = std::min(firstTick, t.tick);
        for (const TempoChange &t : tracks.tempos)
            if (t.tick == firstTick)
                song.timing.bpm = 60e6 / t.usPerQuarter;
    }
    fillMetreBeats(song.timing, std::move(tracks.metres), map, tracks.lastTick, name);

    // Stable sorting merges the tracks by tick yet keeps each track's order within a tick, such as
    // a note-off before a note-on, with earlier tracks first.
    std::stable_sort(tracks.events.begin(), tracks.events.end(),
                     [](const TickedEvent &a, const TickedEvent &b) { return a.tick < b.tick; });
    song.events.reserve(tracks.events.size());
    for (TickedEvent &e : tracks.events) {
        e.event.ms = map.msAt(e.tick);
        song.events.push_back(e.event);
    }
    // Moving the whole vector keeps the indices in the events valid through the sort.
    song.sysex = std::move(tracks.sysex);
    return song;
}

SynthSong readMidiFile(const std::string &path)
{
    return parseMidi(readSynthesizedFile(path), synthFileLabel(path));
}

} // namespace audio
