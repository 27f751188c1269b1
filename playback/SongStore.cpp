/*
 * Keeps one Entry per song path. The first ask creates the entry and reads the song on its own
 * thread through the sound API. The owner's thread sees the result only through queued calls that
 * set the entry's state and emit songReady, songFailed or readingProgress. The API is loaded once,
 * and if that fails every new path fails at once. A worker is joined before its entry is erased or
 * the store goes, and the cancel flag lets the destructor stop reads in flight.
 */
#include "SongStore.h"

#include "audio/api/AudioError.h"
#include "audio/api/Progress.h"
#include "audio/api/SoundApi.h"
#include "audio/api/SoundModule.h"

#include <QMetaObject>
#include <QtGlobal>
#include <QPointer>

#include <atomic>
#include <thread>

namespace playback {

struct SongStore::Entry {
    // New entries start as Reading; the worker's queued result moves them to Ready or Failed.
    State state = State::Reading;
    std::shared_ptr<const LoadedSong> song;
    QString problem;
    // Set by the destructor and read by the worker through EntryProgress.
    std::atomic<bool> cancel{false};
    std::thread worker;
};

namespace {

// The progress handed to the decoder: cancelled() reads the entry's flag, and reports go to a
// callback.
class EntryProgress : public audio::Progress {
public:
    EntryProgress(const std::atomic<bool> &cancel, std::function<void(double)> report)
        : mCancel(cancel), mReport(std::move(report)) {}
    void report(double fraction) override { mReport(fraction); }
    bool cancelled() const override { return mCancel.load(); }

private:
    // This refers to the entry's flag, which stays alive because the entry is joined before it
    // goes.
    const std::atomic<bool> &mCancel;
    std::function<void(double)> mReport;
};

audio::SoundApi *moduleBesideExecutable(std::string &why)
{
    // The tests name the module they built; the program finds it beside itself.
    const audio::LoadedSoundModule module = audio::loadSoundModule(qEnvironmentVariable("GLOW_SOUND_MODULE").toStdString());
    // The loader's error text becomes the reason, and the API answered may be null.
    why = module.error;
    return module.api;
}

} // namespace

SongStore::SongStore(ApiSource api, QObject *parent) : QObject(parent), mApiSource(std::move(api)) {}

SongStore::SongStore(QObject *parent) : SongStore(moduleBesideExecutable, parent) {}

SongStore::~SongStore()
{
    // All flags are set first, so every read can stop while the joins below wait one by one.
    for (auto &[path, entry] : mEntries)
        entry->cancel = true;
    for (auto &[path, entry] : mEntries)
        if (entry->worker.joinable())
            entry->worker.join();
}

SongStore::State SongStore::state(const std::string &path) const
{
    const auto found = mEntries.find(path);
    // Absent covers paths never asked for and those forgotten by retry.
    return found == mEntries.end() ? State::Absent : found->second->state;
}

std::shared_ptr<const LoadedSong> SongStore::song(const std::string &path)
{
    // An empty path never starts a read.
    if (path.empty())
        return nullptr;
    const auto found = mEntries.find(path);
    if (found == mEntries.end()) {
        // The first ask starts the read and answers null; songReady or songFailed tells when to
        // ask again.
        start(path);
        return nullptr;
    }
    return found->second->song;
}

QString SongStore::problem(const std::string &path) const
{
    const auto found = mEntries.find(path);
    return found == mEntries.end() ? QString() : found->second->problem;
}

void SongStore::retry(const std::string &path)
{
    const auto found = mEntries.find(path);
    // Only failed entries are forgotten; entries that are reading or ready stay.
    if (found == mEntries.end() || found->second->state != State::Failed)
        return;
    // The worker holds a raw pointer to the entry, so it is joined before the entry is erased.
    if (found->second->worker.joinable())
        found->second->worker.join();
    mEntries.erase(found);
}

audio::SoundApi *SongStore::api(QString *why)
{
    // The load is tried only once, so every later call gets the same API or the same null and
    // reason.
    if (!mApiTried) {
        mApiTried = true;
        std::string reason;
        mApi = mApiSource ? mApiSource(reason) : nullptr;
        mApiProblem = QString::fromStdString(reason);
    }
    if (why)
        *why = mApiProblem;
    return mApi;
}

void SongStore::start(const std::string &path)
{
    auto entry = std::make_shared<Entry>();
    // The entry is stored first, so a missing API is remembered as Failed and not tried again on
    // the next ask.
    mEntries[path] = entry;
    QString why;
    audio::SoundApi *sound = api(&why);
    const QString shownPath = QString::fromStdString(path);
    if (!sound) {
        entry->state = State::Failed;
        entry->problem = why;
        // Queued, so the failure signal comes after song() has returned, as a worker's result
        // does.
        QMetaObject::invokeMethod(
            this, [this, shownPath, why] { emit songFailed(shownPath, why); }, Qt::QueuedConnection);
        return;
    }
    // The queued lambdas check this pointer before they touch the store or the entry.
    QPointer<SongStore> self(this);
    // The entry outlives the worker: the destructor and retry() join before letting it go.
    Entry *raw = entry.get();
    entry->worker = std::thread([self, raw, sound, path, shownPath] {
        // Each progress report is queued to the owner's thread as readingProgress.
        EntryProgress progress(raw->cancel, [self, shownPath](double fraction) {
            QMetaObject::invokeMethod(
                self.data(),
                [self, shownPath, fraction] {
                    if (self)
                        emit self->readingProgress(shownPath, fraction);
                },
                Qt::QueuedConnection);
        });
        std::shared_ptr<LoadedSong> loaded;
        QString problem;
        try {
            auto song = std::make_shared<LoadedSong>();
            song->path = path;
            song->sound = sound;
            // readSong can throw Cancelled through the progress, and the summary of the mono mix
            // is made on this thread as well.
            song->song = sound->readSong(path, progress);
            song->summary = sound->summarize(song->song.mono);
            loaded = std::move(song);
        } catch (const audio::Cancelled &) {
            // A cancelled read posts nothing, since only the destructor cancels.
            return;
        } catch (const audio::AudioError &e) {
            problem = QString::fromUtf8(e.what());
        } catch (const std::exception &e) {
            problem = QString::fromUtf8(e.what());
        }
        // The entry's state, song and problem are written here, on the owner's thread, not by the
        // worker.
        QMetaObject::invokeMethod(
            self.data(),
            [self, raw, loaded, problem, shownPath] {
                if (!self)
                    return;
                if (loaded) {
                    raw->song = loaded;
                    raw->state = State::Ready;
                    emit self->songReady(shownPath);
                } else {
                    raw->problem = problem;
                    raw->state = State::Failed;
                    emit self->songFailed(shownPath, problem);
                }
            },
            Qt::QueuedConnection);
    });
}

} // namespace playback
