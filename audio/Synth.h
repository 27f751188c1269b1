#pragma once

#include "audio/SynthSong.h"
#include "audio/api/Pcm.h"
#include "audio/api/Progress.h"

#include <memory>
#include <string>

// FluidSynth with a General MIDI sound font, rendering offline (no audio device) as fast as
// the processor allows.
namespace audio {

class Synth {
public:
    // Loads the sound font; its samples are read as programs choose them. AudioError when
    // FluidSynth cannot load it. FluidSynth's own log output is silenced for the process.
    explicit Synth(const std::string &soundFontPath);
    ~Synth();
    Synth(const Synth &) = delete;
    Synth &operator=(const Synth &) = delete;

    // Stereo PCM at SampleRate, from a reset synthesizer: the song's duration, then its release
    // until the voices fall silent (at most TailMs more). Throws Cancelled when asked to stop.
    Pcm render(const SynthSong &song, Progress *progress = nullptr);

    static constexpr double TailMs = 2000.0;

private:
    struct Fluid;
    std::unique_ptr<Fluid> mFluid;
};

} // namespace audio
