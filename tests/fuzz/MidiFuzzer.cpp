/*
 * Feeds arbitrary bytes to the MIDI parser and checks the resulting song's timing and events; an
 * AudioError counts as a proper refusal, not a finding.
 */
#include "SynthFuzzChecks.h"
#include "audio/MidiFile.h"
#include "audio/api/AudioError.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        const audio::SynthSong song = audio::parseMidi(std::string_view(reinterpret_cast<const char *>(data), size), "f.mid");
        fuzzing::checkTiming("midi", song.timing);
        fuzzing::checkEvents("midi", song);
    } catch (const audio::AudioError &) {
    }
    return 0;
}
