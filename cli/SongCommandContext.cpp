/*
 * Provides the pieces the song commands share: loading the sound module, a progress line on
 * standard error, and a song's marks. songMarks reads the song's facts and takes the marks the
 * file states. Only when the file states none does it decode the song and detect them, feeding one
 * TerminalProgress through the reading and each detection stage.
 */
#include "cli/SongCommandContext.h"

#include "audio/api/SoundApi.h"
#include "audio/api/SoundModule.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace editor {

namespace {

bool standardErrorIsTerminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}

} // namespace

audio::SoundApi *soundApiForCommand(std::ostream &err)
{
    const audio::LoadedSoundModule module = audio::loadSoundModule();
    if (!module.api)
        err << module.error << '\n';
    return module.api;
}

TerminalProgress::TerminalProgress() : mTerminal(standardErrorIsTerminal()) {}

TerminalProgress::~TerminalProgress()
{
    if (mShown >= 0)
        std::fputc('\n', stderr);
}

void TerminalProgress::stage(std::string what)
{
    // Ends the previous stage's line when a percentage was shown, and -1 makes the next report
    // print even at the same percentage.
    if (mShown >= 0)
        std::fputc('\n', stderr);
    mShown = -1;
    mWhat = std::move(what);
}

void TerminalProgress::report(double fraction)
{
    // Truncates, so 0.429 gives 42. The same percent twice in a row prints nothing. Off a terminal
    // nothing prints at all, so mShown stays -1 and no newline follows later.
    const int percent = int(std::clamp(fraction, 0.0, 1.0) * 100);
    if (!mTerminal || percent == mShown)
        return;
    mShown = percent;
    std::fprintf(stderr, "\r%s %d%%", mWhat.c_str(), percent);
    std::fflush(stderr);
}

SongMarks songMarks(audio::SoundApi &api, const QString &song, std::optional<MarkKind> kind)
{
    const std::string path = QFile::encodeName(song).toStdString();
    SongMarks result{api.songInfo(path), {}};
    // Without a kind the file's facts suffice, and the song is never decoded.
    if (!kind)
        return result;
    if (std::optional<std::vector<double>> stated = playback::statedMarks(result.info, *kind)) {
        result.timesMs = std::move(*stated);
        return result;
    }
    const std::string name = song.toStdString() + ": ";
    TerminalProgress progress;
    progress.stage(name + "reading");
    const audio::Song decoded = api.readSong(path, progress);
    // The decoded song's facts replace those read before decoding.
    result.info = decoded.info;
    playback::DetectedMarks found =
        playback::detectMarks(api, decoded.mono, *kind, progress, [&](const std::string &what) { progress.stage(name + what); });
    // Onsets leave the file's tempo and beats untouched; for beats and bars the detected tempo and
    // beat times replace them.
    if (*kind != MarkKind::Onsets) {
        result.info.bpm = found.bpm;
        result.info.beatsMs = std::move(found.beatsMs);
    }
    result.timesMs = std::move(found.timesMs);
    return result;
}

} // namespace editor
