/*
 * Finds a song's marks in steps that all end on the owner's thread. start() reads the marks the
 * song states, from a read song or from the file's header on a worker; stated() ends with them
 * when there are any, else waits on the store's signals; songArrived() hands the read song to
 * analyse(), which detects the marks on a worker at lower priority. Workers post through queued
 * calls checked against a QPointer, and finish() or fail() ends the run once: mDone turns every
 * later step away.
 */
#include "playback/MarkFinder.h"

#include "audio/api/AudioError.h"
#include "audio/api/SoundApi.h"
#include "playback/SongStore.h"

#include <QMetaObject>
#include <QPointer>

#include <atomic>
#include <cmath>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace playback {

// Shared with the workers, which check cancel; set by cancel() and the destructor.
struct MarkFinder::Shared {
    std::atomic<bool> cancel{false};
};

namespace {

// Tells the owner's thread how far the work is, at most once a percent.
class FinderProgress : public audio::Progress {
public:
    // Maps the analysis's fraction into from..to: with 0.5..1, a fraction of 0.3 gives 65 percent,
    // emitted as 0.65.
    FinderProgress(QPointer<MarkFinder> finder, const std::atomic<bool> &cancel, double from, double to)
        : mFinder(std::move(finder)), mCancel(cancel), mFrom(from), mTo(to) {}
    void report(double fraction) override
    {
        const int percent = int(std::lround((mFrom + (mTo - mFrom) * std::clamp(fraction, 0.0, 1.0)) * 100));
        // Only a changed percent is posted, so at most 101 posts reach the owner.
        if (percent == mShown)
            return;
        mShown = percent;
        QPointer<MarkFinder> finder = mFinder;
        // The finder may be gone when the call runs, hence the check inside.
        QMetaObject::invokeMethod(
            finder.data(),
            [finder, percent] {
                if (finder)
                    emit finder->progress(percent / 100.0);
            },
            Qt::QueuedConnection);
    }
    bool cancelled() const override { return mCancel.load(); }

private:
    QPointer<MarkFinder> mFinder;
    const std::atomic<bool> &mCancel;
    double mFrom, mTo;
    int mShown = -1;
};

// The analysis yields to the window's thread: on two busy cores it would otherwise take the
// turns the event loop needs. Threads it starts inherit this.
void yieldToTheWindow()
{
#ifdef _WIN32
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
#elif defined(__linux__)
    // A nice value of 10 on the calling thread alone, named by its thread id.
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10);
#endif
}

} // namespace

std::vector<model::MarkTrack> statedTracks(const audio::SongInfo &info, MarkKind kind)
{
    std::vector<model::MarkTrack> tracks;
    // Any kind but Onsets asks for Beats and Bars; each is added only when stated, so one can come
    // without the other.
    const std::vector<MarkKind> kinds =
        kind == MarkKind::Onsets ? std::vector<MarkKind>{kind} : std::vector<MarkKind>{MarkKind::Beats, MarkKind::Bars};
    for (const MarkKind k : kinds)
        if (std::optional<std::vector<double>> times = statedMarks(info, k))
            tracks.push_back(markTrack(markKindName(k), *times));
    return tracks;
}

// Any kind but Onsets is kept as Beats, which yields both tracks.
MarkFinder::MarkFinder(SongStore &store, std::string path, MarkKind kind, QObject *parent)
    : QObject(parent), mStore(store), mPath(std::move(path)), mKind(kind == MarkKind::Onsets ? kind : MarkKind::Beats),
      mShared(std::make_shared<Shared>())
{
}

MarkFinder::~MarkFinder()
{
    // Cancelled before the join, so a running analysis stops early rather than running to its end.
    mShared->cancel = true;
    joinWorker();
}

void MarkFinder::joinWorker()
{
    if (mWorker.joinable())
        mWorker.join();
}

void MarkFinder::cancel()
{
    mShared->cancel = true;
    // mDone turns away any result still queued; the worker itself is joined later.
    mDone = true;
    disconnect(&mStore, nullptr, this, nullptr);
}

void MarkFinder::start()
{
    QString why;
    audio::SoundApi *api = mStore.api(&why);
    if (!api) {
        // Posted rather than called, so failed() never comes from inside start().
        QMetaObject::invokeMethod(this, [this, why] { fail(why); }, Qt::QueuedConnection);
        return;
    }
    // Asking the store for a song it has not read starts reading it: only a read one is asked for.
    if (const std::shared_ptr<const LoadedSong> song =
            mStore.state(mPath) == SongStore::State::Ready ? mStore.song(mPath) : nullptr) {
        const audio::SongInfo info = song->song.info;
        QMetaObject::invokeMethod(this, [this, info] { stated(info); }, Qt::QueuedConnection);
        return;
    }
    // The file's header says whether it states its marks: a MIDI file need not be rendered.
    QPointer<MarkFinder> self(this);
    // The header is read off the owner's thread; the result is posted back.
    mWorker = std::thread([self, api, path = mPath, shared = mShared] {
        audio::SongInfo info;
        QString problem;
        try {
            info = api->songInfo(path);
        } catch (const std::exception &e) {
            problem = QString::fromUtf8(e.what());
        }
        if (shared->cancel)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, info, problem] {
                if (!self)
                    return;
                if (problem.isEmpty())
                    self->stated(info);
                else
                    self->fail(problem);
            },
            Qt::QueuedConnection);
    });
}

void MarkFinder::stated(const audio::SongInfo &info)
{
    if (mDone)
        return;
    std::vector<model::MarkTrack> tracks = statedTracks(info, mKind);
    if (!tracks.empty()) {
        finish(std::move(tracks));
        return;
    }
    const QString path = QString::fromStdString(mPath);
    connect(&mStore, &SongStore::readingProgress, this, [this, path](const QString &p, double fraction) {
        if (p == path)
            emit progress(fraction / 2);
    });
    connect(&mStore, &SongStore::songReady, this, [this, path](const QString &p) {
        if (p == path)
            songArrived();
    });
    connect(&mStore, &SongStore::songFailed, this, [this, path](const QString &p, const QString &message) {
        if (p == path)
            fail(message);
    });
    // The signals are connected first; a song read already goes on at once through songArrived().
    if (mStore.state(mPath) == SongStore::State::Failed) {
        fail(mStore.problem(mPath));
        return;
    }
    songArrived();
}

void MarkFinder::songArrived()
{
    if (mDone)
        return;
    // Null while the song is still being read; songReady calls this again.
    if (std::shared_ptr<const LoadedSong> song = mStore.song(mPath)) {
        // Disconnected so later store signals for this path start no second analysis.
        disconnect(&mStore, nullptr, this, nullptr);
        analyse(std::move(song));
    }
}

void MarkFinder::analyse(std::shared_ptr<const LoadedSong> song)
{
    // The header worker must have ended: assigning to a joinable std::thread terminates the
    // program.
    joinWorker();
    audio::SoundApi *api = mStore.api();
    QPointer<MarkFinder> self(this);
    const MarkKind kind = mKind;
    mWorker = std::thread([self, api, song, kind, shared = mShared] {
        yieldToTheWindow();
        // The analysis fills the second half of the progress.
        FinderProgress progress(self, shared->cancel, 0.5, 1.0);
        std::vector<model::MarkTrack> tracks;
        QString problem;
        try {
            if (kind == MarkKind::Onsets) {
                tracks.push_back(markTrack(markKindName(kind), detectMarks(*api, song->song.mono, kind, progress).timesMs));
            } else {
                // Beats are found through Bars: one detection gives both the beat and the bar
                // times.
                const DetectedMarks bars = detectMarks(*api, song->song.mono, MarkKind::Bars, progress);
                tracks.push_back(markTrack(markKindName(MarkKind::Beats), bars.beatsMs));
                tracks.push_back(markTrack(markKindName(MarkKind::Bars), bars.timesMs));
            }
        } catch (const audio::Cancelled &) {
            return;
        } catch (const std::exception &e) {
            problem = QString::fromUtf8(e.what());
        }
        QMetaObject::invokeMethod(
            self.data(),
            [self, tracks = std::move(tracks), problem]() mutable {
                if (!self)
                    return;
                if (problem.isEmpty())
                    self->finish(std::move(tracks));
                else
                    self->fail(problem);
            },
            Qt::QueuedConnection);
    });
}

// Sets the tracks, then emits progress 1.0 and finished(), once; any call after the first does
// nothing.
void MarkFinder::finish(std::vector<model::MarkTrack> tracks)
{
    if (mDone)
        return;
    mDone = true;
    mTracks = std::move(tracks);
    emit progress(1.0);
    emit finished();
}

void MarkFinder::fail(const QString &message)
{
    if (mDone)
        return;
    mDone = true;
    // Stops the wait on the store, so no later store signal reaches this finder.
    disconnect(&mStore, nullptr, this, nullptr);
    emit failed(message);
}

} // namespace playback
