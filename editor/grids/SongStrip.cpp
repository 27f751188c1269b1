/*
 * Draws the current glowshow's song as a waveform lined up with EditGrid's columns, or across the
 * whole width for a Clublight glowshow with its element's band level, together with the mark
 * tracks, a legend and the playhead. It lets the user choose, drag, nudge and delete marks, change
 * the height and amplitude, and locate a song that could not be read. showSong runs again when the
 * columns are laid out, the shown glowshow changes, the document is replaced or SongStore finishes
 * or fails a song; it chooses what the strip shows and keeps the song's peak. Times map to pixels
 * through stripTimes, scroll, xOfSongTime and songMsAt, where song time is glowshow time plus
 * OffsetMs. Mark edits are pushed to the document, and a drag gathers its moves into one history
 * step.
 */
#include "editor/grids/SongStrip.h"

#include "editor/document/EditorDocument.h"
#include "editor/grids/EditGridView.h"
#include "editor/widgets/ErrorBox.h"
#include "editor/widgets/FileDialogs.h"
#include "model/SongEdits.h"
#include "playback/BandLevels.h"
#include "playback/SongStore.h"
#include "settings/EditorTexts.h"

#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace editor {

namespace {

constexpr int DefaultHeight = 72;
constexpr int LeastHeight = 32;
constexpr int MostHeight = 320;
constexpr int HandleHeight = 5; // the bottom rows that drag the height
constexpr int TickHeight = 8;
constexpr int MarkReach = 4; // pixels either side of a mark that take it
// The amplitude zoom stays between 1 and this.
constexpr double MostAmplitude = 64;

const QColor Background(0x1e, 0x22, 0x26);
const QColor PeakColour(0x4f, 0x8f, 0xa0);
const QColor RmsColour(0x9f, 0xe0, 0xf0);
const QColor ColumnLine(0x38, 0x3e, 0x44);
const QColor BandColour(255, 176, 0, 110);
const QColor PlayheadColour(0xff, 0x40, 0x40);
// Mark tracks by their place; distinct on the dark background and to most colour-blind eyes.
const QColor TrackColours[] = {{0xff, 0xd0, 0x40}, {0xf0, 0x60, 0xa0}, {0x60, 0xe0, 0x60},
                               {0xff, 0x90, 0x30}, {0xb0, 0x90, 0xff}, {0xff, 0xff, 0xff}};

QColor trackColour(int track)
{
    // Colours repeat past six tracks: track 7 gets the colour of track 1.
    return TrackColours[std::size_t(track) % std::size(TrackColours)];
}

} // namespace

SongStrip::SongStrip(EditorDocument &document, EditGridView &editGrid, playback::SongStore &songs, FileDialogs &dialogs,
                     const settings::LanguageTexts &texts, QWidget *parent)
    : QWidget(parent), mDocument(document), mEditGrid(editGrid), mSongs(songs), mDialogs(dialogs), mTexts(texts),
      mBands(std::make_unique<playback::BandLevels>(songs))
{
    setObjectName(QStringLiteral("SongStrip"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(DefaultHeight);
    // The strip stays hidden until showSong finds a song path.
    setVisible(false);

    mFindSong = new QPushButton(this);
    mFindSong->setObjectName(QStringLiteral("FindSong"));
    mFindSong->setVisible(false);
    showTexts(texts);
    connect(mFindSong, &QPushButton::clicked, this, [this] { runGuarded(this, [this] { findSong(); }); });

    auto repaint = [this] { update(); };
    // scroll() reads EditGrid's offset, so the strip repaints when EditGrid scrolls.
    connect(mEditGrid.horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(&mEditGrid, &EditGridView::columnsLaidOut, this, &SongStrip::showSong);
    // Only a change to the glowshow shown matters here.
    connect(&mDocument, &EditorDocument::glowshowChanged, this, [this](int glowshow) {
        if (glowshow == mDocument.position().CurrentGlowshow)
            showSong();
    });
    connect(&mDocument, &EditorDocument::documentReplaced, this, &SongStrip::showSong);
    connect(&mSongs, &playback::SongStore::songReady, this, &SongStrip::showSong);
    connect(&mSongs, &playback::SongStore::songFailed, this, &SongStrip::showSong);
    // paintBand reads the band levels, so the strip repaints when new ones arrive.
    connect(mBands.get(), &playback::BandLevels::levelsReady, this, repaint);
    // A band worked out while the song plays shows on its meter at once, even paused.
    connect(mBands.get(), &playback::BandLevels::levelsReady, this, [this] {
        if (mPlaying && clublight())
            emit levelsChanged(channelLevels());
    });
}

SongStrip::~SongStrip() = default;

void SongStrip::showTexts(const settings::LanguageTexts &texts)
{
    setAccessibleName(editorText(texts, "SongStrip"));
    setAccessibleDescription(editorText(texts, "SongStripHelp"));
    mFindSong->setText(editorText(texts, "FindSong"));
    mFindSong->setAccessibleName(editorText(texts, "FindSong"));
    // adjustSize depends on the button's text, so the button is placed again.
    placeButton();
}

QString SongStrip::songPath() const
{
    return QString::fromStdString(mPath);
}

int SongStrip::markCount() const
{
    const model::TGlowshow *g = mDocument.current();
    int count = 0;
    // With no song path the count is 0, even when the glowshow holds marks.
    if (g && !mPath.empty())
        for (const model::MarkTrack &track : g->Song.Marks)
            count += int(track.TimesMs.size());
    return count;
}

bool SongStrip::clublight() const
{
    const model::TGlowshow *g = mDocument.current();
    // clublight() is true for a KindRhythm glowshow.
    return g && g->Kind == model::KindRhythm;
}

void SongStrip::showSong()
{
    const model::TGlowshow *g = mDocument.current();
    // Without a glowshow or a loaded document the path is empty, and the strip shows nothing and
    // hides.
    const std::string path = g && mDocument.isLoaded() ? g->Song.Path : std::string();
    // A different song drops the chosen mark and the kept song, so that its peak is found again.
    if (path != mPath) {
        mTrack = mMark = -1;
        mSong.reset();
    }
    mPath = path;
    Shows shows = Shows::Nothing;
    if (!path.empty()) {
        const std::shared_ptr<const playback::LoadedSong> song = mSongs.song(path);
        const auto state = mSongs.state(path);
        // A loaded song shows; a failed read shows the Missing text and button; any other state
        // shows the Reading text.
        shows = song ? Shows::Song : state == playback::SongStore::State::Failed ? Shows::Missing : Shows::Reading;
        // Comparing pointers scans each loaded song only once.
        if (song && song != mSong) {
            mSong = song;
            // The loudest sample reaches the edge at amplitude 1: the waveform uses the whole height.
            const audio::WaveformSummary &summary = song->summary;
            float peak = 0;
            if (summary.levelCount() > 0) {
                // The peak comes from the buckets of the summary's last level; a summary without
                // levels falls back to every mono sample.
                const int level = summary.levelCount() - 1;
                for (std::int64_t b = 0; b < summary.bucketCount(level); ++b) {
                    const audio::Peak p = summary.bucket(level, b);
                    peak = std::max({peak, std::abs(p.min), std::abs(p.max)});
                }
            } else {
                for (const float s : song->song.mono)
                    peak = std::max(peak, std::abs(s));
            }
            // The floor keeps the waveform's scale finite for a silent song.
            mSongPeak = std::max(peak, 1e-4f);
        }
    }
    // A chosen mark the document no longer holds is forgotten.
    if (mTrack >= 0 &&
        (!g || mTrack >= int(g->Song.Marks.size()) || mMark >= int(g->Song.Marks[std::size_t(mTrack)].TimesMs.size())))
        mTrack = mMark = -1;
    mShows = shows;
    // The button only shows for a song that could not be read.
    mFindSong->setVisible(shows == Shows::Missing);
    setVisible(shows != Shows::Nothing);
    placeButton();
    update();
    emit songChanged();
}

ColumnTimes SongStrip::stripTimes() const
{
    if (!clublight())
        return mEditGrid.columnTimes();
    // A Clublight glowshow's steps are not times: the strip spans the whole song.
    const model::TGlowshow *g = mDocument.current();
    const int offset = g ? g->Song.OffsetMs : 0;
    // Length in ms: with 48000 samples a second, 480000 samples give 10000 ms.
    const std::int64_t length = mSong ? mSong->summary.sampleCount() * 1000 / audio::SampleRate : 0;
    ColumnTimes times;
    // One column across the inside width, at least 1 pixel, running from -offset to length -
    // offset in glowshow time; adding OffsetMs back puts song time 0 at x 0.
    times.edges = {0, std::max(width() - 2 * mEditGrid.frameWidth(), 1)};
    times.starts = {-offset, std::int32_t(length) - offset};
    return times;
}

int SongStrip::scroll() const
{
    // The strip lines up with EditGrid's cells, inside its frame.
    return (clublight() ? 0 : mEditGrid.geometry().offset) - mEditGrid.frameWidth();
}

int SongStrip::waveHeight() const
{
    return height() - HandleHeight;
}

std::optional<int> SongStrip::xOfSongTime(double songMs) const
{
    const model::TGlowshow *g = mDocument.current();
    if (!g)
        return std::nullopt;
    // The strip's times are glowshow times, so the offset is taken off first; where xAt gives no
    // place, neither does this.
    const std::optional<double> x = stripTimes().xAt(songMs - g->Song.OffsetMs);
    if (!x)
        return std::nullopt;
    return int(std::lround(*x)) - scroll();
}

double SongStrip::songMsAt(int x) const
{
    const model::TGlowshow *g = mDocument.current();
    // The reverse of xOfSongTime: the strip x goes back to content pixels and the offset is added.
    return stripTimes().timeAt(x + scroll()) + (g ? g->Song.OffsetMs : 0);
}

void SongStrip::setPlayhead(qint64 glowshowMs)
{
    if (glowshowMs == mPlayheadMs)
        return;
    const model::TGlowshow *g = mDocument.current();
    const int offset = g ? g->Song.OffsetMs : 0;
    // Only 5-pixel bands around the old and the new playhead repaint; the playhead is 2 pixels
    // wide from x - 1.
    for (const qint64 t : {mPlayheadMs, glowshowMs})
        if (const std::optional<int> x = xOfSongTime(double(t + offset)))
            update(QRect(*x - 2, 0, 5, height()));
    mPlayheadMs = glowshowMs;
    emit playheadChanged(glowshowMs);
    // The meters follow the playhead only while a Clublight glowshow plays.
    if (mPlaying && clublight())
        emit levelsChanged(channelLevels());
}

void SongStrip::setPlaying(bool playing)
{
    if (playing == mPlaying)
        return;
    mPlaying = playing;
    emit playingChanged(playing);
    // Stopping, or a glowshow that isn't Clublight, sends six -1 levels, so no meter shows.
    emit levelsChanged(playing && clublight() ? channelLevels() : QList<float>(6, -1.0f));
}

void SongStrip::setElement(int element)
{
    if (element == mElement)
        return;
    mElement = element;
    // Only the band, drawn for Clublight, depends on the element.
    if (clublight())
        update();
}

QList<float> SongStrip::channelLevels() const
{
    QList<float> levels(6, -1.0f);
    const model::TGlowshow *g = mDocument.current();
    if (!g || g->Kind != model::KindRhythm || mShows != Shows::Song)
        return levels;
    for (int element = 1; element <= 6; ++element) {
        // A channel past the glowshow's channels leaves its element at -1.
        const std::uint8_t channel = mDocument.FindEntry(std::uint8_t(element), 0);
        if (channel >= g->Channels.size())
            continue;
        const model::TClubFrame &c = g->Channels[channel];
        // A band with no levels yet also leaves -1; levelsReady later sends the levels again.
        if (const auto band = mBands->levels(mPath, c.LowerFrequency, c.UpperFrequency))
            levels[element - 1] = playback::BandLevels::levelAt(*band, mPlayheadMs + g->Song.OffsetMs);
    }
    return levels;
}

void SongStrip::placeButton()
{
    mFindSong->adjustSize();
    // The button sits 4 pixels from the right, centred in the wave area and never above its top.
    mFindSong->move(width() - mFindSong->width() - 4, std::max(0, (waveHeight() - mFindSong->height()) / 2));
}

void SongStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeButton();
}

void SongStrip::paintEvent(QPaintEvent *event)
{
    // The widget is opaque when painting, so the whole dirty area is filled first.
    const QRect dirty = event->rect();
    QPainter painter(this);
    painter.setClipRect(dirty);
    painter.fillRect(dirty, Background);
    // The handle band at the bottom, with a 20-pixel grip line centred in it.
    painter.fillRect(QRect(0, waveHeight(), width(), HandleHeight), palette().color(QPalette::Button));
    painter.fillRect(QRect(width() / 2 - 10, waveHeight() + 2, 20, 1), palette().color(QPalette::Mid));
    // Instead of a waveform, text: the file name while reading, or the store's problem text, kept
    // left of the button.
    if (mShows != Shows::Song) {
        const QString text = mShows == Shows::Reading
                                 ? editorText(mTexts, "SongReading").arg(QFileInfo(songPath()).fileName())
                                 : mSongs.problem(mPath);
        painter.setPen(RmsColour);
        const QRect room(8, 0, (mFindSong->isVisible() ? mFindSong->x() : width()) - 16, waveHeight());
        painter.drawText(room, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(text, Qt::ElideMiddle, room.width()));
        return;
    }
    const ColumnTimes times = stripTimes();
    const int scroll = this->scroll();
    paintWaveform(painter, dirty, times, scroll);
    // The order of drawing is the order of layers: waveform, band, marks, playhead, legend.
    if (clublight())
        paintBand(painter, dirty, times, scroll);
    paintMarks(painter, dirty, times, scroll);
    if (const model::TGlowshow *g = mDocument.current())
        if (const std::optional<int> x = xOfSongTime(double(mPlayheadMs + g->Song.OffsetMs)))
            painter.fillRect(QRect(*x - 1, 0, 2, waveHeight()), PlayheadColour);
    paintLegend(painter);
    // The focus frame leaves out the handle.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1 - HandleHeight));
    }
}

void SongStrip::paintWaveform(QPainter &painter, const QRect &dirty, const ColumnTimes &times, int scroll) const
{
    const model::TGlowshow *g = mDocument.current();
    if (!g || !mSong || times.columns() <= 0)
        return;
    const audio::WaveformSummary &summary = mSong->summary;
    const std::int64_t samples = summary.sampleCount();
    const int half = waveHeight() / 2;
    // Sample values to pixels: with half 33, amplitude 1 and peak 0.5, scale is 64, so 0.5 reaches
    // 32.
    const double scale = (half - 1) * mAmplitude / mSongPeak;
    // Clamping keeps a zoomed waveform inside the wave area.
    auto y = [&](float v) { return half - int(std::clamp(v * scale, -double(half), double(half - 1))); };
    // The dirty area in content pixels.
    const int left = dirty.left() + scroll, right = dirty.right() + scroll;
    // Pixels before the first column or past the width take the first or the last column.
    const int first = left <= 0 ? 0 : times.columnAt(left);
    const int last = right >= times.width() ? times.columns() - 1 : times.columnAt(right);
    if (first < 0 || last < first)
        return;
    // The single Clublight column has no grid line.
    const bool columnLines = !clublight();
    // Written straight into an image, a pixel column at a time: a line per pixel through the
    // painter cost several times EditGrid's whole repaint.
    const QRect area = dirty.intersected(QRect(0, 0, width(), waveHeight()));
    if (area.isEmpty())
        return;
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Background);
    auto *bits = reinterpret_cast<QRgb *>(image.bits());
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    auto run = [&](int x, int top, int bottom, QRgb colour) {
        const int column = x - area.left();
        if (column < 0 || column >= area.width())
            return;
        for (int row = std::max(top, area.top()); row <= std::min(bottom, area.bottom()); ++row)
            bits[(row - area.top()) * stride + column] = colour;
    };
    const QRgb peakRgb = PeakColour.rgb(), rmsRgb = RmsColour.rgb(), lineRgb = ColumnLine.rgb();
    const double samplesPerMs = audio::SampleRate / 1000.0;
    for (int c = first; c <= last; ++c) {
        const int x0 = times.edges[std::size_t(c)];
        // As in EditGrid, each column's last pixel is its line, and the waveform takes the pixels
        // before it.
        const int pixels = times.edges[std::size_t(c) + 1] - x0 - (columnLines ? 1 : 0);
        if (columnLines)
            run(x0 + pixels - scroll, 0, waveHeight() - 1, lineRgb);
        const double t0 = times.starts[std::size_t(c)] + g->Song.OffsetMs;
        const double t1 = times.starts[std::size_t(c) + 1] + g->Song.OffsetMs;
        if (t1 <= t0 || pixels <= 0)
            continue;
        // s0 is the sample at the column's start; a 100 ms column of 35 pixels at 48000 samples a
        // second gives about 137 samples a pixel.
        const double s0 = t0 * samplesPerMs, perPixel = (t1 - t0) * samplesPerMs / pixels;
        // Only the pixels that are dirty and inside the song.
        const int from = std::max({0, left - x0, int(std::ceil(-s0 / perPixel))});
        // The range stops at the dirty right edge and at the song's last sample; `from` already
        // starts no earlier than sample 0.
        const int to = std::min({pixels, right - x0 + 1, int(std::floor((double(samples) - s0) / perPixel))});
        if (to <= from)
            continue;
        // One peak is asked for each pixel from `from` to `to`.
        const std::vector<audio::Peak> column = summary.columns(
            std::llround(s0 + from * perPixel), std::llround(s0 + to * perPixel), to - from, mSong->song.mono);
        for (int i = 0; i < int(column.size()); ++i) {
            const int x = x0 + from + i - scroll;
            const audio::Peak &p = column[std::size_t(i)];
            // The peak span first, then the RMS span over it in the lighter colour.
            run(x, y(p.max), y(p.min), peakRgb);
            run(x, y(p.rms), y(-p.rms), rmsRgb);
        }
    }
    painter.drawImage(area.topLeft(), image);
}

void SongStrip::paintBand(QPainter &painter, const QRect &dirty, const ColumnTimes &times, int scroll) const
{
    const model::TGlowshow *g = mDocument.current();
    // The band drawn is that of the current element's channel.
    const std::uint8_t channel = mDocument.FindEntry(std::uint8_t(mElement), 0);
    if (!g || channel >= g->Channels.size())
        return;
    const model::TClubFrame &c = g->Channels[channel];
    const auto levels = mBands->levels(mPath, c.LowerFrequency, c.UpperFrequency);
    if (!levels || levels->empty())
        return;
    const int h = waveHeight();
    QPolygon area;
    area << QPoint(dirty.left(), h);
    // One point a pixel, and one past the right edge, so that the filled shape, closed down to the
    // bottom at both ends, covers the dirty area.
    for (int x = dirty.left(); x <= dirty.right() + 1; ++x) {
        const float level =
            playback::BandLevels::levelAt(*levels, std::int64_t(times.timeAt(x + scroll)) + g->Song.OffsetMs);
        // Negative levels are drawn as 0.
        area << QPoint(x, h - int(std::max(level, 0.0f) * (h - 1)));
    }
    area << QPoint(dirty.right() + 1, h);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BandColour);
    painter.drawPolygon(area);
    painter.setBrush(Qt::NoBrush);
}

void SongStrip::paintMarks(QPainter &painter, const QRect &dirty, const ColumnTimes &times, int scroll) const
{
    const model::TGlowshow *g = mDocument.current();
    if (!g)
        return;
    const int offset = g->Song.OffsetMs;
    // Two more pixels each side catch marks whose ticks reach into the dirty area.
    const double from = times.timeAt(dirty.left() + scroll - 2) + offset;
    const double to = times.timeAt(dirty.right() + scroll + 2) + offset;
    for (int t = 0; t < int(g->Song.Marks.size()); ++t) {
        const std::vector<std::int32_t> &marks = g->Song.Marks[std::size_t(t)].TimesMs;
        QColor line = trackColour(t);
        const QColor tick = line;
        line.setAlpha(110);
        // lower_bound relies on each track's times being sorted.
        auto m = std::lower_bound(marks.begin(), marks.end(), std::int32_t(std::floor(from)));
        for (; m != marks.end() && *m <= to; ++m) {
            const std::optional<double> x = times.xAt(*m - offset);
            if (!x)
                continue;
            const int at = int(std::lround(*x)) - scroll;
            // The chosen mark gets a line at full opacity and a larger tick.
            const bool chosen = t == mTrack && int(m - marks.begin()) == mMark;
            painter.fillRect(QRect(at, 0, 1, waveHeight()), chosen ? tick : line);
            painter.fillRect(chosen ? QRect(at - 2, 0, 5, TickHeight + 4) : QRect(at - 1, 0, 3, TickHeight), tick);
        }
    }
}

void SongStrip::paintLegend(QPainter &painter) const
{
    const model::TGlowshow *g = mDocument.current();
    if (!g || g->Song.Marks.empty())
        return;
    // Drawn again only when the tracks' names change: text costs more than the waveform.
    QStringList names;
    for (const model::MarkTrack &track : g->Song.Marks)
        names << QString::fromStdString(track.Name);
    if (names != mLegendNames || mLegend.isNull()) {
        QFont font = this->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        const QFontMetrics metrics(font);
        int width = 0;
        for (const QString &name : names)
            width += metrics.horizontalAdvance(name) + 20;
        QImage legend(std::max(width, 1), metrics.height() + 2, QImage::Format_ARGB32_Premultiplied);
        legend.fill(Qt::transparent);
        QPainter p(&legend);
        p.setFont(font);
        int x = 0;
        for (int t = 0; t < names.size(); ++t) {
            const int w = metrics.horizontalAdvance(names[t]) + 16;
            p.fillRect(QRect(x, 0, w, metrics.height() + 2), QColor(0, 0, 0, 160));
            p.fillRect(QRect(x + 3, metrics.height() / 2 - 3, 7, 7), trackColour(t));
            p.setPen(Qt::white);
            p.drawText(QPoint(x + 13, 1 + metrics.ascent()), names[t]);
            x += w + 4;
        }
        p.end();
        mLegend = QPixmap::fromImage(legend);
        mLegendNames = names;
    }
    // The legend sits below the ticks, inside EditGrid's frame.
    painter.drawPixmap(mEditGrid.frameWidth() + 4, TickHeight + 6, mLegend);
}

SongStrip::Mark SongStrip::markAt(int x) const
{
    const model::TGlowshow *g = mDocument.current();
    Mark found;
    if (!g || mShows != Shows::Song)
        return found;
    // The song times one pixel beyond MarkReach either side of x.
    const double from = songMsAt(x - MarkReach - 1), to = songMsAt(x + MarkReach + 1);
    // Only marks closer than MarkReach + 1 pixels count: a mark at x 103 for the pointer at 100 is
    // 3 away and is taken. On equal distances the first found, the earlier track, stays.
    int nearest = MarkReach + 1;
    for (int t = 0; t < int(g->Song.Marks.size()); ++t) {
        const std::vector<std::int32_t> &marks = g->Song.Marks[std::size_t(t)].TimesMs;
        for (auto m = std::lower_bound(marks.begin(), marks.end(), std::int32_t(std::floor(from)));
             m != marks.end() && *m <= to; ++m)
            if (const std::optional<int> at = xOfSongTime(*m); at && std::abs(*at - x) < nearest) {
                nearest = std::abs(*at - x);
                found = {t, int(m - marks.begin())};
            }
    }
    return found;
}

void SongStrip::chooseMark(int track, int mark)
{
    const model::TGlowshow *g = mDocument.current();
    if (!g || track < 0 || track >= int(g->Song.Marks.size()))
        return;
    const model::MarkTrack &marks = g->Song.Marks[std::size_t(track)];
    if (marks.TimesMs.empty())
        return;
    mTrack = track;
    // The index is clamped, so asking past the end chooses the last mark.
    mMark = std::clamp(mark, 0, int(marks.TimesMs.size()) - 1);
    const std::int32_t at = marks.TimesMs[std::size_t(mMark)];
    setAccessibleDescription(editorText(mTexts, "SongStripHelp") + QLatin1Char('\n') +
                             editorText(mTexts, "StripMark")
                                 .arg(QString::fromStdString(marks.Name))
                                 .arg(mMark + 1)
                                 .arg(marks.TimesMs.size())
                                 .arg(at / 1000.0, 0, 'f', 3));
    // A mark chosen by the keyboard is brought into sight.
    if (!clublight())
        if (const std::optional<int> x = xOfSongTime(at); x && (*x < 0 || *x >= width())) {
            // x plus the scroll is the content pixel whose column is brought into view.
            const int column = mEditGrid.columnTimes().columnAt(*x + scroll());
            if (column >= 0)
                mEditGrid.scrollTo(mEditGrid.model()->index(0, column));
        }
    update();
}

void SongStrip::moveChosenMark(double songMs, bool oneStep)
{
    const int glowshow = mDocument.position().CurrentGlowshow;
    // When no edit comes back, nothing is pushed or chosen.
    auto edit = model::moveMark(mDocument.content(), glowshow, mTrack, mMark, std::int32_t(std::lround(songMs)));
    if (!edit)
        return;
    const QString name = editorText(mTexts, "StepMoveMark");
    // A drag opens a history step on its first move; the later moves merge into it through
    // MergeMark, and the release closes it. A keyboard move is a step of its own.
    if (!oneStep && !mMarkStep) {
        mMarkStep = true;
        mDocument.history().beginStep(name);
    }
    mDocument.push(std::move(*edit), name, MergeMark);
    // Choosing again renews the description and brings the mark into sight.
    chooseMark(mTrack, mMark);
}

void SongStrip::deleteChosenMark()
{
    auto edit = model::deleteMark(mDocument.content(), mDocument.position().CurrentGlowshow, mTrack, mMark);
    if (!edit)
        return;
    // chooseMark clamps the index, so the same index chooses the next mark, or the new last one
    // when the last was deleted.
    const int track = mTrack, mark = mMark;
    mDocument.push(std::move(*edit), editorText(mTexts, "StepDeleteMark"));
    // The next mark of the track is chosen, or the one before the last.
    mTrack = mMark = -1;
    chooseMark(track, mark);
}

void SongStrip::findSong()
{
    const model::TGlowshow *g = mDocument.current();
    if (!g)
        return;
    // The dialog starts where the song was, or else beside the file.
    QString folder = QFileInfo(QString::fromStdString(g->Song.Path)).absolutePath();
    if (!QFileInfo(folder).isDir())
        folder = QFileInfo(QString::fromStdString(mDocument.content().GlowFile.FileName)).absolutePath();
    const QString chosen = mDialogs.importFileName(
        this, {editorText(mTexts, "SongFilter").arg(QLatin1String(SongPatterns)), editorText(mTexts, "AllFilesFilter")},
        folder);
    if (chosen.isEmpty())
        return;
    const std::string path = QFileInfo(chosen).absoluteFilePath().toStdString();
    // Both are read again: the one found, and the one lost should it come back.
    mSongs.retry(path);
    mSongs.retry(g->Song.Path);
    // The new path keeps the glowshow's offset.
    if (auto edit = model::setSong(mDocument.content(), mDocument.position().CurrentGlowshow, path, g->Song.OffsetMs))
        mDocument.push(std::move(*edit), editorText(mTexts, "StepFindSong"));
    // Runs even without an edit, so that the store's new state shows.
    showSong();
}

void SongStrip::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // A press on the handle starts a resize from the global y, so moving the widget while it grows
    // doesn't change the drag.
    if (at.y() >= waveHeight()) {
        mResizeFrom = int(event->globalPosition().y());
        mHeightFrom = height();
    } else if (const Mark mark = markAt(at.x()); mark.track >= 0) {
        chooseMark(mark.track, mark.mark);
        mDraggingMark = true;
    }
    event->accept();
}

void SongStrip::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (mResizeFrom >= 0) {
        setFixedHeight(
            std::clamp(mHeightFrom + int(event->globalPosition().y()) - mResizeFrom, LeastHeight, MostHeight));
        placeButton();
    } else if (mDraggingMark) {
        // Each move pushes an edit, which merges into the drag's step.
        runGuarded(this, [&] { moveChosenMark(songMsAt(at.x()), false); });
    } else if (at.y() >= waveHeight()) {
        // The cursor hints at what a press would do: resize, move a mark, or nothing.
        setCursor(Qt::SizeVerCursor);
    } else if (markAt(at.x()).track >= 0) {
        setCursor(Qt::SizeHorCursor);
    } else {
        unsetCursor();
    }
    event->accept();
}

void SongStrip::mouseReleaseEvent(QMouseEvent *event)
{
    mResizeFrom = -1;
    mDraggingMark = false;
    // The step is closed once, and only if the drag opened one.
    if (std::exchange(mMarkStep, false))
        mDocument.history().endStep();
    event->accept();
}

// Left and Right choose the mark before or after, Up and Down another track, Home and End the
// first and last; Ctrl moves the chosen mark by 10 ms (with Shift 100 ms), Delete deletes it.
// Shift+Up and Shift+Down zoom the amplitude, Alt+Up and Alt+Down change the height.
void SongStrip::keyPressEvent(QKeyEvent *event)
{
    const model::TGlowshow *g = mDocument.current();
    // Only Shift, Ctrl and Alt count; other modifiers are ignored.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
    // Up and Right give +1; Up then goes to the track before, since the new track is track - sign.
    const int sign = key == Qt::Key_Up || key == Qt::Key_Right ? 1 : -1;
    if (vertical && mods == Qt::ShiftModifier) {
        // ×1.25 and ×0.8 undo each other; the amplitude stays between 1 and MostAmplitude.
        mAmplitude = std::clamp(mAmplitude * (sign > 0 ? 1.25 : 0.8), 1.0, MostAmplitude);
        update();
        return;
    }
    if (vertical && mods == Qt::AltModifier) {
        // The height changes by 8 pixels a press, between LeastHeight and MostHeight.
        setFixedHeight(std::clamp(height() + sign * 8, LeastHeight, MostHeight));
        placeButton();
        return;
    }
    if (!g || g->Song.Marks.empty() || mShows != Shows::Song)
        return QWidget::keyPressEvent(event);
    runGuarded(this, [&] {
        const bool chosen = mTrack >= 0;
        // Without a chosen mark, keys work on the first track.
        const int track = chosen ? mTrack : 0;
        const auto &times = g->Song.Marks[std::size_t(track)].TimesMs;
        const int count = int(times.size());
        switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (mods & Qt::ControlModifier) {
                if (chosen)
                    moveChosenMark(times[std::size_t(mMark)] + sign * (mods & Qt::ShiftModifier ? 100 : 10), true);
            } else {
                // Without a chosen mark, the first one in sight.
                const int first =
                    int(std::lower_bound(times.begin(), times.end(), std::int32_t(songMsAt(0))) - times.begin());
                chooseMark(track, chosen ? std::clamp(mMark + sign, 0, count - 1) : first);
            }
            break;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const int other = std::clamp(track - sign, 0, int(g->Song.Marks.size()) - 1);
            const auto &to = g->Song.Marks[std::size_t(other)].TimesMs;
            const std::int32_t from = chosen ? times[std::size_t(mMark)] : std::int32_t(songMsAt(0));
            // The other track's first mark at or after the same time; none after chooses its last.
            chooseMark(other, int(std::lower_bound(to.begin(), to.end(), from) - to.begin()));
            break;
        }
        case Qt::Key_Home:
            chooseMark(track, 0);
            break;
        case Qt::Key_End:
            chooseMark(track, count - 1);
            break;
        case Qt::Key_Delete:
            if (chosen)
                deleteChosenMark();
            break;
        default:
            // Keys not handled here go to the base class, and the event is not accepted.
            QWidget::keyPressEvent(event);
            return;
        }
        event->accept();
    });
}

void SongStrip::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ShiftModifier))
        return QWidget::wheelEvent(event);
    // Some systems turn a wheel with Shift sideways.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    // Deltas add up to whole notches of 120, so two half notches of 60 zoom once.
    mWheel += delta;
    for (; mWheel >= 120; mWheel -= 120)
        mAmplitude = std::min(mAmplitude * 1.25, MostAmplitude);
    for (; mWheel <= -120; mWheel += 120)
        mAmplitude = std::max(mAmplitude * 0.8, 1.0);
    update();
    event->accept();
}

void SongStrip::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Repaints to show or clear the focus frame.
    update();
}

void SongStrip::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

} // namespace editor
