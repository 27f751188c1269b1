/*
 * Tests MarkFinder, which takes a SongStore and a path, produces beat, bar or onset mark tracks,
 * and reports them only through its finished or failed signal once the event loop runs. FakeSound
 * stands in for the song library: a .mid path states its own beats, so no song is read; other
 * paths are read and analysed; and bad names fail with the decoder's message. Cancelling or
 * destroying a finder while its analysis runs must keep it from signalling anything more.
 */
#include "playback/MarkFinder.h"
#include "playback/SongStore.h"

#include "FakeSound.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace playback;
using playback_test::FakeSound;

namespace {

struct TrackSeen {
    std::string name;
    std::vector<std::int32_t> times;
    bool operator==(const TrackSeen &) const = default;
};

std::vector<TrackSeen> seen(const std::vector<model::MarkTrack> &tracks)
{
    std::vector<TrackSeen> out;
    for (const model::MarkTrack &t : tracks) {
        // Every time in a track needs a label, so only the label count is checked, and the name
        // and times are compared.
        EXPECT_EQ(t.Labels.size(), t.TimesMs.size()) << t.Name;
        out.push_back({t.Name, t.TimesMs});
    }
    return out;
}

TEST(MarkFinderTest, StatedMarksComeAtOnceAndOthersFromTheSongInTheBackground)
{
    const struct {
        std::string path;
        MarkKind kind;
        std::vector<TrackSeen> tracks; // empty: fails
        QString problem;
        int reads;
    } cases[] = {
        // The file's own beats, bars every fourth beat; nothing decoded.
        {"good.mid", MarkKind::Beats, {{"Beats", {0, 500, 1000, 1500, 2000, 2500}}, {"Bars", {0, 2000}}}, "", 0},
        {"good.mid", MarkKind::Bars, {{"Beats", {0, 500, 1000, 1500, 2000, 2500}}, {"Bars", {0, 2000}}}, "", 0},
        // Onsets are never stated: the song is read and analysed.
        {"good.mid", MarkKind::Onsets, {{"Onsets", {50, 250}}}, "", 1},
        {"good.wav", MarkKind::Beats, {{"Beats", {100, 601, 1100}}, {"Bars", {100}}}, "", 1},
        {"good.wav", MarkKind::Onsets, {{"Onsets", {50, 250}}}, "", 1},
        {"bad.wav", MarkKind::Beats, {}, "bad.wav: not a song", 1},
    };
    // The stated beats 0 to 2500 give bars on every fourth beat, 0 and 2000. For good.wav the fake
    // analysis gives 100.4, 600.6 and 1100, which the tracks hold as 100, 601 and 1100, and the
    // fake bars take the first beat.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path + " " + markKindName(c.kind));
        FakeSound sound;
        // The store gets its library from this factory. The why argument is left alone because the
        // fake always loads.
        SongStore store([&](std::string &) { return &sound; });
        MarkFinder finder(store, c.path, c.kind);
        QSignalSpy finished(&finder, &MarkFinder::finished);
        QSignalSpy failed(&finder, &MarkFinder::failed);
        finder.start();
        // Nothing arrives before the event loop runs: the caller is never answered from inside start().
        EXPECT_EQ(finished.count() + failed.count(), 0);
        QTRY_COMPARE(finished.count() + failed.count(), 1);
        EXPECT_EQ(seen(finder.tracks()), c.tracks);
        EXPECT_EQ(failed.isEmpty() ? QString() : failed.front().front().toString(), c.problem);
        // Reads counts how often the song was decoded: 0 when the .mid file's own beats are
        // enough.
        EXPECT_EQ(sound.reads.load(), c.reads);
    }
}

TEST(MarkFinderTest, ACancelledSearchSaysNothingMoreAndEndsItsWork)
{
    for (const bool destroyOnly : {false, true}) {
        SCOPED_TRACE(destroyOnly ? "destroyed" : "cancelled");
        FakeSound sound;
        // The fake analysis keeps reporting 0.5 until the finder cancels it, which holds the
        // worker inside findBeats.
        sound.waitForCancel = true;
        SongStore store([&](std::string &) { return &sound; });
        auto finder = std::make_unique<MarkFinder>(store, "good.wav", MarkKind::Beats);
        QSignalSpy progress(finder.get(), &MarkFinder::progress);
        QSignalSpy finished(finder.get(), &MarkFinder::finished);
        QSignalSpy failed(finder.get(), &MarkFinder::failed);
        finder->start();
        // The analysis has begun once it reports past the reading's half.
        QTRY_VERIFY(!progress.isEmpty() && progress.back().front().toDouble() >= 0.5);
        if (!destroyOnly) {
            finder->cancel();
            // A short wait lets any queued signal arrive before checking that none did.
            QTest::qWait(50);
            EXPECT_EQ(finished.count() + failed.count(), 0);
        }
        finder.reset(); // returns only once the worker has stopped
        EXPECT_EQ(finished.count() + failed.count(), 0);
    }
}

TEST(MarkFinderTest, ANameTheLibraryCannotReadFailsNamingIt)
{
    SongStore store([](std::string &why) -> audio::SoundApi * {
        // The store's failure reason must reach failed unchanged.
        why = "libglowsound.so: cannot be loaded";
        return nullptr;
    });
    MarkFinder finder(store, "good.wav", MarkKind::Onsets);
    QSignalSpy failed(&finder, &MarkFinder::failed);
    finder.start();
    QTRY_COMPARE(failed.count(), 1);
    EXPECT_EQ(failed.front().front().toString(), QStringLiteral("libglowsound.so: cannot be loaded"));
}

} // namespace
