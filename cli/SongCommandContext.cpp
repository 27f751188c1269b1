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

// Every `perBar`-th beat from the first: the bars of a file that states its beats but no metre.
std::vector<double> everyNth(const std::vector<double> &beatsMs, std::size_t perBar)
{
    std::vector<double> bars;
    for (std::size_t i = 0; i < beatsMs.size(); i += perBar)
        bars.push_back(beatsMs[i]);
    return bars;
}

constexpr int BeatsPerBar = 4;

} // namespace

std::string markKindName(MarkKind kind)
{
    switch (kind) {
    case MarkKind::Beats:
        return "Beats";
    case MarkKind::Bars:
        return "Bars";
    case MarkKind::Onsets:
        return "Onsets";
    }
    return {};
}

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
    if (mShown >= 0)
        std::fputc('\n', stderr);
    mShown = -1;
    mWhat = std::move(what);
}

void TerminalProgress::report(double fraction)
{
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
    if (!kind)
        return result;
    const bool fromFile = result.info.beatsFromFile && kind != MarkKind::Onsets;
    if (fromFile) {
        result.timesMs = kind == MarkKind::Beats      ? result.info.beatsMs
                         : result.info.barsMs.empty() ? everyNth(result.info.beatsMs, BeatsPerBar)
                                                      : result.info.barsMs;
        return result;
    }
    const std::string name = song.toStdString() + ": ";
    TerminalProgress progress;
    progress.stage(name + "reading");
    const audio::Song decoded = api.readSong(path, progress);
    result.info = decoded.info;
    if (kind == MarkKind::Onsets) {
        progress.stage(name + "finding onsets");
        result.timesMs = api.findOnsets(decoded.mono, progress);
        return result;
    }
    progress.stage(name + "finding beats");
    audio::BeatTimes beats = api.findBeats(decoded.mono, progress);
    result.info.bpm = beats.bpm;
    result.info.beatsMs = std::move(beats.beatsMs);
    if (kind == MarkKind::Beats) {
        result.timesMs = result.info.beatsMs;
        return result;
    }
    progress.stage(name + "finding bars");
    result.timesMs = api.findBars(decoded.mono, result.info.beatsMs, BeatsPerBar, progress);
    return result;
}

std::vector<std::int32_t> roundedMs(const std::vector<double> &timesMs)
{
    std::vector<std::int32_t> rounded;
    rounded.reserve(timesMs.size());
    for (const double t : timesMs)
        if (std::isfinite(t))
            rounded.push_back(std::int32_t(
                std::clamp(std::llround(t), 0LL, static_cast<long long>(std::numeric_limits<std::int32_t>::max()))));
    return rounded;
}

} // namespace editor
