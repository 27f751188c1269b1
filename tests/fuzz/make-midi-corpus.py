#!/usr/bin/env python3
"""Writes the seed corpus of the MIDI fuzz target into corpus/midi/: small files of our own
with tempo and time signature changes, running status, sysex, SMPTE time, a RIFF wrapper, and
some cut or broken ones."""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "midi")


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)


def track(*events):
    """events: (delta, bytes) pairs."""
    body = b"".join(vlq(delta) + data for delta, data in events)
    return b"MTrk" + struct.pack(">I", len(body)) + body


def raw_track(body):
    return b"MTrk" + struct.pack(">I", len(body)) + body


def smf(fmt, division, *tracks):
    return b"MThd" + struct.pack(">IHHH", 6, fmt, len(tracks), division) + b"".join(tracks)


def tempo(us):
    return b"\xff\x51\x03" + struct.pack(">I", us)[1:]


def metre(num, power):
    return bytes([0xFF, 0x58, 4, num, power, 24, 8])


END = b"\xff\x2f\x00"


def note(key, length, channel=0):
    return [(0, bytes([0x90 | channel, key, 100])), (length, bytes([0x80 | channel, key, 0]))]


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {}
    files["format0-tempo-changes"] = smf(0, 480, track(
        (0, tempo(500000)), (0, metre(4, 2)), *note(60, 480), (0, tempo(400000)), *note(62, 960),
        (240, tempo(1000000)), (0, metre(3, 2)), *note(64, 480), (0, END)))
    files["format1-running-status"] = smf(1, 96, track((0, tempo(600000)), (0, metre(6, 3)), (0, END)), track(
        (0, b"\xc0\x05"), (0, b"\x91\x3c\x40"), (96, b"\x3c\x00"), (0, b"\x3e\x40"), (96, b"\x3e\x00"),
        (0, b"\xf0\x05\x7e\x7f\x09\x01\xf7"), (0, b"\xe1\x00\x40"), (0, b"\xb1\x07\x64"),
        (0, b"\xff\x03\x04name"), (48, END)))
    files["smpte-25"] = smf(0, 0xE728, track((0, tempo(500000)), *note(60, 1000), (1000, tempo(250000)), (500, END)))
    smf0 = smf(0, 480, track((0, metre(2, 1)), *note(67, 1920), (0, END)))
    data = b"data" + struct.pack("<I", len(smf0)) + smf0
    files["riff-rmid"] = b"RIFF" + struct.pack("<I", 4 + len(data)) + b"RMID" + data
    files["cut-inside-event"] = files["format0-tempo-changes"][:40]
    files["no-status"] = smf(0, 480, track((0, b"\x3c\x40"), (0, END)))
    files["long-number"] = smf(0, 480, raw_track(b"\xff\xff\xff\xff\x7f\x90\x3c\x40"))
    files["meta-past-end"] = smf(0, 480, track((0, b"\xff\x01\x40abc")))
    files["format2"] = smf(2, 480, track((10, END)))
    files["zero-division"] = smf(0, 0, track((10, END)))
    files["fast-tempo"] = smf(0, 1, track((0, tempo(1)), (100000, END)))
    files["header-only"] = smf(0, 480)
    files["bad-metre-and-tempo"] = smf(0, 480, track((0, b"\xff\x58\x02\x00\x09"), (0, b"\xff\x51\x02\x01\x02"),
                                                    *note(60, 480), (0, END)))
    for name, content in files.items():
        with open(os.path.join(OUT, name + ".mid"), "wb") as f:
            f.write(content)


if __name__ == "__main__":
    main()
