/*
 * Times a normal glowshow's frames to a song's marks. syncCommand first checks every KEY=VALUE
 * with syncKey, then finds the glowshow and the frame range. It takes the marks from a label file
 * or from songMarks, and marksInSong drops those past the song's end. framesOnMarks then builds a
 * timing edit. The timing edit, the song link and the stored mark track are applied to the
 * document in that order before the file is written.
 */
#include "cli/SyncCommandLine.h"

#include "cli/CommandContext.h"
#include "cli/SongCommandContext.h"
#include "files/GlowFileIO.h"
#include "files/LabelFiles.h"
#include "model/AudacityLabels.h"
#include "model/SongEdits.h"
#include "model/Timing.h"

#include <QFileInfo>

#include <variant>

namespace editor {

namespace {

// The keys' values after parsing; the defaults are every frame, detected beats, every mark and no
// offset.
struct SyncKeys {
    std::optional<FrameNumbers> frames; // none: every frame
    std::optional<MarkKind> kind = MarkKind::Beats; // none: the label file's marks
    QString labelFile;
    int every = 1;
    int offsetMs = 0;
};

constexpr int MostEvery = 1000;

// The problem with one KEY=VALUE, or "".
std::string syncKey(SyncKeys &keys, const QString &item)
{
    // Without '=' indexOf gives -1, so key and value are both the whole item and equals > 0 fails.
    // "=5" also fails, with an empty key, and both reach the unknown-key message.
    const qsizetype equals = item.indexOf(QLatin1Char('='));
    const QString key = item.left(equals);
    const QString value = item.mid(equals + 1);
    const std::string quoted = '"' + value.toStdString() + '"';
    bool ok = false;
    if (equals > 0 && key == QLatin1String("frames")) {
        keys.frames = frameRangeArgument(value);
        if (!keys.frames)
            return badFrameRangeText(value);
    } else if (equals > 0 && key == QLatin1String("marks")) {
        static const std::pair<const char *, MarkKind> kinds[] = {
            {"beats", MarkKind::Beats}, {"bars", MarkKind::Bars}, {"onsets", MarkKind::Onsets}};
        // A value naming no kind is taken as a label file: marks=bars sets Bars, while
        // marks=cues.txt leaves kind empty and labelFile "cues.txt". A later marks= key replaces
        // an earlier one.
        keys.kind.reset();
        keys.labelFile = value;
        for (const auto &[name, kind] : kinds)
            if (value == QLatin1String(name))
                keys.kind = kind;
        if (value.isEmpty())
            return "marks: give beats, bars, onsets or an Audacity label file";
    } else if (equals > 0 && key == QLatin1String("every")) {
        // Accepts 1 to MostEvery; toInt leaves ok false for text such as "3x".
        keys.every = value.toInt(&ok);
        if (!ok || keys.every < 1 || keys.every > MostEvery)
            return "every: " + quoted + " is not a whole number from 1 to " + std::to_string(MostEvery);
    } else if (equals > 0 && key == QLatin1String("offset")) {
        keys.offsetMs = value.toInt(&ok);
        if (!ok || keys.offsetMs < model::MinSongOffsetMs || keys.offsetMs > model::MaxSongOffsetMs)
            return "offset: " + quoted + " is not a whole number of milliseconds from " +
                   std::to_string(model::MinSongOffsetMs) + " to " + std::to_string(model::MaxSongOffsetMs);
    } else {
        return "unknown key \"" + (equals > 0 ? key : item).toStdString() +
               "\"; the keys are frames=A-B, marks=beats|bars|onsets|LABELS.txt, every=N and offset=MS";
    }
    return {};
}

// Marks in glowshow time that still fall inside the song: no frame is timed to start after it.
std::vector<std::int32_t> marksInSong(const model::MarkTrack &track, std::int32_t offsetMs, std::int64_t songMs)
{
    // With an offset of 500 and a 10000 ms song, a glowshow time of 9500 is dropped because 9500 +
    // 500 reaches the end, while 9499 stays. A duration of 0 keeps every mark.
    std::vector<std::int32_t> times = model::glowshowTimes(track.TimesMs, offsetMs);
    if (songMs > 0)
        std::erase_if(times, [&](std::int32_t t) { return std::int64_t(t) + offsetMs >= songMs; });
    return times;
}

} // namespace

int syncCommand(model::TDocument &doc, const SyncArguments &a, std::ostream &err)
{
    SyncKeys keys;
    // The first bad item stops the command with its message; later items are not checked.
    for (const QString &item : a.items) {
        if (const std::string problem = syncKey(keys, item); !problem.empty()) {
            err << problem << '\n';
            return 1;
        }
    }
    const int index = glowshowArgument(doc, a.glowshow);
    const model::TGlowshow *g = doc.glowshow(index);
    const std::string named = a.in.toStdString() + ": glowshow " + a.glowshow.toStdString();
    // Anything but a normal glowshow, or an argument that names none, is refused.
    if (!g || g->Kind != model::KindNormal) {
        err << a.in.toStdString() << ": no normal glowshow " << a.glowshow.toStdString()
            << " to time (numbered from 0, or give id:0A)\n";
        return 1;
    }
    const int count = model::columnCount(*g);
    if (count == 0) {
        err << named << " has no frames to time\n";
        return 1;
    }
    // Without frames= the whole glowshow is used, 1 to count; only the end is checked against
    // count here.
    const FrameNumbers frames = keys.frames.value_or(FrameNumbers{1, count});
    if (frames.last > count) {
        err << "frames: " << frames.first << '-' << frames.last << " lies outside " << named << ", which has "
            << count << (count == 1 ? " frame\n" : " frames\n");
        return 1;
    }

    model::MarkTrack track;
    SongMarks song;
    try {
        // A label file is read before the sound module loads. The module is still needed, because
        // songMarks gives the song's duration even when kind is empty.
        if (!keys.kind)
            track = readLabelFile(keys.labelFile);
        audio::SoundApi *api = soundApiForCommand(err);
        if (!api)
            return 1;
        song = songMarks(*api, a.song, keys.kind);
    } catch (const std::exception &e) {
        err << e.what() << '\n';
        return 1;
    }
    // Stated or detected marks become a track named after their kind.
    if (keys.kind)
        track = playback::markTrack(markKindName(*keys.kind), song.timesMs);

    // Frame numbers turn 0-based here: frames=1-4 passes 0 and 3.
    model::TimingEdit timing =
        model::framesOnMarks(doc, index, frames.first - 1, frames.last - 1,
                             marksInSong(track, keys.offsetMs, song.info.durationMs), keys.every, model::MaxCount);
    // Unchanged is not an error: the song link and the track are still stored, and the file is
    // still written.
    if (timing.problem != model::TimingProblem::None && timing.problem != model::TimingProblem::Unchanged) {
        err << named << ": " << model::timingProblemText(timing.problem) << " (" << track.Name << " of "
            << a.song.toStdString() << ")\n";
        return 1;
    }
    if (timing.edit)
        timing.edit->apply(doc);
    // The song is stored by its absolute path with the chosen offset; each edit is applied only
    // when one is returned.
    if (auto link = model::setSong(doc, index, QFileInfo(a.song).absoluteFilePath().toStdString(), keys.offsetMs))
        link->apply(doc);
    // putMarkTrack yields one of several edit types in a variant; std::visit applies whichever one
    // it holds.
    if (auto put = model::putMarkTrack(doc, index, track))
        std::visit([&](auto &edit) { edit.apply(doc); }, *put);
    return writeGlowFileForCommand(doc, a.out, err);
}

} // namespace editor
