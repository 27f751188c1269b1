/*
 * Prints a song's facts and its beat count, as key: value lines or as one JSON object. The facts
 * come from songMarks asked for beats, so a song that states no beats is decoded and its tempo
 * detected. One table of fields feeds both output forms, with a flag marking which values are
 * quoted in JSON.
 */
#include "cli/SongInfoCommandLine.h"

#include "cli/SongCommandContext.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <string>

namespace editor {

namespace {

// The text as a JSON string, quotes and escapes included.
std::string jsonString(const std::string &text)
{
    // Wraps the text in a one-item array and cuts off the brackets: ab becomes ["ab"] and then
    // "ab", with Qt's JSON escaping applied inside.
    const QByteArray list =
        QJsonDocument(QJsonArray{QString::fromStdString(text)}).toJson(QJsonDocument::Compact);
    return list.mid(1, list.size() - 2).toStdString();
}

std::string oneDecimal(double value)
{
    char text[32];
    // For example, 120.04 prints as 120.0.
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

} // namespace

int songInfoCommand(const QString &song, bool json, std::ostream &out, std::ostream &err)
{
    audio::SoundApi *api = soundApiForCommand(err);
    if (!api)
        return 1;
    SongMarks marks;
    try {
        marks = songMarks(*api, song, MarkKind::Beats);
    } catch (const std::exception &e) {
        err << e.what() << '\n';
        return 1;
    }
    const audio::SongInfo &info = marks.info;
    struct Field {
        const char *key;
        std::string value;
        bool text; // quoted in JSON
    };
    const Field fields[] = {
        {"format", info.format, true},
        {"codec", info.codec, true},
        {"durationMs", std::to_string(info.durationMs), false},
        {"sampleRate", std::to_string(info.sampleRate), false},
        {"channels", std::to_string(info.channels), false},
        {"bpm", oneDecimal(info.bpm), false},
        {"beats", std::to_string(marks.timesMs.size()), false},
        {"beatsFrom", info.beatsFromFile ? "file" : "detected", true},
    };
    if (json) {
        // The first field opens the object and each later one is preceded by a comma: {"format":
        // ..., "durationMs": 1234, ...}.
        const char *separator = "{";
        for (const Field &f : fields) {
            out << separator << '"' << f.key << "\": " << (f.text ? jsonString(f.value) : f.value);
            separator = ", ";
        }
        out << "}\n";
    } else {
        for (const Field &f : fields)
            out << f.key << ": " << f.value << '\n';
    }
    out.flush();
    // A failed write to `out` turns into exit code 1 even though the song read.
    return out ? 0 : 1;
}

} // namespace editor
