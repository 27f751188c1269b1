#pragma once

#include "editor/dialogs/CalibrateSoundDialog.h"
#include "playback/SongClock.h"
#include "playback/SongPlayer.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QActionGroup;
class QMenu;

namespace model {
struct TGlowshow;
}

namespace editor {

class CommandHost;

// Playing the current glowshow with its song on the editing page (a Clublight glowshow plays its
// song alone): Play/Pause, Stop, the speed,
// taps, clicks on marks, the sound offset and its calibration. The frame under the play-head
// goes to the window (CommandHost::showPlayingFrame); the strip follows the player's signals.
class SongPlayCommands : public QObject {
    Q_OBJECT
public:
    // `output` null: the default sound device.
    explicit SongPlayCommands(CommandHost &host, std::unique_ptr<playback::SoundOutput> output = {});
    ~SongPlayCommands() override;

    playback::SongPlayer &player() { return *mPlayer; }
    // Another device (tests: a scripted one on their own time).
    void useSound(std::unique_ptr<playback::SoundOutput> output, playback::SongClock::Now now = {});
    // What the calibration flashes: the current profile's device, all lit and all dark.
    CalibrateSoundDialog::DevicePictures calibrationPictures();

    // Settings, kept between runs.
    int speedPercent() const { return mSpeed; }
    int soundOffsetMs() const { return mSoundOffset; }
    void setSoundOffsetMs(int ms);
    int clickVolume() const { return mClickVolume; }
    void setClickVolume(int percent);

    // The status bar's words for what plays now.
    QString statusText() const;
    // What a song's clock says of its sound: with the song, silent and why.
    QString soundText(const playback::SongClock &clock) const;
    // The sound the preview's PLAY plays with a glowshow: its song once read, at the preview's
    // speed (position 0..100 for 100..50 %), round the glowshow when it repeats; none without.
    std::optional<playback::SourcePlan> previewSound(int glowshow, int speedPosition, bool repeat);

signals:
    // The player's, passed on (they stay connected when useSound() replaces the player):
    // for the song strip's setPlayhead(qint64) and setPlaying(bool).
    void playheadMoved(qint64 glowshowMs);
    void playingChanged(bool playing);

private:
    void createCommands();
    void connectPlayer();
    void loadSettings();
    void playPause();
    void stopSong();
    void tap();
    void chooseSpeed(int percent);
    void calibrate();
    void fillClickTrackMenu();
    void updateActions();
    // Starts playing glowshow time `fromMs` (-1: the current frame or the range).
    void start(std::int64_t fromMs);
    bool planClublight(const model::TGlowshow &g, playback::PlayRequest &request);

    CommandHost &mHost;
    std::unique_ptr<playback::SongPlayer> mPlayer;
    QActionGroup *mSpeeds = nullptr;
    QMenu *mClickTrackMenu = nullptr;
    int mGlowshow = -1;      // the glowshow playing or paused
    bool mPaused = false;
    int mSpeed = 100;
    int mSoundOffset = 0;
    int mClickVolume = 50;
    QString mClickTrack;     // the track clicked on, by name
    QString mSoundProblem;   // why the last play is silent
};

} // namespace editor
