#include "playback/SongStore.h"

#include "audio/api/AudioError.h"
#include "audio/api/Progress.h"
#include "audio/api/SoundApi.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace playback;

namespace {

// Reads "good*" as a second of silence, refuses the rest as a decoder would.
class FakeSound : public audio::SoundApi {
public:
    audio::Song readSong(const std::string &path, audio::Progress &progress) override
    {
        ++reads;
        progress.report(0.5);
        if (path.rfind("good", 0) != 0)
            throw audio::AudioError(path + ": not a song");
        audio::Song song;
        song.mono.assign(audio::SampleRate, 0.0f);
        song.stereo.samples.assign(2 * audio::SampleRate, 0.0f);
        return song;
    }
    audio::SongInfo songInfo(const std::string &) override { return {}; }
    audio::WaveformSummary summarize(std::span<const float> mono) override { return audio::WaveformSummary(mono); }
    audio::BeatTimes findBeats(const std::vector<float> &, audio::Progress &) override { return {}; }
    std::vector<double> findBars(const std::vector<float> &, const std::vector<double> &, int, audio::Progress &) override
    {
        return {};
    }
    std::vector<double> findOnsets(const std::vector<float> &, audio::Progress &) override { return {}; }
    std::vector<float> bandLevels(const std::vector<float> &, double, double, audio::Progress &) override { return {}; }
    std::unique_ptr<audio::VideoSink> openVideo(const audio::VideoSpec &) override { return nullptr; }
    std::atomic<int> reads{0};
};

TEST(SongStoreTest, ASongIsReadOnceInTheBackgroundAndAFailureNamesTheFile)
{
    const struct {
        std::string path;
        bool module;
        SongStore::State state;
        QString problem;
    } cases[] = {
        {"good.wav", true, SongStore::State::Ready, ""},
        {"bad.wav", true, SongStore::State::Failed, "bad.wav: not a song"},
        {"good.wav", false, SongStore::State::Failed, "no module here"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        FakeSound sound;
        SongStore store([&](std::string &why) -> audio::SoundApi * {
            why = c.module ? "" : "no module here";
            return c.module ? &sound : nullptr;
        });
        QSignalSpy ready(&store, &SongStore::songReady);
        QSignalSpy failed(&store, &SongStore::songFailed);
        EXPECT_EQ(store.song(c.path), nullptr);
        EXPECT_EQ(store.state(c.path), c.module ? SongStore::State::Reading : SongStore::State::Failed);
        QTRY_COMPARE(ready.count() + failed.count(), 1);
        EXPECT_EQ(store.state(c.path), c.state);
        EXPECT_EQ(store.problem(c.path), c.problem);
        const auto song = store.song(c.path);
        EXPECT_EQ(song != nullptr, c.state == SongStore::State::Ready);
        if (song) {
            EXPECT_EQ(song->summary.sampleCount(), audio::SampleRate);
        }
        EXPECT_LE(sound.reads.load(), 1);
    }
}

TEST(SongStoreTest, RetryReadsAFailedSongAgainAndAGoneStoreStopsItsWork)
{
    FakeSound sound;
    {
        SongStore store([&](std::string &) { return &sound; });
        QSignalSpy failed(&store, &SongStore::songFailed);
        store.song("bad.wav");
        QTRY_COMPARE(failed.count(), 1);
        store.song("bad.wav");
        EXPECT_EQ(sound.reads.load(), 1);
        store.retry("bad.wav");
        EXPECT_EQ(store.state("bad.wav"), SongStore::State::Absent);
        store.song("bad.wav");
        QTRY_COMPARE(failed.count(), 2);
        EXPECT_EQ(sound.reads.load(), 2);
        store.song("good.wav"); // still reading when the store goes
    }
    EXPECT_GE(sound.reads.load(), 2);
}

} // namespace
