/*
 * Works out the song's marks through the sound API and writes them in one of three formats. The
 * format name is checked before the sound module is asked for, so a bad name fails at once. Every
 * failure returns 1 with its message on `err`.
 */
#include "cli/BeatsCommandLine.h"

#include "model/AudacityLabels.h"

#include <cstdio>

namespace editor {

namespace {

enum class BeatsFormat { Lines, Labels, Json };

std::optional<BeatsFormat> beatsFormat(const QString &name)
{
    // No --format means lines.
    if (name.isEmpty() || name == QLatin1String("lines"))
        return BeatsFormat::Lines;
    if (name == QLatin1String("labels"))
        return BeatsFormat::Labels;
    if (name == QLatin1String("json"))
        return BeatsFormat::Json;
    return std::nullopt;
}

void write(std::ostream &out, BeatsFormat format, const model::MarkTrack &track)
{
    switch (format) {
    case BeatsFormat::Lines:
        for (const std::int32_t ms : track.TimesMs) {
            char line[32];
            // 1500 ms prints "1.500" and 62005 ms prints "62.005".
            std::snprintf(line, sizeof line, "%d.%03d\n", int(ms / 1000), int(ms % 1000));
            out << line;
        }
        break;
    case BeatsFormat::Labels:
        out << model::writeAudacityLabels(track);
        break;
    case BeatsFormat::Json: {
        const char *separator = "";
        // Example: [0, 500, 1000]
        out << '[';
        for (const std::int32_t ms : track.TimesMs) {
            out << separator << ms;
            separator = ", ";
        }
        out << "]\n";
        break;
    }
    }
}

} // namespace

int beatsCommand(const QString &song, MarkKind kind, const QString &formatName, std::ostream &out, std::ostream &err)
{
    const std::optional<BeatsFormat> format = beatsFormat(formatName);
    if (!format) {
        err << "--format: \"" << formatName.toStdString() << "\" is not lines, labels or json\n";
        return 1;
    }
    // A null API ends with exit code 1.
    audio::SoundApi *api = soundApiForCommand(err);
    if (!api)
        return 1;
    model::MarkTrack track;
    try {
        track = playback::markTrack(markKindName(kind), songMarks(*api, song, kind).timesMs);
    } catch (const std::exception &e) {
        err << e.what() << '\n';
        return 1;
    }
    write(out, *format, track);
    out.flush();
    // Flushed first, so a failed write shows in the stream state and gives exit code 1.
    return out ? 0 : 1;
}

} // namespace editor
