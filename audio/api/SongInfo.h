#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

// What is known about a song. The reader fills the file's own facts; the tempo and the beats
// come from the file where it says them (MIDI, ringtones) or from the analysis.
struct SongInfo {
    std::string format; // container: "wav", "mp3", "ogg", "m4a", "amr", "midi", ...
    std::string codec;  // FFmpeg's codec name: "pcm_s16le", "mp3", "vorbis", "opus", "aac", "amr_nb", ...
    std::int64_t durationMs = 0;
    int sampleRate = 0; // the file's own rate, before resampling to audio::SampleRate
    int channels = 0;   // the file's own channel count
    double bpm = 0;     // 0 while unknown
    std::vector<double> beatsMs;
    std::vector<double> barsMs;
    bool beatsFromFile = false; // true when the file states its beats, false when they were detected
};

} // namespace audio
