#pragma once

#include <QObject>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace playback {

class SongStore;

// The level of a frequency band over a song's time, worked out in the background once per song
// and band, so that choosing a channel's band shows at once which parts of the song it answers to.
class BandLevels : public QObject {
    Q_OBJECT
public:
    static constexpr int StepMs = 10;

    explicit BandLevels(SongStore &songs, QObject *parent = nullptr);
    ~BandLevels() override;

    // The band's level every StepMs of the song (0..1); null while the song is read or the
    // levels worked out (levelsReady follows), and when they cannot be.
    std::shared_ptr<const std::vector<float>> levels(const std::string &path, int lowerHz, int upperHz);
    // The level at song time `ms` of levels from levels(); -1 outside the song.
    static float levelAt(const std::vector<float> &levels, std::int64_t ms);

signals:
    void levelsReady();

private:
    struct Entry;
    using Key = std::tuple<std::string, int, int>;

    SongStore &mSongs;
    std::map<Key, std::shared_ptr<Entry>> mEntries;
};

} // namespace playback
