#pragma once

#include "SongClock.h"
#include "SongSource.h"

#include "model/Timing.h"

#include <QObject>

#include <cstdint>
#include <memory>

namespace playback {

// What the user asked to play.
struct PlayRequest {
    model::Timeline timeline;
    int fromFrame = 0;
    // A range of frames looped, or -1: the glowshow from fromFrame, looping when it repeats.
    int loopFirst = -1;
    int loopLast = -1;
    bool repeats = false;
    SourcePlan sound; // its clock part is filled from the above
    bool withSound = true; // false: silent on the system clock, whatever the song
};

// The speeds the user can choose, in percent.
inline constexpr int SongSpeeds[] = {100, 75, 50, 25};

// Plays a glowshow's time with its song: the frame shown is the frame at the clock's time.
// Without a song, the same clock runs silently. The strip and the views follow its signals.
class SongPlayer : public QObject {
    Q_OBJECT
public:
    // No output: every play is silent.
    explicit SongPlayer(std::unique_ptr<SoundOutput> output, SongClock::Now now = {}, QObject *parent = nullptr);
    ~SongPlayer() override;

    // Fills the clock plan of the request: the start of fromFrame, the loop of the range or the
    // glowshow. False when there is nothing to play (no frame of any length).
    static bool planClock(PlayRequest &request, double speed, std::int64_t soundDelayMs);

    bool playing() const { return mPlaying; }
    bool play(PlayRequest request);
    // Stops where it is (the playhead stays).
    void pause();
    std::int64_t playheadMs() const { return mPlayheadMs; }
    int shownFrame() const { return mShownFrame; }
    // The frame the last play started from.
    int startFrame() const { return mStartFrame; }
    SongClock &clock() { return *mClock; }
    const SongClock &clock() const { return *mClock; }

signals:
    // At least every frame change, and often enough for a play-head to move smoothly.
    void playheadMoved(qint64 glowshowMs);
    void playingChanged(bool playing);
    void frameShown(int frame);
    // The clock's source changed: sound, silent, no device, fallen back.
    void soundChanged();

private:
    void onTick();
    void setPlaying(bool playing);

    std::unique_ptr<SoundOutput> mOutput;
    std::unique_ptr<SongClock> mClock;
    std::unique_ptr<SongSource> mSource;
    model::Timeline mTimeline;
    bool mPlaying = false;
    bool mLoops = false;
    int mShownFrame = -1;
    int mStartFrame = 0;
    std::int64_t mPlayheadMs = 0;
    std::int64_t mLastMovedMs = -1;
};

} // namespace playback
