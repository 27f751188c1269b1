/*
 * Decodes arbitrary bytes as a song and checks that the stereo PCM, its mono mix, the stated
 * duration and a waveform summary all agree with each other.
 */
#include "Finding.h"
#include "audio/SongReader.h"
#include "audio/api/AudioError.h"
#include "audio/api/WaveformSummary.h"

#include <cmath>

using namespace audio;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Progress progress;
    Song song;
    try {
        song = readSong({data, size}, "input", progress);
    } catch (const AudioError &) {
        return 0;
    }
    // Stereo samples are stored interleaved in pairs, so the count must be even, and each frame
    // yields one mono sample.
    if (song.stereo.channels != 2 || song.stereo.samples.size() % 2 != 0)
        fuzzing::finding("song", "stereo PCM with an odd sample count");
    if (std::int64_t(song.mono.size()) != song.stereo.frameCount() || song.mono.empty())
        fuzzing::finding("song", "mono mix and stereo differ in length");
    // The stated duration must equal the decoded length rounded to whole milliseconds: 1234.6 ms
    // decoded needs durationMs 1235.
    if (std::llabs(song.info.durationMs - std::llround(song.stereo.durationMs())) > 0)
        fuzzing::finding("song", "duration is not the decoded length");
    for (const float s : song.stereo.samples)
        if (!std::isfinite(s))
            fuzzing::finding("song", "a sample is not a finite number");
    const WaveformSummary summary(song.mono);
    if (summary.sampleCount() != std::int64_t(song.mono.size()))
        fuzzing::finding("song", "summary lost samples");
    return 0;
}
