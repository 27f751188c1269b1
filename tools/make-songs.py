#!/usr/bin/env python3
"""Writes our own multi-instrument test songs as Standard MIDI Files, with their true beats.

Usage: tools/make-songs.py OUTDIR [VARIANT]

For every song NAME it writes OUTDIR/NAME.mid and OUTDIR/NAME.beats (one true beat a line, in
seconds with six decimals: every quarter note of the tempo map), and OUTDIR/songs.txt lists
"NAME BPM BEATS_PER_BAR STYLE" a line, BPM being the median tempo; the first beat starts a
bar. Drums are on channel 10 (General MIDI); bass, chords and melody on channels 1 to 3.
Everything is deterministic: the same files every run. A VARIANT other than 0 moves every
tempo by up to 12 % and plays every note with other timing and velocity: songs the beat
tracker was not tuned on.
"""

import os
import random
import struct
import sys

PPQ = 480
KICK, SNARE, RIM, CLAP, CLOSED_HAT, PEDAL_HAT, OPEN_HAT = 36, 38, 37, 39, 42, 44, 46
CRASH, RIDE, COWBELL, CLAVES, HIGH_CONGA, LOW_CONGA, MARACAS, SHAKER = 49, 51, 56, 75, 63, 64, 70, 82
DRUMS = 9
VARIANT = 0

# I-V-vi-IV and friends in C, as chord roots (MIDI note numbers in the bass octave).
POP = [36, 43, 45, 41]
MINOR = [45, 41, 36, 43]
BLUES = [36, 36, 41, 36, 43, 41, 36, 43]


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Song:
    def __init__(self, name, style, bars, beats_per_bar, tempos, swing=0.5, seed=1, drumless=(), fills=()):
        self.name, self.style = name, style
        self.bars, self.beats_per_bar = bars, beats_per_bar
        self.swing = swing  # where the off-beat eighth falls within the beat (0.5 straight, 2/3 shuffle)
        self.rng = random.Random(seed + 1000 * VARIANT)
        factor = 1 + 0.12 * (2 * self.rng.random() - 1) if VARIANT else 1
        self.tempos = [(bar, round(bpm * factor, 1)) for bar, bpm in tempos]  # [(bar, bpm)]
        self.tracks = {}  # channel -> [(tick, bytes)]
        self.programs = {}
        # Song form: bars where the drums rest (an intro, a break) and bars that end in a fill.
        self.drumless, self.fills = set(drumless), set(fills)

    def instruments(self, *programs):
        """General MIDI programs of the bass, chords and melody channels."""
        for channel, number in enumerate(programs):
            self.programs[channel] = number

    def tick(self, bar, beat):
        """Ticks at a beat position; an off-beat eighth falls where the swing puts it."""
        whole = int(beat)
        fraction = beat - whole
        if abs(fraction - 0.5) < 1e-9:
            fraction = self.swing
        return round((bar * self.beats_per_bar + whole + fraction) * PPQ)

    def note(self, channel, bar, beat, length, pitch, velocity, humanise=True, fill=False):
        if channel == DRUMS and not fill and (bar in self.drumless or (bar in self.fills and beat >= 2)):
            return
        start = self.tick(bar, beat)
        if humanise and start > 0:
            start += self.rng.randint(-6, 6)  # a player is never on the grid to the tick
        end = start + max(1, round(length * PPQ))
        velocity = max(1, min(127, velocity + (self.rng.randint(-8, 8) if humanise else 0)))
        events = self.tracks.setdefault(channel, [])
        events.append((start, bytes([0x90 | channel, pitch, velocity])))
        events.append((end, bytes([0x80 | channel, pitch, 0])))

    def chord(self, channel, bar, beat, length, root, velocity, shape=(0, 4, 7)):
        for interval in shape:
            self.note(channel, bar, beat, length, root + interval, velocity)

    def tempo_at_tick(self):
        return [(bar * self.beats_per_bar * PPQ, bpm) for bar, bpm in self.tempos]

    def seconds(self, tick):
        time, last_tick, bpm = 0.0, 0, self.tempos[0][1]
        for change_tick, change_bpm in self.tempo_at_tick():
            if change_tick >= tick:
                break
            time += (change_tick - last_tick) * 60.0 / (bpm * PPQ)
            last_tick, bpm = change_tick, change_bpm
        return time + (tick - last_tick) * 60.0 / (bpm * PPQ)

    def beats(self):
        return [self.seconds(t) for t in range(0, self.bars * self.beats_per_bar * PPQ, PPQ)]

    def add_fills(self):
        for bar in self.fills:
            for sixteenth in range(8, 16):
                pitch = SNARE if sixteenth < 12 else [50, 47, 45, 41][sixteenth - 12]  # then down the toms
                self.note(DRUMS, bar, sixteenth / 4, 0.1, pitch, 70 + 4 * (sixteenth - 8), fill=True)
            self.note(DRUMS, bar + 1, 0, 1, CRASH, 105, fill=True)

    def write(self, folder):
        self.add_fills()
        chunks = []
        meta = []
        for tick, bpm in self.tempo_at_tick():
            meta.append((tick, b'\xff\x51\x03' + struct.pack('>I', round(60_000_000 / bpm))[1:]))
        meta.append((0, bytes([0xFF, 0x58, 0x04, self.beats_per_bar, 2, 24, 8])))
        chunks.append(track_chunk(meta))
        for channel in sorted(self.tracks):
            events = list(self.tracks[channel])
            if channel in self.programs:
                events.append((0, bytes([0xC0 | channel, self.programs[channel]])))
            chunks.append(track_chunk(events))
        header = b'MThd' + struct.pack('>IHHH', 6, 1, len(chunks), PPQ)
        with open(os.path.join(folder, self.name + '.mid'), 'wb') as f:
            f.write(header + b''.join(chunks))
        with open(os.path.join(folder, self.name + '.beats'), 'w') as f:
            f.writelines('%.6f\n' % s for s in self.beats())


def track_chunk(events):
    # Note-offs and set-ups before note-ons at the same tick.
    events = sorted(events, key=lambda e: (e[0], 0 if e[1][0] & 0xF0 in (0x80, 0xC0, 0xF0) else 1))
    data, last = bytearray(), 0
    for tick, message in events:
        data += vlq(tick - last) + message
        last = tick
    data += vlq(0) + b'\xff\x2f\x00'
    return b'MTrk' + struct.pack('>I', len(data)) + bytes(data)


def melody(song, channel, bar, notes, velocity=80):
    """notes: [(beat, length, pitch)] within one bar; pitch None is a rest."""
    for beat, length, pitch in notes:
        if pitch is not None:
            song.note(channel, bar, beat, length * 0.9, pitch, velocity)


def rock():
    s = Song('rock', 'rock 4/4', 16, 4, [(0, 120)], seed=1, drumless=(0, 1, 12), fills=(7, 11))
    s.instruments(33, 30, 81)
    for bar in range(s.bars):
        root = POP[bar % 4]
        for eighth in range(8):
            s.note(DRUMS, bar, eighth / 2, 0.25, CLOSED_HAT, 70 if eighth % 2 else 90)
            s.note(0, bar, eighth / 2, 0.45, root, 95)
        for beat in (0, 2, 2.5):
            s.note(DRUMS, bar, beat, 0.25, KICK, 110)
        for beat in (1, 3):
            s.note(DRUMS, bar, beat, 0.25, SNARE, 110)
        s.chord(1, bar, 0, 1.9, root + 24, 80, (0, 7, 12))
        s.chord(1, bar, 2, 1.9, root + 24, 80, (0, 7, 12))
        if bar % 4 == 0:
            s.note(DRUMS, bar, 0, 1, CRASH, 100)
        melody(s, 2, bar, [(0, 1, root + 36), (1.5, 0.5, root + 40), (2, 1.5, root + 43), (3.5, 0.5, root + 40)])
    return s


def waltz():
    s = Song('waltz', 'waltz 3/4', 20, 3, [(0, 132)], seed=2, drumless=(0, 1))
    s.instruments(32, 21, 73)
    for bar in range(s.bars):
        root = POP[(bar // 2) % 4]
        s.note(0, bar, 0, 0.9, root, 100)
        s.note(DRUMS, bar, 0, 0.3, KICK, 100)
        for beat in (1, 2):
            s.chord(1, bar, beat, 0.5, root + 24, 75)
            s.note(DRUMS, bar, beat, 0.2, PEDAL_HAT, 70)
        melody(s, 2, bar, [(0, 2, root + 36 + 7), (2, 1, root + 36 + 4)] if bar % 2 == 0 else [(0, 3, root + 36)])
    return s


def shuffle():
    s = Song('shuffle', 'swing/shuffle blues', 16, 4, [(0, 116)], swing=2 / 3, seed=3, fills=(7,))
    s.instruments(32, 4, 65)
    for bar in range(s.bars):
        root = BLUES[bar % 8]
        for beat in range(4):
            s.note(DRUMS, bar, beat, 0.3, RIDE, 85)
            s.note(DRUMS, bar, beat + 0.5, 0.2, RIDE, 65)
            s.note(0, bar, beat, 0.5, root + [0, 4, 7, 9][beat], 95)  # walking bass
            s.chord(1, bar, beat + 0.5, 0.3, root + 24, 60, (0, 4, 10))
        for beat in (0, 2):
            s.note(DRUMS, bar, beat, 0.25, KICK, 100)
        for beat in (1, 3):
            s.note(DRUMS, bar, beat, 0.25, SNARE, 105)
        melody(s, 2, bar, [(0, 1.5, root + 31), (1.5, 0.5, root + 34), (2.5, 1.5, root + 36)])
    return s


def funk():
    s = Song('funk', 'funk, syncopated', 12, 4, [(0, 100)], seed=4, drumless=(0,), fills=(7,))
    s.instruments(36, 27, 62)
    for bar in range(s.bars):
        root = MINOR[(bar // 2) % 4]
        for sixteenth in range(16):
            s.note(DRUMS, bar, sixteenth / 4, 0.1, CLOSED_HAT, 80 if sixteenth % 4 == 0 else 55)
        for beat in (0, 0.75, 2.5):
            s.note(DRUMS, bar, beat, 0.25, KICK, 110)
        for beat in (1, 3):
            s.note(DRUMS, bar, beat, 0.25, SNARE, 115)
        for beat in (1.75, 3.25):
            s.note(DRUMS, bar, beat, 0.1, SNARE, 40)  # ghost notes
        for beat, offset in ((0, 0), (0.75, 12), (1.5, 0), (2.5, 7), (3.25, 10)):
            s.note(0, bar, beat, 0.2, root + offset, 105)
        for beat in (0.5, 1.25, 2.75, 3.5):
            s.chord(1, bar, beat, 0.15, root + 24, 70, (0, 3, 7, 10))
        melody(s, 2, bar, [(0.25, 0.5, root + 39), (1.5, 1, root + 43), (3.25, 0.75, root + 46)])
    return s


def ballad():
    s = Song('ballad', 'slow ballad', 8, 4, [(0, 66)], seed=5, drumless=(0, 1))
    s.instruments(33, 0, 48)
    for bar in range(s.bars):
        root = POP[bar % 4]
        s.note(0, bar, 0, 1.9, root, 90)
        s.note(0, bar, 2, 1.9, root + 7, 85)
        for eighth in range(8):
            s.note(1, bar, eighth / 2, 0.5, root + 24 + [0, 7, 12, 16][eighth % 4], 60 if eighth % 2 else 75)
        s.note(DRUMS, bar, 0, 0.3, KICK, 90)
        s.note(DRUMS, bar, 2, 0.3, KICK, 80)
        for beat in (1, 3):
            s.note(DRUMS, bar, beat, 0.3, SNARE, 85)
        s.chord(2, bar, 0, 3.9, root + 36, 55)
    return s


def techno():
    s = Song('techno', 'fast techno', 22, 4, [(0, 178)], seed=6, drumless=(12, 13))
    s.instruments(38, 81, 90)
    for bar in range(s.bars):
        root = MINOR[(bar // 4) % 4]
        for beat in range(4):
            s.note(DRUMS, bar, beat, 0.2, KICK, 120, humanise=False)
            s.note(DRUMS, bar, beat + 0.5, 0.2, OPEN_HAT, 75, humanise=False)
            if beat % 2:
                s.note(DRUMS, bar, beat, 0.2, CLAP, 95, humanise=False)
        for sixteenth in range(16):
            if sixteenth % 4 != 0:
                s.note(0, bar, sixteenth / 4, 0.2, root + (12 if sixteenth % 3 == 0 else 0), 90, humanise=False)
        if bar % 2 == 0:
            s.chord(2, bar, 0, 7.8, root + 36, 50)
        for sixteenth in (3, 6, 10, 14):
            s.note(1, bar, sixteenth / 4, 0.2, root + 48, 70, humanise=False)
    return s


def reggae():
    s = Song('reggae', 'reggae one-drop, off-beat', 10, 4, [(0, 76)], seed=7, drumless=(0,))
    s.instruments(33, 27, 16)
    for bar in range(s.bars):
        root = [36, 41, 43, 41][bar % 4]
        s.note(DRUMS, bar, 2, 0.3, KICK, 110)
        s.note(DRUMS, bar, 2, 0.3, RIM, 100)
        for beat in range(4):
            s.note(DRUMS, bar, beat, 0.2, CLOSED_HAT, 60)
            s.chord(1, bar, beat + 0.5, 0.2, root + 24, 85)  # the skank
            s.chord(2, bar, beat + 0.5, 0.2, root + 36, 50)
        for beat, offset in ((0, 0), (1, 7), (1.5, 12), (3, 10)):
            s.note(0, bar, beat, 0.45, root + offset, 100)
    return s


def tempo_change():
    s = Song('tempochange', 'pop with a tempo change', 14, 4, [(0, 100), (6, 126)], seed=8, fills=(5,))
    s.instruments(33, 4, 56)
    for bar in range(s.bars):
        root = POP[bar % 4]
        for eighth in range(8):
            s.note(DRUMS, bar, eighth / 2, 0.2, CLOSED_HAT, 75)
        for beat in (0, 2):
            s.note(DRUMS, bar, beat, 0.25, KICK, 105)
        for beat in (1, 3):
            s.note(DRUMS, bar, beat, 0.25, SNARE, 105)
        for beat in range(4):
            s.note(0, bar, beat, 0.9, root, 95)
            s.chord(1, bar, beat, 0.4, root + 24, 65)
        melody(s, 2, bar, [(0, 1, root + 40), (1, 1, root + 43), (2, 2, root + 36 + 12)])
    return s


def latin():
    s = Song('latin', 'latin, son clave', 13, 4, [(0, 104)], seed=9, drumless=(0,))
    s.instruments(32, 0, 56)
    for bar in range(s.bars):
        root = [36, 43, 43, 36][bar % 4]
        clave = (0, 0.75, 1.5, 2.5, 3) if bar % 2 == 0 else (0.5, 1, 2.5, 3.5)
        for beat in clave:
            s.note(DRUMS, bar, beat, 0.1, CLAVES, 90)
        for sixteenth in range(16):
            s.note(DRUMS, bar, sixteenth / 4, 0.1, SHAKER, 65 if sixteenth % 2 else 80)
        for beat, pitch in ((0, LOW_CONGA), (1.5, HIGH_CONGA), (2, LOW_CONGA), (3, HIGH_CONGA), (3.5, HIGH_CONGA)):
            s.note(DRUMS, bar, beat, 0.2, pitch, 90)
        s.note(DRUMS, bar, 0, 0.2, KICK, 95)
        s.note(DRUMS, bar, 2, 0.2, KICK, 95)
        for beat, offset in ((0, 0), (1.5, 7), (2, 12), (3.5, 7)):  # tumbao
            s.note(0, bar, beat, 0.4, root + offset, 100)
        for beat in (0.5, 1.5, 2.5, 3.5):  # montuno
            s.chord(1, bar, beat, 0.4, root + 36, 70)
        melody(s, 2, bar, [(0, 0.5, root + 43), (1, 1, root + 47), (3, 1, root + 43)], 75)
    return s


def piano():
    s = Song('piano', 'sparse solo piano', 10, 4, [(0, 84)], seed=10)
    s.instruments(0)
    for bar in range(s.bars):
        root = POP[bar % 4]
        s.note(0, bar, 0, 1.9, root + 12, 85)
        s.chord(0, bar, 1, 0.9, root + 24, 55, (4, 7, 12))
        s.note(0, bar, 2, 1.9, root + 19, 75)
        s.chord(0, bar, 3, 0.9, root + 24, 55, (4, 7, 12))
        melody(s, 0, bar, [(0, 1.5, root + 40), (1.5, 0.5, root + 43), (2, 2, root + 38)], 70)
    return s


def house():
    s = Song('house', 'disco house', 15, 4, [(0, 124)], seed=11, drumless=(8, 9))
    s.instruments(38, 4, 80)
    for bar in range(s.bars):
        root = MINOR[(bar // 2) % 4]
        for beat in range(4):
            s.note(DRUMS, bar, beat, 0.2, KICK, 115)
            s.note(DRUMS, bar, beat + 0.5, 0.2, OPEN_HAT, 80)
            s.note(0, bar, beat + 0.5, 0.3, root, 100)
        for beat in (1, 3):
            s.note(DRUMS, bar, beat, 0.2, CLAP, 100)
        s.chord(1, bar, 0, 0.3, root + 24, 70, (0, 3, 7, 10))
        s.chord(1, bar, 1.5, 0.3, root + 24, 70, (0, 3, 7, 10))
        melody(s, 2, bar, [(0, 0.5, root + 48), (0.75, 0.5, root + 51), (2, 1, root + 55)], 65)
    return s


def hiphop():
    s = Song('hiphop', 'swung hip-hop', 11, 4, [(0, 88)], swing=0.6, seed=12, drumless=(0,))
    s.instruments(38, 4, 11)
    for bar in range(s.bars):
        root = MINOR[bar % 4]
        for beat in range(4):
            s.note(DRUMS, bar, beat, 0.2, CLOSED_HAT, 80)
            s.note(DRUMS, bar, beat + 0.5, 0.2, CLOSED_HAT, 60)
        for beat in (0, 1.5, 2.5):
            s.note(DRUMS, bar, beat, 0.25, KICK, 115)
        for beat in (1, 3):
            s.note(DRUMS, bar, beat, 0.25, SNARE, 115)
        for beat, offset in ((0, 0), (1.5, 0), (2.5, 3), (3, 5)):
            s.note(0, bar, beat, 0.6, root + offset, 105)
        s.chord(1, bar, 0, 3.5, root + 24, 55, (0, 3, 7, 10))
        melody(s, 2, bar, [(0.5, 0.5, root + 51), (2, 0.5, root + 55), (3.5, 0.5, root + 58)], 70)
    return s


SONGS = [rock, waltz, shuffle, funk, ballad, techno, reggae, tempo_change, latin, piano, house, hiphop]


def main():
    global VARIANT
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    folder = sys.argv[1]
    VARIANT = int(sys.argv[2]) if len(sys.argv) == 3 else 0
    os.makedirs(folder, exist_ok=True)
    index = []
    for make in SONGS:
        song = make()
        song.write(folder)
        beats = song.beats()
        intervals = sorted(b - a for a, b in zip(beats, beats[1:]))
        index.append('%s %.3f %d %s\n' % (song.name, 60.0 / intervals[len(intervals) // 2], song.beats_per_bar, song.style))
    with open(os.path.join(folder, 'songs.txt'), 'w') as f:
        f.writelines(index)


if __name__ == '__main__':
    main()
