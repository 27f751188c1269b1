/*
 * Turns a song into mark times. statedMarks takes the beats and bars a file states, and
 * detectMarks asks the sound API for onsets, beats, or beats and then bars. roundedMs and
 * markTrack turn either list into a track of whole milliseconds. Nothing is kept between calls.
 */
#include "playback/SongMarks.h"

#include "audio/api/SoundApi.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace playback {

namespace {

// Every `perBar`-th beat from the first: the bars of a file that states its beats but no metre.
std::vector<double> everyNth(const std::vector<double> &beatsMs, std::size_t perBar)
{
    std::vector<double> bars;
    // The indices taken are 0, perBar, 2·perBar and so on. With perBar 4 and beats every 500 ms
    // from 0, this keeps 0, 2000, 4000 and so on.
    for (std::size_t i = 0; i < beatsMs.size(); i += perBar)
        bars.push_back(beatsMs[i]);
    return bars;
}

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
    // Reached only for a value outside the enumerators, which gets an empty name.
    return {};
}

std::optional<std::vector<double>> statedMarks(const audio::SongInfo &info, MarkKind kind)
{
    // Onsets come only from analysis. A song whose beats were not read from its file states
    // nothing of any kind.
    if (!info.beatsFromFile || kind == MarkKind::Onsets)
        return std::nullopt;
    if (kind == MarkKind::Beats)
        return info.beatsMs;
    // Bars the file states come first; without them, every fourth stated beat is taken as a bar.
    return info.barsMs.empty() ? everyNth(info.beatsMs, BeatsPerBar) : info.barsMs;
}

DetectedMarks detectMarks(audio::SoundApi &api, const std::vector<float> &mono, MarkKind kind,
                          audio::Progress &progress, const std::function<void(const std::string &)> &stage)
{
    // An empty `stage` is skipped, so callers need not pass one.
    const auto tell = [&stage](const char *what) {
        if (stage)
            stage(what);
    };
    DetectedMarks found;
    if (kind == MarkKind::Onsets) {
        tell("finding onsets");
        found.timesMs = api.findOnsets(mono, progress);
        return found;
    }
    tell("finding beats");
    audio::BeatTimes beats = api.findBeats(mono, progress);
    found.bpm = beats.bpm;
    found.beatsMs = std::move(beats.beatsMs);
    if (kind == MarkKind::Beats) {
        found.timesMs = found.beatsMs;
        return found;
    }
    tell("finding bars");
    // Bars are found from the beats just found, so asking for bars runs two analyses and fills
    // both beatsMs and timesMs.
    found.timesMs = api.findBars(mono, found.beatsMs, BeatsPerBar, progress);
    return found;
}

std::vector<std::int32_t> roundedMs(const std::vector<double> &timesMs)
{
    std::vector<std::int32_t> rounded;
    rounded.reserve(timesMs.size());
    // Non-finite times are dropped, so the result can be shorter than the input. The rest round to
    // the nearest ms and are clamped to 0..int32 max: -3.4 gives 0 and 1234.5 gives 1235.
    for (const double t : timesMs)
        if (std::isfinite(t))
            rounded.push_back(std::int32_t(
                std::clamp(std::llround(t), 0LL, static_cast<long long>(std::numeric_limits<std::int32_t>::max()))));
    return rounded;
}

model::MarkTrack markTrack(std::string name, const std::vector<double> &timesMs)
{
    model::MarkTrack track;
    track.Name = std::move(name);
    track.TimesMs = roundedMs(timesMs);
    // One empty label per kept time keeps Labels as long as TimesMs, even after times were
    // dropped.
    track.Labels.assign(track.TimesMs.size(), std::string());
    return track;
}

} // namespace playback
