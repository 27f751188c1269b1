#pragma once

#include "audio/api/Song.h"
#include "audio/api/WaveformSummary.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace audio {
class SoundApi;
}

namespace playback {

// A song read once and shared by everything that shows, plays or analyses it.
struct LoadedSong {
    std::string path;
    audio::Song song;
    audio::WaveformSummary summary; // of song.mono
    audio::SoundApi *sound = nullptr; // the module that read it, which also stretches it
};

// The songs of the open document, each read in the background the first time it is asked
// for, so the window never waits on a decoder. Only the owner's thread calls it; its signals
// come on that thread.
class SongStore : public QObject {
    Q_OBJECT
public:
    // How the sound library is reached; answers nullptr with a reason when it cannot be loaded.
    using ApiSource = std::function<audio::SoundApi *(std::string &why)>;
    explicit SongStore(ApiSource api, QObject *parent = nullptr);
    // The sound module beside the executable.
    explicit SongStore(QObject *parent = nullptr);
    ~SongStore() override;

    enum class State { Absent, Reading, Ready, Failed };
    State state(const std::string &path) const;
    // The song when read; null otherwise. A path not asked for before starts reading.
    std::shared_ptr<const LoadedSong> song(const std::string &path);
    // Why it failed, naming the file; empty unless Failed.
    QString problem(const std::string &path) const;
    // Forgets a failed song so the next ask tries again (the user found the file).
    void retry(const std::string &path);
    // The sound library, loaded on first use; nullptr with `why` when it cannot be.
    audio::SoundApi *api(QString *why = nullptr);

signals:
    void songReady(const QString &path);
    void songFailed(const QString &path, const QString &message);
    // 0..1 while reading.
    void readingProgress(const QString &path, double fraction);

private:
    struct Entry;
    void start(const std::string &path);

    ApiSource mApiSource;
    audio::SoundApi *mApi = nullptr;
    QString mApiProblem;
    bool mApiTried = false;
    std::map<std::string, std::shared_ptr<Entry>> mEntries;
};

} // namespace playback
