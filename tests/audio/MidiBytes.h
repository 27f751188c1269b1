// Standard MIDI file bytes written by hand, for tests and benchmarks that need files with a
// known tempo map.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace miditest {

// Writes seven bits per byte, most significant group first, and sets 0x80 on every byte but the
// last. For example, 480 gives 0x83 0x60, and 0 gives a single 0x00.
inline std::string variableLength(std::uint32_t value)
{
    std::string out(1, char(value & 0x7F));
    while (value >>= 7)
        out.insert(out.begin(), char(0x80 | (value & 0x7F)));
    return out;
}

// Writes the low `bytes` bytes, most significant first; higher bits are dropped.
inline std::string bigEndian(std::uint32_t value, int bytes)
{
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

// Builds one track chunk's event bytes by chaining calls; midiFile adds the MTrk header and
// length.
class Track {
public:
    // Any event's bytes after its delta time (running status is the caller's choice).
    Track &event(std::uint32_t delta, std::initializer_list<int> bytes)
    {
        mBytes += variableLength(delta);
        for (int b : bytes)
            mBytes += char(b);
        return *this;
    }
    Track &meta(std::uint32_t delta, int type, const std::string &data)
    {
        // A meta event is 0xFF, its type, a variable-length data size and the data, after the
        // delta time.
        mBytes += variableLength(delta) + char(0xFF) + char(type) + variableLength(std::uint32_t(data.size())) + data;
        return *this;
    }
    // The set-tempo meta event is three bytes of microseconds per quarter note; 500000 is 120 BPM.
    Track &tempo(std::uint32_t delta, std::uint32_t usPerQuarter) { return meta(delta, 0x51, bigEndian(usPerQuarter, 3)); }
    Track &metre(std::uint32_t delta, int numerator, int denominatorPower)
    {
        // Time signature: the numerator, then the denominator as a power of two (2 means quarters,
        // 3 means eighths), then fixed values of 24 and 8.
        return meta(delta, 0x58, std::string{char(numerator), char(denominatorPower), 24, 8});
    }
    Track &note(std::uint32_t delta, int key, std::uint32_t length, int channel = 0)
    {
        // A note-on at velocity 100, followed `length` ticks later by a note-off on the same key
        // and channel.
        event(delta, {0x90 | channel, key, 100});
        return event(length, {0x80 | channel, key, 0});
    }
    Track &end(std::uint32_t delta = 0) { return meta(delta, 0x2F, ""); }
    const std::string &bytes() const { return mBytes; }

private:
    std::string mBytes;
};

inline std::string midiFile(int format, int division, const std::vector<Track> &tracks)
{
    // The header chunk always has length 6 and holds format, track count and time division; each
    // track follows as MTrk, its 4-byte length and its bytes.
    std::string out = "MThd" + bigEndian(6, 4) + bigEndian(std::uint32_t(format), 2)
                      + bigEndian(std::uint32_t(tracks.size()), 2) + bigEndian(std::uint32_t(division), 2);
    for (const Track &t : tracks)
        out += "MTrk" + bigEndian(std::uint32_t(t.bytes().size()), 4) + t.bytes();
    return out;
}

} // namespace miditest
