#pragma once

#include "FrameClock.h"
#include "SongClock.h"
#include "SongSource.h"

#include <memory>
#include <optional>

namespace playback {

// The preview's clock: its own timer for a glowshow without a song; with one, the song plays
// and each frame's tick comes when the sound heard reaches the frame's time, the frames' lengths
// (as playback sets them) laid end to end from the start of the sound.
class SoundFrameClock : public QObject, public FrameClock {
    Q_OBJECT
public:
    // `timer` runs the time without a song; `output` null: the default sound device.
    SoundFrameClock(FrameClock &timer, std::unique_ptr<SoundOutput> output, SongClock::Now now = {},
                    QObject *parent = nullptr);
    ~SoundFrameClock() override;

    // The sound of the next run (none: the timer's time); taken when it starts running.
    void setSound(std::optional<SourcePlan> sound) { mNext = std::move(sound); }
    bool withSound() const { return mSource != nullptr; }
    SongClock &songClock() { return *mSong; }

    void setInterval(int milliseconds) override;
    int interval() const override { return mInterval; }
    void setRunning(bool running) override;
    bool running() const override;

signals:
    void soundChanged();

private:
    void onSongTick();

    FrameClock &mTimer;
    std::unique_ptr<SoundOutput> mOutput;
    std::unique_ptr<SongClock> mSong;
    std::unique_ptr<SongSource> mSource;
    std::optional<SourcePlan> mNext;
    int mInterval = 0;
    double mNextDueMs = 0; // heard time of the next tick
};

} // namespace playback
