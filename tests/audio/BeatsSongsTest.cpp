#include "BeatsSongs.h"

#include "audio/BeatEvaluation.h"
#include "audio/Beats.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace {

// Ours and aubio's own tracker side by side on the same rendered songs: the table
// docs/performance.md keeps.
TEST(BeatTracking, OurSongsBeatAubiosDefaultTrackerByAThirdAndNoneFails)
{
    const std::vector<beatstest::TestSong> songs = beatstest::renderTestSongs();
    ASSERT_GE(songs.size(), 10u);
    double oursSum = 0, aubioSum = 0, oursLowest = 1;
    std::map<std::string, int> oursErrors, aubioErrors;
    std::printf("%-12s %6s | %6s %7s %7s %-8s | %6s %7s %7s %-8s\n", "song", "bpm", "F", "median", "bpm", "tempo",
                "aubio F", "median", "bpm", "tempo");
    for (const beatstest::TestSong &song : songs) {
        audio::Progress progress;
        const audio::BeatResult ours = audio::findBeats(song.mono, progress);
        const audio::BeatResult aubio = audio::findBeatsAubioDefault(song.mono, progress);
        const audio::BeatScore oursScore = audio::scoreBeats(ours.beatsMs, song.beatsMs);
        const audio::BeatScore aubioScore = audio::scoreBeats(aubio.beatsMs, song.beatsMs);
        const auto oursTempo = audio::tempoErrorName(audio::classifyTempo(ours.bpm, song.bpm));
        const auto aubioTempo = audio::tempoErrorName(audio::classifyTempo(aubio.bpm, song.bpm));
        ++oursErrors[std::string(oursTempo)];
        ++aubioErrors[std::string(aubioTempo)];
        std::printf("%-12s %6.1f | %6.3f %5.1fms %7.1f %-8s | %6.3f %5.1fms %7.1f %-8s\n", song.name.c_str(), song.bpm,
                    oursScore.fMeasure, oursScore.medianErrorMs, ours.bpm, std::string(oursTempo).c_str(),
                    aubioScore.fMeasure, aubioScore.medianErrorMs, aubio.bpm, std::string(aubioTempo).c_str());
        oursSum += oursScore.fMeasure;
        aubioSum += aubioScore.fMeasure;
        oursLowest = std::min(oursLowest, oursScore.fMeasure);
        EXPECT_GE(oursScore.fMeasure, 0.5) << song.name;
    }
    const double oursMean = oursSum / double(songs.size()), aubioMean = aubioSum / double(songs.size());
    std::printf("mean F: ours %.3f, aubio %.3f (%.2fx); lowest ours %.3f\n", oursMean, aubioMean, oursMean / aubioMean,
                oursLowest);
    for (const auto *errors : {&oursErrors, &aubioErrors}) {
        std::printf("%s tempo:", errors == &oursErrors ? "ours" : "aubio");
        for (const auto &[name, count] : *errors)
            std::printf(" %s %d", name.c_str(), count);
        std::printf("\n");
    }
    EXPECT_GE(oursMean, 1.3 * aubioMean);
}

} // namespace
