/*
 * Plays the current glowshow against its song on the editing page and keeps the Play menu, the
 * stored options and the status bar in step with a playback::SongPlayer. The constructor loads the
 * options, builds the commands and menus, then ties the player's signals to the window; useSound()
 * replaces the player and must wire it again through connectPlayer(). start() builds a PlayRequest
 * from the glowshow, the grid's range, the speed, the sound offset, the song and the click track,
 * and hands it to the player. mGlowshow and mPaused record what is playing or paused and decide
 * what Play, Stop, Tap and the status text do.
 */
#include "editor/commands/SongPlayCommands.h"

#include "editor/commands/CommandHost.h"
#include "editor/dialogs/CalibrateSoundDialog.h"
#include "editor/document/EditorDocument.h"
#include "editor/grids/EditGridView.h"
#include "model/SongEdits.h"
#include "model/Timing.h"
#include "playback/DeviceSoundOutput.h"
#include "preview/FrameDrawing.h"
#include "preview/QtDrawingSurface.h"
#include "playback/SongStore.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <variant>

namespace editor {

namespace {

// The device as the preview draws it with every element at one grey level; null when its skin
// cannot be drawn.
QImage devicePicture(CommandHost &host, std::uint8_t level)
{
    // One frame of a normal glowshow in which each element from 1 to 6 gets `level` three times,
    // so every element is drawn at the same grey.
    model::TGlowshow glowshow;
    glowshow.Kind = model::KindNormal;
    glowshow.FrameCount = 1;
    model::TFrame frame;
    frame.Duration = 100;
    for (std::uint8_t element = 1; element <= 6; ++element)
        frame.Entries.push_back({element, level, level, level});
    frame.EntryCount = 6;
    glowshow.Frames.push_back(frame);
    preview::QtDrawingSurface surface;
    surface.images() = host.deviceImages();
    // A drawing failure gives a null image instead of letting the exception leave
    // calibrationPictures().
    try {
        preview::drawGlowshowFrame(surface, host.profile(), glowshow, 0);
    } catch (const std::exception &) {
        return {};
    }
    return surface.frontBuffer();
}

// Every option this file reads or writes lives under this one settings group.
const QString Group = QStringLiteral("Options");
const std::string TapsTrack = "Taps";

// A missing key reads as an empty string, which toInt() rejects, so `fallback` is returned; a
// number out of range is clamped rather than dropped, e.g. a stored SongOffset of 800 reads back
// as 500.
int storedInt(const settings::SettingsStore &store, const char *name, int fallback, int low, int high)
{
    bool ok = false;
    const int value = store.readText(Group, QLatin1String(name)).value_or(QString()).toInt(&ok);
    return ok ? std::clamp(value, low, high) : fallback;
}

} // namespace

SongPlayCommands::SongPlayCommands(CommandHost &host, std::unique_ptr<playback::SoundOutput> output)
    : QObject(host.hostWidget()), mHost(host)
{
    setObjectName(QStringLiteral("SongPlayCommands"));
    // A null output means the default sound device.
    if (!output)
        output = std::make_unique<playback::DeviceSoundOutput>();
    mPlayer = std::make_unique<playback::SongPlayer>(std::move(output));
    // Settings load before the commands are built because createCommands() checks the speed action
    // that matches mSpeed; updateActions() comes last since it looks the commands up by name.
    connectPlayer();
    loadSettings();
    createCommands();
    updateActions();
    // The glowshow playing is named by its index: a change of the list ends the play.
    EditorDocument &document = host.document();
    // A replaced document stops the play, then asks the song store for every linked song so it is
    // read before the first Play.
    connect(&document, &EditorDocument::documentReplaced, this, [this] {
        stopSong();
        // Read in the background now, so that a first Play finds its song ready.
        for (const model::TGlowshow &g : mHost.content().Glowshows)
            if (!g.Song.Path.empty())
                mHost.songStore().song(g.Song.Path);
    });
    // Inserting, removing or swapping glowshows shifts indices, so mGlowshow could name another
    // glowshow; the play stops instead.
    connect(&document, &EditorDocument::glowshowInserted, this, &SongPlayCommands::stopSong);
    connect(&document, &EditorDocument::glowshowRemoved, this, &SongPlayCommands::stopSong);
    connect(&document, &EditorDocument::glowshowsSwapped, this, &SongPlayCommands::stopSong);
}

SongPlayCommands::~SongPlayCommands() = default;

void SongPlayCommands::useSound(std::unique_ptr<playback::SoundOutput> output, playback::SongClock::Now now)
{
    // Stopping first clears the pause state and the shown frame; destroying the old player also
    // drops its connections, and connectPlayer() wires the new one.
    stopSong();
    mPlayer = std::make_unique<playback::SongPlayer>(std::move(output), std::move(now));
    connectPlayer();
}

void SongPlayCommands::connectPlayer()
{
    // The player reports frame numbers of the glowshow it was given; the bounds check keeps a
    // shrunken glowshow from receiving a frame past its end.
    connect(mPlayer.get(), &playback::SongPlayer::frameShown, this, [this](int frame) {
        // The glowshow may be gone by now: show only a frame it still has.
        const model::TGlowshow *g = mHost.content().glowshow(mGlowshow);
        if (g && frame < int(g->Frames.size()))
            mHost.showPlayingFrame(mGlowshow, frame);
    });
    // A stop that neither Pause nor Stop asked for counts as a pause, so Stop stays enabled and
    // Play resumes from the play-head.
    connect(mPlayer.get(), &playback::SongPlayer::playingChanged, this, [this](bool playing) {
        if (!playing && !mPaused)
            mPaused = true; // played to the end: the play-head stays until Stop or Play
        updateActions();
        mHost.showStatus(statusText());
    });
    connect(mPlayer.get(), &playback::SongPlayer::soundChanged, this, [this] { mHost.showStatus(statusText()); });
    // These are passed on as this object's own signals, so the strip's connections outlive a
    // player swapped by useSound().
    connect(mPlayer.get(), &playback::SongPlayer::playheadMoved, this, &SongPlayCommands::playheadMoved);
    connect(mPlayer.get(), &playback::SongPlayer::playingChanged, this, &SongPlayCommands::playingChanged);
}

void SongPlayCommands::loadSettings()
{
    const settings::SettingsStore &store = mHost.settingsStore();
    // The speed is clamped to 25..100 and must then be one of playback::SongSpeeds; any other
    // stored value falls back to 100.
    mSpeed = storedInt(store, "SongSpeed", 100, 25, 100);
    if (std::find(std::begin(playback::SongSpeeds), std::end(playback::SongSpeeds), mSpeed) == std::end(playback::SongSpeeds))
        mSpeed = 100;
    mSoundOffset = storedInt(store, "SongOffset", 0, -500, 500);
    mClickVolume = storedInt(store, "ClickVolume", 50, 0, 100);
    mClickTrack = store.readText(Group, QStringLiteral("ClickTrack")).value_or(QStringLiteral("Beats"));
}

void SongPlayCommands::createCommands()
{
    QAction *play = mHost.addCommand("APlayPause", true, [this] { playPause(); });
    play->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Space), QKeySequence(Qt::Key_F5)});
    QAction *stop = mHost.addCommand("AStopSong", false, [this] { stopSong(); });
    stop->setShortcut(QKeySequence(Qt::Key_Escape));
    QAction *tapAction = mHost.addCommand("ATapMark", false, [this] { tap(); });
    tapAction->setShortcut(QKeySequence(Qt::Key_T));
    QAction *metronome = mHost.addCommand("AMetronome", true, [] {});
    metronome->setCheckable(true);
    // The metronome's state is stored as "1" or "0"; anything else reads as off.
    metronome->setChecked(mHost.settingsStore().readText(Group, QStringLiteral("Metronome")).value_or(QString()) ==
                          QLatin1String("1"));
    connect(metronome, &QAction::toggled, this, [this](bool on) {
        mHost.settingsStore().writeText(Group, QStringLiteral("Metronome"), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    QAction *calibrateAction = mHost.addCommand("ACalibrateSound", true, [this] { calibrate(); });

    // The Play menu goes just before the Help menu when one is found; with a null `before` the
    // menu bar appends it at the end.
    auto *menu = new QMenu(mHost.mainMenu());
    menu->setObjectName(QStringLiteral("PlayMenu"));
    QMenu *help = mHost.mainMenu()->findChild<QMenu *>(QStringLiteral("Help1"));
    mHost.mainMenu()->insertMenu(help ? help->menuAction() : nullptr, menu);
    mHost.addCaption("PlayMenu", [menu](const QString &t) { menu->setTitle(t); });
    // Adds the action to a menu and registers a caption key that sets its text.
    auto add = [this](QMenu *to, QAction *action, const char *key) {
        to->addAction(action);
        mHost.addCaption(key, [action](const QString &t) { action->setText(t); });
    };
    add(menu, play, "PlayPause");
    add(menu, stop, "StopSong");
    add(menu, tapAction, "TapMark");
    menu->addSeparator();
    add(menu, metronome, "Metronome");
    // The click-track submenu is refilled every time it opens, because its tracks belong to
    // whichever glowshow is current then.
    mClickTrackMenu = menu->addMenu(QString());
    mClickTrackMenu->setObjectName(QStringLiteral("ClickTrackMenu"));
    mHost.addCaption("ClickTrack", [this](const QString &t) { mClickTrackMenu->setTitle(t); });
    connect(mClickTrackMenu, &QMenu::aboutToShow, this, &SongPlayCommands::fillClickTrackMenu);

    QMenu *speed = menu->addMenu(QString());
    speed->setObjectName(QStringLiteral("SongSpeed"));
    mHost.addCaption("SongSpeed", [speed](const QString &t) { speed->setTitle(t); });
    // The speed actions form an exclusive group; their shortcuts run Ctrl+1, Ctrl+2 and so on in
    // the order of SongSpeeds.
    mSpeeds = new QActionGroup(this);
    int key = 0;
    for (const int percent : playback::SongSpeeds) {
        const QByteArray name = "SongSpeed" + QByteArray::number(percent);
        QAction *a = mHost.addCommand(name.constData(), true, [this, percent] { chooseSpeed(percent); });
        a->setCheckable(true);
        a->setChecked(percent == mSpeed);
        a->setShortcut(QKeySequence(Qt::CTRL | (Qt::Key_1 + key++)));
        mSpeeds->addAction(a);
        speed->addAction(a);
        // The SongSpeedPercent caption carries a %1 that takes the percent.
        mHost.addCaption("SongSpeedPercent", [a, percent](const QString &t) { a->setText(t.arg(percent)); });
    }
    // Calibrate sits in the View menu when there is one, else at the end of the Play menu.
    if (QMenu *view = mHost.menu("ViewMenu")) {
        view->addSeparator();
        add(view, calibrateAction, "CalibrateSound");
    } else {
        add(menu, calibrateAction, "CalibrateSound");
    }
}

// The menu lists the current glowshow's mark tracks and checks the one whose name equals
// mClickTrack; choosing one stores its name, and nothing is listed when no glowshow is current.
void SongPlayCommands::fillClickTrackMenu()
{
    mClickTrackMenu->clear();
    const model::TGlowshow *g = mHost.content().glowshow(mHost.position().CurrentGlowshow);
    if (!g)
        return;
    for (const model::MarkTrack &track : g->Song.Marks) {
        const QString name = QString::fromStdString(track.Name);
        QAction *a = mClickTrackMenu->addAction(name);
        a->setObjectName(QStringLiteral("ClickTrack_") + name);
        a->setCheckable(true);
        a->setChecked(name == mClickTrack);
        connect(a, &QAction::triggered, this, [this, name] {
            mClickTrack = name;
            mHost.settingsStore().writeText(Group, QStringLiteral("ClickTrack"), name);
        });
    }
}

// Stop works while playing or paused; Tap only while playing, since it reads the live play-head.
void SongPlayCommands::updateActions()
{
    const bool playing = mPlayer->playing();
    mHost.command("AStopSong")->setEnabled(playing || mPaused);
    mHost.command("ATapMark")->setEnabled(playing);
}

// A resume from the play-head happens only when the paused glowshow is still the current one; any
// other Play starts from the grid.
void SongPlayCommands::playPause()
{
    if (mPlayer->playing()) {
        mPaused = true;
        mPlayer->pause();
        return;
    }
    if (mPaused && mGlowshow == mHost.position().CurrentGlowshow)
        start(mPlayer->playheadMs());
    else
        start(-1);
}

void SongPlayCommands::start(std::int64_t fromMs)
{
    const int glowshow = mHost.position().CurrentGlowshow;
    const model::TGlowshow *g = mHost.content().glowshow(glowshow);
    // Only normal and rhythm glowshows play; every other kind gets the NothingToPlay status.
    if (!g || (g->Kind != model::KindNormal && g->Kind != model::KindRhythm)) {
        mHost.showStatus(mHost.uiText("NothingToPlay"));
        return;
    }
    playback::PlayRequest request;
    if (g->Kind == model::KindRhythm) {
        if (!planClublight(*g, request))
            return;
    } else {
        request.timeline = model::timelineOf(*g);
        request.repeats = model::loops(*g);
        // A loop needs a valid range wider than one column, or whole columns; e.g. columns 3..7
        // selected loops frames 3 to 7, while a single cell just plays on from its column.
        const QRect range = mHost.editGrid().range();
        if (range.isValid() && (range.width() > 1 || mHost.editGrid().wholeColumns())) {
            request.loopFirst = range.left();
            request.loopLast = range.right();
        }
        request.fromFrame = std::max(mHost.editGrid().currentIndex().column(), 0);
    }
    // The speed goes to planClock() as a factor, e.g. 50 % as 0.5; a plan it refuses means nothing
    // plays.
    if (!playback::SongPlayer::planClock(request, mSpeed / 100.0, mSoundOffset)) {
        mHost.showStatus(mHost.uiText("NothingToPlay"));
        return;
    }
    if (fromMs >= 0) {
        // A resume goes on from the play-head, inside the loop when there is one.
        playback::ClockPlan &plan = request.sound.clock;
        // E.g. a loop of 2000..4000 ms with the play-head at 4500 resumes at 3999; without a loop
        // the start is kept below the timeline's length.
        plan.startMs = plan.loops() ? std::clamp<std::int64_t>(fromMs, plan.loopFirstMs, plan.loopEndMs - 1)
                                    : std::min<std::int64_t>(fromMs, request.timeline.length() - 1);
    }
    const model::SongLink &link = g->Song;
    // mSoundProblem keeps why the song is missing, the store's problem when reading failed or
    // SongNotReady while it is still being read, for the status text.
    mSoundProblem.clear();
    if (!link.Path.empty()) {
        request.sound.song = mHost.songStore().song(link.Path);
        if (!request.sound.song)
            mSoundProblem = mHost.songStore().state(link.Path) == playback::SongStore::State::Failed
                                ? mHost.songStore().problem(link.Path)
                                : mHost.uiText("SongNotReady");
    }
    request.sound.songOffsetMs = link.OffsetMs;
    request.sound.clickVolume = float(mClickVolume) / 100.0f;
    if (mHost.command("AMetronome")->isChecked()) {
        // The metronome clicks on the chosen track's marks, converted to glowshow time with the
        // song's offset; a missing track gives no clicks.
        const int track = model::markTrackNamed(link, mClickTrack.toStdString());
        if (track >= 0)
            for (const std::int32_t t : model::glowshowTimes(link.Marks[std::size_t(track)].TimesMs, link.OffsetMs))
                request.sound.clicksMs.push_back(t);
    }
    // Sound is asked for only when there is a song or at least one click.
    request.withSound = request.sound.song || !request.sound.clicksMs.empty();
    // mGlowshow and mPaused change only after every check has passed, so a refused Play leaves the
    // previous state as it was.
    mGlowshow = glowshow;
    mPaused = false;
    mPlayer->play(std::move(request));
    mHost.showStatus(statusText());
}

// A Clublight glowshow's steps are not times: it plays its song, as one frame as long as the
// song, so its band meters move with the sound.
bool SongPlayCommands::planClublight(const model::TGlowshow &g, playback::PlayRequest &request)
{
    const std::string &path = g.Song.Path;
    const std::shared_ptr<const playback::LoadedSong> song = path.empty() ? nullptr : mHost.songStore().song(path);
    if (!song) {
        const bool failed = mHost.songStore().state(path) == playback::SongStore::State::Failed;
        mHost.showStatus(path.empty() ? mHost.uiText("ClublightNeedsSong")
                                      : mHost.uiText("ClublightWaits")
                                            .arg(failed ? mHost.songStore().problem(path) : mHost.uiText("SongNotReady")));
        return false;
    }
    // The song's length in ms, truncated; the frame runs from 0 to that length minus the offset,
    // at least 1 ms, e.g. a 180000 ms song with offset 500 gives one frame ending at 179500.
    const std::int64_t songMs = song->song.stereo.frameCount() * 1000 / audio::SampleRate;
    request.timeline.starts = {0, std::int32_t(std::clamp<std::int64_t>(songMs - g.Song.OffsetMs, 1, INT32_MAX))};
    return true;
}

void SongPlayCommands::stopSong()
{
    // mPaused is cleared after pause(), so a playingChanged(false) handled during pause() cannot
    // leave the play paused.
    const bool wasActive = mPlayer->playing() || mPaused;
    mPlayer->pause();
    mPaused = false;
    updateActions();
    if (wasActive) {
        // Frame -1 goes to the window for the glowshow that was playing; the status changes only
        // when something was playing or paused.
        mHost.showPlayingFrame(mGlowshow, -1);
        mHost.showStatus(mHost.uiText("SongStopped"));
    }
}

void SongPlayCommands::tap()
{
    const model::TGlowshow *g = mHost.content().glowshow(mGlowshow);
    if (!mPlayer->playing() || !g)
        return;
    // The play-head is glowshow time; adding the song's offset gives the song time the mark is
    // stored at.
    const std::int32_t songMs = std::int32_t(mPlayer->playheadMs() + g->Song.OffsetMs);
    const int track = model::markTrackNamed(g->Song, TapsTrack);
    const QString step = mHost.uiText("StepTap");
    // The first tap creates the Taps track holding just this time; later taps go through
    // tapMark(), and a refused edit pushes nothing.
    if (track < 0) {
        model::MarkTrack taps{TapsTrack, {songMs}, {std::string()}, {}};
        if (auto edit = model::putMarkTrack(mHost.content(), mGlowshow, std::move(taps)))
            std::visit([&](auto &record) { mHost.document().push(std::move(record), step); }, *edit);
    } else if (auto edit = model::tapMark(mHost.content(), mGlowshow, track, songMs)) {
        mHost.document().push(std::move(*edit), step);
    }
}

void SongPlayCommands::chooseSpeed(int percent)
{
    mSpeed = percent;
    mHost.settingsStore().writeText(Group, QStringLiteral("SongSpeed"), QString::number(percent));
    // The actions are matched by their object names, which createCommands() built as "SongSpeed"
    // plus the percent.
    for (QAction *a : mSpeeds->actions())
        a->setChecked(a->objectName() == QStringLiteral("SongSpeed%1").arg(percent));
    // A speed chosen while playing takes effect at once, from the play-head.
    if (mPlayer->playing())
        start(mPlayer->playheadMs());
}

void SongPlayCommands::setSoundOffsetMs(int ms)
{
    mSoundOffset = std::clamp(ms, -500, 500);
    mHost.settingsStore().writeText(Group, QStringLiteral("SongOffset"), QString::number(mSoundOffset));
    // The offset also reaches the clock already running, so it is heard without restarting.
    mPlayer->clock().setSoundDelayMs(mSoundOffset);
}

void SongPlayCommands::setClickVolume(int percent)
{
    // The click volume is read only by start(), so it applies from the next Play.
    mClickVolume = std::clamp(percent, 0, 100);
    mHost.settingsStore().writeText(Group, QStringLiteral("ClickVolume"), QString::number(mClickVolume));
}

CalibrateSoundDialog::DevicePictures SongPlayCommands::calibrationPictures()
{
    // The first picture is the lit device, the second the dark one, in the order DevicePictures
    // takes them.
    return {devicePicture(mHost, 15), devicePicture(mHost, 0)};
}

void SongPlayCommands::calibrate()
{
    // Playing stops first so the calibration's flashes and sound are the only ones running.
    stopSong();
    CalibrateSoundDialog dialog(mHost.hostWidget(), [this](std::string_view key) { return mHost.uiText(key); },
                                mSoundOffset, mClickVolume, calibrationPictures());
    dialog.exec();
    // Both values go through their setters after the dialog closes, which clamp and store them.
    setSoundOffsetMs(dialog.offsetMs());
    setClickVolume(dialog.clickVolume());
}

std::optional<playback::SourcePlan> SongPlayCommands::previewSound(int glowshow, int speedPosition, bool repeat)
{
    const model::TGlowshow *g = mHost.content().glowshow(glowshow);
    if (!g || g->Kind != model::KindNormal || g->Song.Path.empty())
        return std::nullopt;
    playback::SourcePlan plan;
    plan.song = mHost.songStore().song(g->Song.Path);
    if (!plan.song) {
        mHost.showStatus(mHost.uiText("PlayingSilentWhy").arg(mHost.uiText("SongNotReady")));
        return std::nullopt;
    }
    plan.songOffsetMs = g->Song.OffsetMs;
    // The preview lengthens every frame by the speed position's share.
    plan.clock.speed = 100.0 / double(std::clamp(speedPosition, 0, 100) + 100);
    plan.clock.soundDelayMs = mSoundOffset;
    // Repeating loops the sound over the whole glowshow, from 0 to its timeline's length.
    if (repeat) {
        plan.clock.loopFirstMs = 0;
        plan.clock.loopEndMs = model::timelineOf(*g).length();
    }
    return plan;
}

QString SongPlayCommands::statusText() const
{
    // Stopped or paused shows just that state; while playing, the sound's state follows, with the
    // speed added when it is not 100 %.
    if (!mPlayer->playing())
        return mPaused ? mHost.uiText("SongPaused") : mHost.uiText("SongStopped");
    QString text = soundText(mPlayer->clock());
    if (mSpeed != 100)
        text += QStringLiteral(" (%1 %)").arg(mSpeed);
    return text;
}

QString SongPlayCommands::soundText(const playback::SongClock &clock) const
{
    using Source = playback::SongClock::Source;
    using Reason = playback::SongClock::Reason;
    // Waiting and Device both mean the song is heard; System means play runs without sound, and
    // the reason picks the words; Idle gives an empty text.
    switch (clock.source()) {
    case Source::Waiting:
    case Source::Device:
        return mHost.uiText("PlayingWithSong");
    case Source::System:
        if (clock.reason() == Reason::NoDevice)
            return clock.problem().isEmpty() ? mHost.uiText("NoSoundDeviceAtAll")
                                             : mHost.uiText("NoSoundDevice").arg(clock.problem());
        if (clock.reason() == Reason::Stalled)
            return mHost.uiText("SoundStalled");
        if (clock.reason() == Reason::DeviceLost)
            return mHost.uiText("SoundLost");
        return mSoundProblem.isEmpty() ? mHost.uiText("PlayingSilent") : mHost.uiText("PlayingSilentWhy").arg(mSoundProblem);
    case Source::Idle:
        break;
    }
    return {};
}

} // namespace editor
