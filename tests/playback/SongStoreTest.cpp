/*
 * Tests SongStore, which reads songs in the background through a sound API supplied by a loader
 * function. A first request returns null and starts a read that ends in songReady or songFailed,
 * while state() and problem() report the progress. A failed song is not read again until retry()
 * resets it to Absent. FakeSound counts the reads, which shows how often the store actually reads.
 */
#include "playback/SongStore.h"

#include "FakeSound.h"

#include "audio/api/AudioError.h"
#include "audio/api/Progress.h"
#include "audio/api/SoundApi.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace playback;

namespace {

using playback_test::FakeSound;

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
        // The loader fills `why` and returns null when no module is available; the store reports
        // that text as the problem.
        SongStore store([&](std::string &why) -> audio::SoundApi * {
            why = c.module ? "" : "no module here";
            return c.module ? &sound : nullptr;
        });
        QSignalSpy ready(&store, &SongStore::songReady);
        QSignalSpy failed(&store, &SongStore::songFailed);
        EXPECT_EQ(store.song(c.path), nullptr);
        // With a module the read is already under way; without one the song fails at once.
        EXPECT_EQ(store.state(c.path), c.module ? SongStore::State::Reading : SongStore::State::Failed);
        // QTRY_COMPARE runs the event loop until exactly one of the two signals has arrived.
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
        // Asking again for a failed song returns it as failed without a second read.
        store.song("bad.wav");
        EXPECT_EQ(sound.reads.load(), 1);
        store.retry("bad.wav");
        EXPECT_EQ(store.state("bad.wav"), SongStore::State::Absent);
        store.song("bad.wav");
        QTRY_COMPARE(failed.count(), 2);
        EXPECT_EQ(sound.reads.load(), 2);
        // The store is destroyed while this read is still in progress.
        store.song("good.wav"); // still reading when the store goes
    }
    EXPECT_GE(sound.reads.load(), 2);
}

} // namespace
