#pragma once

#include "editor/grids/ColumnTimes.h"

#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace playback {
class BandLevels;
class SongStore;
struct LoadedSong;
} // namespace playback
namespace settings {
struct LanguageTexts;
}
class QPushButton;

namespace editor {

class EditGridView;
class EditorDocument;
class FileDialogs;

// SongStrip: above FrameGrid, the song of the shown glowshow under the columns that play with
// it, as the grids scroll and zoom: its waveform over the whole height (Shift+wheel zooms the
// amplitude), its mark tracks as ticks in their colours with a legend, and the play-head. A
// Clublight glowshow's strip spans the whole song and shows the level of the chosen channel's
// band. Marks are dragged with the mouse or moved with Ctrl+arrows, and deleted with Delete,
// each one step. Hidden while the glowshow has no song; a song being read or missing says so,
// the latter with a way to find it again.
class SongStrip : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString songPath READ songPath NOTIFY songChanged)
    Q_PROPERTY(int markCount READ markCount NOTIFY songChanged)
    Q_PROPERTY(qint64 playheadMs READ playheadMs WRITE setPlayhead NOTIFY playheadChanged)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY playingChanged)
public:
    SongStrip(EditorDocument &document, EditGridView &editGrid, playback::SongStore &songs, FileDialogs &dialogs,
              const settings::LanguageTexts &texts, QWidget *parent = nullptr);
    ~SongStrip() override;

    enum class Shows { Nothing, Reading, Missing, Song };
    Shows shows() const { return mShows; }
    QString songPath() const;
    int markCount() const;
    qint64 playheadMs() const { return mPlayheadMs; }
    bool playing() const { return mPlaying; }
    // How much the waveform is magnified (1 = the loudest sample reaches the edge).
    double amplitude() const { return mAmplitude; }
    // The chosen mark (track, mark), or (-1, -1).
    std::pair<int, int> chosenMark() const { return {mTrack, mMark}; }
    // The strip's x of a song time, when it shows it.
    std::optional<int> xOfSongTime(double songMs) const;
    // The band level (0..1) of each element's channel at the play-head; -1 where there is none.
    QList<float> channelLevels() const;
    // The captions of a language.
    void showTexts(const settings::LanguageTexts &texts);
    // The waveform's pixel span: what the time helpers map.
    ColumnTimes stripTimes() const;

public slots:
    // Glowshow time: the song time is this plus the glowshow's offset.
    void setPlayhead(qint64 glowshowMs);
    void setPlaying(bool playing);
    // The element (1..6) whose channel's band a Clublight strip shows.
    void setElement(int element);
    // Reads the glowshow's song again.
    void showSong();

signals:
    void songChanged();
    void playheadChanged(qint64 glowshowMs);
    void playingChanged(bool playing);
    // While playing a Clublight glowshow, the level of each element's channel at the play-head.
    void levelsChanged(const QList<float> &levels);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct Mark {
        int track = -1;
        int mark = -1;
    };
    int scroll() const;
    bool clublight() const;
    double songMsAt(int x) const;
    Mark markAt(int x) const;
    void chooseMark(int track, int mark);
    void moveChosenMark(double songMs, bool oneStep);
    void deleteChosenMark();
    void findSong();
    void placeButton();
    void paintWaveform(QPainter &painter, const QRect &dirty, const ColumnTimes &times, int scroll) const;
    void paintBand(QPainter &painter, const QRect &dirty, const ColumnTimes &times, int scroll) const;
    void paintMarks(QPainter &painter, const QRect &dirty, const ColumnTimes &times, int scroll) const;
    void paintLegend(QPainter &painter) const;
    int waveHeight() const;

    EditorDocument &mDocument;
    EditGridView &mEditGrid;
    playback::SongStore &mSongs;
    FileDialogs &mDialogs;
    const settings::LanguageTexts &mTexts;
    std::unique_ptr<playback::BandLevels> mBands;
    QPushButton *mFindSong;
    Shows mShows = Shows::Nothing;
    std::string mPath;
    std::shared_ptr<const playback::LoadedSong> mSong;
    float mSongPeak = 1;
    double mAmplitude = 1;
    int mWheel = 0;
    qint64 mPlayheadMs = 0;
    bool mPlaying = false;
    int mElement = 1;
    int mTrack = -1;
    int mMark = -1;
    bool mDraggingMark = false;
    bool mMarkStep = false;
    int mResizeFrom = -1; // the pointer's y where a height drag started, or -1
    int mHeightFrom = 0;
    mutable QPixmap mLegend;
    mutable QStringList mLegendNames;
};

} // namespace editor
