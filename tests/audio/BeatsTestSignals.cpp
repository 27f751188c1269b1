/*
 * Synthesizes test audio in code: clicks, a kick, noise-based snare and hi-hat, and a bass note.
 * These are mixed at exact sample positions into the rhythms and tones the beat tests score
 * against. rhythmBeats and makeRhythm share one beat grid, so the reference beats and the sounds
 * always agree. The random generator is seeded with a fixed value, so every call gives the same
 * groove.
 */
#include "BeatsTestSignals.h"

#include "audio/api/Pcm.h"

#include <cmath>
#include <numbers>
#include <random>

namespace beatstest {
namespace {

constexpr double Rate = audio::SampleRate;

std::size_t sampleAt(double ms)
{
    // Rounds to the nearest sample rather than truncating, so a beat time falls on its closest
    // sample.
    return std::size_t(std::llround(ms * Rate / 1000.0));
}

// Fades the last 5 ms of the sound out: a sound cut off short is a click of its own.
void add(std::vector<float> &out, std::size_t at, const std::vector<float> &sound, float gain)
{
    // The gain falls linearly over the last 5 ms of samples; the final sample is scaled by 1 /
    // fade. Mixing stops at the end of out, so a sound near the end is clipped rather than written
    // past it.
    const double fade = 0.005 * Rate;
    for (std::size_t i = 0; i < sound.size() && at + i < out.size(); ++i)
        out[at + i] += float(gain * sound[i] * std::min(1.0, double(sound.size() - i) / fade));
}

std::vector<float> click()
{
    // 10 ms of a 2 kHz sine whose amplitude decays with a 2 ms time constant, giving a sharp,
    // short onset.
    std::vector<float> s(std::size_t(0.01 * Rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = float(std::sin(2 * std::numbers::pi * 2000 * double(i) / Rate) * std::exp(-double(i) / (0.002 * Rate)));
    return s;
}

std::vector<float> kick()
{
    std::vector<float> s(std::size_t(0.25 * Rate));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / Rate;
        // The frequency sweeps from 150 Hz down to 50 Hz. Phase is accumulated sample by sample,
        // so the pitch changes without jumps in the waveform.
        phase += 2 * std::numbers::pi * (50 + 100 * std::exp(-t / 0.03)) / Rate;
        s[i] = float(std::sin(phase) * std::exp(-t / 0.08));
    }
    return s;
}

std::vector<float> noiseBurst(double seconds, double decay, double toneHz, std::minstd_rand &random)
{
    std::uniform_real_distribution<double> noise(-1, 1);
    std::vector<float> s(std::size_t(seconds * Rate));
    double previous = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / Rate;
        double n = noise(random);
        // The difference between successive noise values keeps the highs; halving it keeps the
        // result within -1 to 1.
        if (toneHz == 0) { // hi-hat: only the highs of the noise
            const double high = n - previous;
            previous = n;
            n = high / 2;
        }
        const double tone = toneHz > 0 ? 0.5 * std::sin(2 * std::numbers::pi * toneHz * t) : 0.0;
        s[i] = float((n + tone) * std::exp(-t / decay));
    }
    return s;
}

std::vector<float> bassNote(double hz, double seconds)
{
    std::vector<float> s(std::size_t(seconds * Rate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / Rate;
        // A 5 ms linear attack avoids a click at the start; the note then decays with a 300 ms
        // time constant and carries a second harmonic at 0.3.
        const double envelope = std::min(1.0, t / 0.005) * std::exp(-t / 0.3);
        s[i] =
            float(envelope * (std::sin(2 * std::numbers::pi * hz * t) + 0.3 * std::sin(4 * std::numbers::pi * hz * t)));
    }
    return s;
}

} // namespace

std::vector<double> rhythmBeats(double bpm, double seconds, double startMs)
{
    std::vector<double> beats;
    // Beats step from startMs by 60000 / bpm and stop 200 ms before the end. For example, 120 BPM
    // over 6 s gives 500, 1000, ..., 5500, which is 11 beats.
    for (double t = startMs; t < seconds * 1000 - 200; t += 60000.0 / bpm)
        beats.push_back(t);
    return beats;
}

std::vector<float> makeRhythm(Rhythm rhythm, double bpm, double seconds, double startMs)
{
    std::vector<float> out(std::size_t(seconds * Rate), 0.0f);
    std::minstd_rand random(7);
    const double beatMs = 60000.0 / bpm;
    const std::vector<double> beats = rhythmBeats(bpm, seconds, startMs);
    if (rhythm == Rhythm::Clicks) {
        const std::vector<float> c = click();
        for (double b : beats)
            add(out, sampleAt(b), c, 0.8f);
        return out;
    }
    // The drum sounds are made once per rhythm and reused at every beat; the snare and hat draw
    // noise from the same seeded generator in a fixed order.
    const std::vector<float> k = kick();
    const std::vector<float> snare = noiseBurst(0.15, 0.04, 190, random);
    const std::vector<float> hat = noiseBurst(0.05, 0.01, 0, random);
    const double roots[] = {110, 146.8, 130.8, 98}; // a new note each bar, A D C G
    for (std::size_t i = 0; i < beats.size(); ++i) {
        const std::size_t at = sampleAt(beats[i]);
        const std::size_t offbeat = sampleAt(beats[i] + beatMs / 2);
        // Odd beats, 2 and 4 counting from 1, carry the snare. The rock groove's kick sits only on
        // even-indexed beats, while four on the floor kicks on every beat.
        const bool backbeat = i % 2 == 1;
        if (rhythm == Rhythm::FourOnTheFloor || !backbeat)
            add(out, at, k, 0.7f);
        if (backbeat)
            add(out, at, snare, 0.4f);
        add(out, at, hat, 0.25f);
        // A hi-hat sounds on each beat and on each offbeat halfway to the next; four on the floor
        // plays the offbeat louder.
        add(out, offbeat, hat, rhythm == Rhythm::FourOnTheFloor ? 0.3f : 0.15f);
        // Each bass note lasts half a beat (beatMs / 2000 seconds). The root steps through the
        // four roots every four beats, sounding on the beat in the rock groove and on the offbeat
        // in four on the floor.
        add(out, rhythm == Rhythm::FourOnTheFloor ? offbeat : at, bassNote(roots[(i / 4) % 4], beatMs / 2000), 0.3f);
    }
    return out;
}

std::vector<float> makeTone(double hz, double amplitude, double fromMs, double toMs, double seconds)
{
    std::vector<float> out(std::size_t(seconds * Rate), 0.0f);
    // The tone is clipped to the buffer and starts and stops without a fade, so both ends are
    // abrupt.
    for (std::size_t i = sampleAt(fromMs); i < std::min(out.size(), sampleAt(toMs)); ++i)
        out[i] = float(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / Rate));
    return out;
}

} // namespace beatstest
