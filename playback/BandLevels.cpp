/*
 * Works out a band's level over a song on a worker thread, once per path and band. levels()
 * answers the cached levels, or starts a worker and answers null; the result returns on the
 * owner's thread through a queued call, is stored in the entry and announced by levelsReady, upon
 * which callers ask again. The destructor cancels, then joins, every worker.
 */
#include "BandLevels.h"

#include "SongStore.h"
#include "audio/api/Progress.h"
#include "audio/api/SoundApi.h"

#include <QPointer>

#include <atomic>
#include <thread>

namespace playback {

// levels stays null until the queued call stores the result; cancel is read by the worker through
// CancelOnly.
struct BandLevels::Entry {
    std::shared_ptr<const std::vector<float>> levels;
    std::atomic<bool> cancel{false};
    std::thread worker;
};

namespace {

class CancelOnly : public audio::Progress {
public:
    explicit CancelOnly(const std::atomic<bool> &cancel) : mCancel(cancel) {}
    void report(double) override {}
    bool cancelled() const override { return mCancel.load(); }

private:
    const std::atomic<bool> &mCancel;
};

} // namespace

BandLevels::BandLevels(SongStore &songs, QObject *parent) : QObject(parent), mSongs(songs)
{
    // A song read after it was asked for can now be worked on.
    connect(&mSongs, &SongStore::songReady, this, &BandLevels::levelsReady);
}

BandLevels::~BandLevels()
{
    // All are flagged before any join, so the workers wind down together rather than one after
    // another.
    for (auto &[key, entry] : mEntries)
        entry->cancel = true;
    for (auto &[key, entry] : mEntries)
        if (entry->worker.joinable())
            entry->worker.join();
}

float BandLevels::levelAt(const std::vector<float> &levels, std::int64_t ms)
{
    // Integer division sends -5 to step 0, hence the separate ms < 0 test; with StepMs 10, ms 25
    // reads levels[2].
    const std::int64_t step = ms / StepMs;
    return ms < 0 || step >= std::int64_t(levels.size()) ? -1.0f : levels[std::size_t(step)];
}

std::shared_ptr<const std::vector<float>> BandLevels::levels(const std::string &path, int lowerHz, int upperHz)
{
    if (path.empty() || upperHz <= lowerHz || lowerHz < 0)
        return nullptr;
    const Key key{path, lowerHz, upperHz};
    // An existing entry answers even while its worker runs, so a path and band get one worker
    // only.
    if (const auto found = mEntries.find(key); found != mEntries.end())
        return found->second->levels;
    const std::shared_ptr<const LoadedSong> song = mSongs.song(path);
    audio::SoundApi *sound = song ? mSongs.api() : nullptr;
    // No entry is made here, so a call after songReady tries again.
    if (!sound)
        return nullptr;
    auto entry = std::make_shared<Entry>();
    mEntries[key] = entry;
    QPointer<BandLevels> self(this);
    // The entry outlives the worker: the destructor joins before letting it go.
    Entry *raw = entry.get();
    entry->worker = std::thread([self, raw, sound, song, lowerHz, upperHz] {
        CancelOnly progress(raw->cancel);
        std::shared_ptr<const std::vector<float>> result;
        try {
            result = std::make_shared<const std::vector<float>>(
                sound->bandLevels(song->song.mono, lowerHz, upperHz, progress));
        } catch (const audio::Cancelled &) {
            return;
        } catch (const std::exception &) {
            // A band that cannot be measured shows no level; the song itself still shows.
            result = std::make_shared<const std::vector<float>>();
        }
        // Set by the destructor: nothing is posted then.
        if (raw->cancel)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, raw, result] {
                if (!self)
                    return;
                raw->levels = result;
                emit self->levelsReady();
            },
            Qt::QueuedConnection);
    });
    return nullptr;
}

} // namespace playback
