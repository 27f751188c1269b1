#pragma once

#include "audio/Analysis.h"
#include "audio/SongReader.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <vector>

namespace audio {

// How findBeats looks for the beat. The defaults are the ones docs/performance.md measures.
struct BeatOptions {
    // The tempo range the beat is looked for in: the level of the metre a listener taps.
    double minBpm = 60;
    double maxBpm = 200;
    // How strongly the tracker holds to the tempo against a louder onset off the beat.
    double tightness = 200;
};

BeatResult findBeats(const std::vector<float> &mono, Progress &progress, const BeatOptions &options);

// Finds a song's beats while it is decoded: handed to readSong, it works out the onset strength
// on a thread of its own as the samples come, so that the analysis costs the decoder's time
// and little more. The beats are exactly those findBeats gives for the song's mono mix.
class BeatFinder : public DecodedMono {
public:
    BeatFinder();
    ~BeatFinder() override;
    BeatFinder(const BeatFinder &) = delete;
    BeatFinder &operator=(const BeatFinder &) = delete;

    void add(const float *mono, std::size_t count) override;
    // After the song's last sample; once only.
    BeatResult finish(Progress &progress, const BeatOptions &options = BeatOptions{});

private:
    struct Stream;
    void work();
    void stopWorker();

    std::unique_ptr<Stream> mStream;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::vector<float> mPending;
    bool mEnding = false;
    std::thread mWorker;
};

// aubio's own tracker at its default settings ("default" method, window 1024, hop 512): the
// yardstick findBeats is measured against.
BeatResult findBeatsAubioDefault(const std::vector<float> &mono, Progress &progress);

// Every beatsPerBar-th beat, from the beat that starts a bar: the one where the bass hits and
// the harmony changes most (a chord, a bass note and a kick on the one). mono and beatsMs as
// findBeats gives them. Throws Cancelled when progress.cancelled().
std::vector<double> findBars(const std::vector<float> &mono, const std::vector<double> &beatsMs, int beatsPerBar,
                             Progress &progress);

// The onset strength the tracker follows (the spectral flux, one value a hop), worked out in one
// pass or in two halves on two threads; both give the same values.
std::vector<float> onsetStrength(const std::vector<float> &mono, bool twoThreads);

// The tempo of beat times: 60000 / their median interval, 0 for fewer than two beats.
double bpmOfBeats(const std::vector<double> &beatsMs);

} // namespace audio
