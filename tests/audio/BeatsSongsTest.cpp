#include "BeatsSongs.h"

#include "audio/BeatEvaluation.h"
#include "audio/Beats.h"
#include "audio/api/Pcm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace {

// Songs often start before their first bar: the bars are looked for in the song cut to start
// `pickup` beats into its first bar (the nth song: n modulo the bar's beats).
audio::BeatScore barsFromAPickup(const beatstest::TestSong &song, std::size_t n)
{
    const std::size_t pickup = n % std::size_t(song.beatsPerBar);
    const double cutMs = pickup == 0 ? 0 : song.beatsMs[pickup] - 100;
    const std::vector<float> mono(song.mono.begin() + std::ptrdiff_t(cutMs * audio::SampleRate / 1000),
                                  song.mono.end());
    std::vector<double> trueBars;
    for (double bar : song.barsMs())
        if (bar >= cutMs)
            trueBars.push_back(bar - cutMs);
    audio::Progress progress;
    const std::vector<double> beats = audio::findBeats(mono, progress).beatsMs;
    return audio::scoreBeats(audio::findBars(mono, beats, song.beatsPerBar, progress), trueBars);
}

// Ours and aubio's own tracker side by side on the same rendered songs: the table
// docs/performance.md keeps.
TEST(BeatTracking, OurSongsBeatAubiosDefaultTrackerByAThirdNoneFailsAndBarsStartRight)
{
    const std::vector<beatstest::TestSong> songs = beatstest::renderTestSongs();
    ASSERT_GE(songs.size(), 10u);
    double oursSum = 0, aubioSum = 0, oursLowest = 1, barsSum = 0;
    std::map<std::string, int> oursErrors, aubioErrors;
    std::printf("%-12s %6s | %6s %7s %7s %-8s | %6s %7s %7s %-8s | %s\n", "song", "bpm", "F", "median", "bpm", "tempo",
                "aubio F", "median", "bpm", "tempo", "bars F");
    std::size_t index = 0;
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
        const audio::BeatScore barScore = barsFromAPickup(song, index++);
        std::printf("%-12s %6.1f | %6.3f %5.1fms %7.1f %-8s | %6.3f %5.1fms %7.1f %-8s | %6.3f\n", song.name.c_str(),
                    song.bpm, oursScore.fMeasure, oursScore.medianErrorMs, ours.bpm, std::string(oursTempo).c_str(),
                    aubioScore.fMeasure, aubioScore.medianErrorMs, aubio.bpm, std::string(aubioTempo).c_str(),
                    barScore.fMeasure);
        barsSum += barScore.fMeasure;
        oursSum += oursScore.fMeasure;
        aubioSum += aubioScore.fMeasure;
        oursLowest = std::min(oursLowest, oursScore.fMeasure);
        EXPECT_GE(oursScore.fMeasure, 0.5) << song.name;
    }
    const double oursMean = oursSum / double(songs.size()), aubioMean = aubioSum / double(songs.size());
    std::printf("mean F: ours %.3f, aubio %.3f (%.2fx); lowest ours %.3f\n", oursMean, aubioMean, oursMean / aubioMean,
                oursLowest);
    std::printf("bars mean F %.3f\n", barsSum / double(songs.size()));
    for (const auto *errors : {&oursErrors, &aubioErrors}) {
        std::printf("%s tempo:", errors == &oursErrors ? "ours" : "aubio");
        for (const auto &[name, count] : *errors)
            std::printf(" %s %d", name.c_str(), count);
        std::printf("\n");
    }
    EXPECT_GE(oursMean, 1.3 * aubioMean);
    // Bars have no target of their own; this keeps what the bar finder reaches (0.94 to 0.96
    // on songs it was not tuned on).
    EXPECT_GE(barsSum / double(songs.size()), 0.9);
}

} // namespace
