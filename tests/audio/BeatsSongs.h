#pragma once

#include <string>
#include <vector>

// The songs tools/make-songs.py writes, rendered to sound, with their true beats.
namespace beatstest {

struct TestSong {
    std::string name;
    std::string style;
    double bpm = 0;
    int beatsPerBar = 4;
    std::vector<double> beatsMs;
    std::vector<float> mono;

    // Every bar's first beat.
    std::vector<double> barsMs() const;
};

// Every song of the build's song folder, rendered through FluidSynth with the General MIDI sound
// font. Throws std::runtime_error naming what is missing.
std::vector<TestSong> renderTestSongs();

} // namespace beatstest
