/*
 * Feeds arbitrary bytes to the RTTTL parser and checks the returned melody; an AudioError counts
 * as a proper refusal.
 */
#include "SynthFuzzChecks.h"
#include "audio/Rtttl.h"
#include "audio/api/AudioError.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        fuzzing::checkMelody("rtttl", audio::parseRtttl(std::string_view(reinterpret_cast<const char *>(data), size), "f.rtttl"));
    } catch (const audio::AudioError &) {
    }
    return 0;
}
