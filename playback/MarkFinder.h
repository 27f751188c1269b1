#pragma once

#include "model/SongLink.h"
#include "playback/SongMarks.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace playback {

class SongStore;
struct LoadedSong;

// Finds a song's beats (with its bars) or its onsets without blocking its thread: what the file
// states at once, else the song from the store (read in the background if it is not yet) and
// the analysis in a worker thread. Signals come on the owner's thread; after cancel(), or once
// the finder is gone, none.
class MarkFinder : public QObject {
    Q_OBJECT
public:
    // `kind`: Beats (the tracks "Beats" and "Bars") or Onsets ("Onsets").
    MarkFinder(SongStore &store, std::string path, MarkKind kind, QObject *parent = nullptr);
    ~MarkFinder() override;

    void start();
    void cancel();
    const std::string &path() const { return mPath; }
    // After finished(): the tracks found, in song ms.
    const std::vector<model::MarkTrack> &tracks() const { return mTracks; }

signals:
    // 0..1: the reading the first half, the analysis the second.
    void progress(double fraction);
    void finished();
    // Why, naming the file.
    void failed(const QString &message);

private:
    struct Shared;
    void stated(const audio::SongInfo &info);
    void songArrived();
    void analyse(std::shared_ptr<const LoadedSong> song);
    void finish(std::vector<model::MarkTrack> tracks);
    void fail(const QString &message);
    void joinWorker();

    SongStore &mStore;
    std::string mPath;
    MarkKind mKind;
    std::shared_ptr<Shared> mShared;
    std::thread mWorker;
    std::vector<model::MarkTrack> mTracks;
    bool mDone = false;
};

// The tracks `kind` makes of a song's marks: Beats with Bars, or Onsets. Empty when the
// file states none.
std::vector<model::MarkTrack> statedTracks(const audio::SongInfo &info, MarkKind kind);

} // namespace playback
