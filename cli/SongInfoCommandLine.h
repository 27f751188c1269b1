#pragma once

#include <QString>

#include <ostream>

namespace editor {

// --song-info SONG [--json]: the song's format, codec, duration, rate, channels, tempo and
// beats, one "key: value" line each or one JSON object. Exit code 1 when the song does not read.
int songInfoCommand(const QString &song, bool json, std::ostream &out, std::ostream &err);

} // namespace editor
