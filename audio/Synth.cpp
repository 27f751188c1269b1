#include "audio/Synth.h"

#include "audio/api/AudioError.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <string_view>
#include <thread>

namespace audio {
namespace {

// Small enough that a cancel is seen within a tenth of a second of audio.
constexpr int BlockFrames = 4096;

std::int64_t frameAt(double ms)
{
    return std::int64_t(std::llround(std::max(0.0, ms) * SampleRate / 1000.0));
}

void silenceFluidSynth()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = 0; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

} // namespace

struct Synth::Fluid {
    std::string soundFont;
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;
    bool used = false;

    ~Fluid()
    {
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }

    // FluidSynth has no way to silence its voices at once (all sounds off still releases
    // them), so every song after the first gets a new synthesizer.
    void start()
    {
        if (synth)
            delete_fluid_synth(synth);
        synth = new_fluid_synth(settings);
        if (!synth)
            throw AudioError("cannot start FluidSynth");
        if (fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED)
            throw AudioError("sound font " + soundFont + " does not load (not a SoundFont 2 file?)");
        used = false;
        // Linear interpolation renders a dense song in 85 % of the default fourth-order's time;
        // the difference is hard to hear, the reverb (kept) is not. Chorus is off for the same reason.
        fluid_synth_set_interp_method(synth, -1, FLUID_INTERP_LINEAR);
    }

    void apply(const SynthEvent &e, const SynthSong &song)
    {
        const int channel = e.status & 0x0F;
        switch (e.status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(synth, channel, e.data1);
            break;
        case 0x90:
            fluid_synth_noteon(synth, channel, e.data1, e.data2); // velocity 0 ends the note
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth, channel, e.data1, e.data2);
            break;
        case 0xB0:
            fluid_synth_cc(synth, channel, e.data1, e.data2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth, channel, e.data1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth, channel, e.data1);
            break;
        case 0xE0:
            fluid_synth_pitch_bend(synth, channel, e.data1 | (e.data2 << 7));
            break;
        case 0xF0:
            if (e.status == 0xF0 && e.sysex < song.sysex.size()) {
                const auto &data = song.sysex[e.sysex];
                // GM/GS/XG resets, tuning and drum-part messages; the rest FluidSynth ignores.
                fluid_synth_sysex(synth, reinterpret_cast<const char *>(data.data()), int(data.size()), nullptr,
                                  nullptr, nullptr, 0);
            }
            break;
        default:
            break;
        }
    }
};

Synth::Synth(const std::string &soundFontPath)
    : mFluid(std::make_unique<Fluid>())
{
    silenceFluidSynth();
    mFluid->soundFont = soundFontPath;
    mFluid->settings = new_fluid_settings();
    if (!mFluid->settings)
        throw AudioError("cannot start FluidSynth");
    fluid_settings_t *s = mFluid->settings;
    fluid_settings_setnum(s, "synth.sample-rate", SampleRate);
    // Loading all of FluidR3_GM's 140 MB takes a second; a song needs a few programs of it.
    fluid_settings_setint(s, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(s, "synth.lock-memory", 0);
    // Our calls come from one thread; the API's locks would only cost time.
    fluid_settings_setint(s, "synth.threadsafe-api", 0);
    fluid_settings_setint(s, "synth.chorus.active", 0);
    // FluidSynth shares the voices among its threads: a dense song took 0.8 of the time on
    // two busy cores.
    fluid_settings_setint(s, "synth.cpu-cores", int(std::clamp(std::thread::hardware_concurrency(), 1u, 2u)));
    // FluidSynth's 0.2 leaves a General MIDI band peaking near -15 dBFS and a one-voice
    // ringtone near -27 dBFS; 0.5 keeps a dense song below full scale.
    fluid_settings_setnum(s, "synth.gain", 0.5);
    // A file that is not RIFF "sfbk" would reach libinstpatch's loaders, which complain on
    // standard error.
    char head[12] = {};
    std::ifstream(soundFontPath, std::ios::binary).read(head, sizeof head);
    if (std::string_view(head, 4) != "RIFF" || std::string_view(head + 8, 4) != "sfbk")
        throw AudioError("sound font " + soundFontPath + " does not load (not a SoundFont 2 file?)");
    mFluid->start();
}

Synth::~Synth() = default;

Pcm Synth::render(const SynthSong &song, Progress *progress)
{
    if (!(song.timing.durationMs <= MaxSynthesizedMs))
        throw AudioError("a song longer than 30 minutes is not rendered");
    if (mFluid->used)
        mFluid->start();
    mFluid->used = true;
    fluid_synth_t *synth = mFluid->synth;

    Pcm pcm;
    pcm.sampleRate = SampleRate;
    pcm.channels = 2;
    const std::int64_t endFrame = frameAt(song.timing.durationMs);
    const std::int64_t tailEnd = endFrame + frameAt(TailMs);
    pcm.samples.resize(std::size_t(endFrame) * 2);

    std::int64_t frame = 0;
    double reported = -1.0;
    auto renderTo = [&](std::int64_t until) {
        while (frame < until) {
            if (progress) {
                if (progress->cancelled())
                    throw Cancelled{};
                const double fraction = double(frame) / double(std::max<std::int64_t>(endFrame, 1));
                if (fraction - reported >= 0.01) {
                    progress->report(std::min(fraction, 1.0));
                    reported = fraction;
                }
            }
            const int count = int(std::min<std::int64_t>(until - frame, BlockFrames));
            float *out = pcm.samples.data() + frame * 2;
            fluid_synth_write_float(synth, count, out, 0, 2, out, 1, 2);
            frame += count;
        }
    };

    for (const SynthEvent &event : song.events) {
        renderTo(std::min(frameAt(event.ms), endFrame));
        mFluid->apply(event, song);
    }
    renderTo(endFrame);
    // The song ends at its last event: what still sounds there releases, not holds, even
    // under a held pedal.
    for (int channel = 0; channel < 16; ++channel) {
        fluid_synth_cc(synth, channel, 64, 0);
        fluid_synth_cc(synth, channel, 66, 0);
    }
    fluid_synth_all_notes_off(synth, -1);
    while (frame < tailEnd && fluid_synth_get_active_voice_count(synth) > 0) {
        const std::int64_t until = std::min<std::int64_t>(frame + BlockFrames, tailEnd);
        pcm.samples.resize(std::size_t(until) * 2);
        renderTo(until);
    }
    if (progress)
        progress->report(1.0);
    return pcm;
}

} // namespace audio
