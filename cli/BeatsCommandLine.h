#pragma once

#include "cli/SongCommandContext.h"

#include <QString>

#include <ostream>

namespace editor {

// --beats SONG [--onsets|--bars] [--format lines|labels|json]: the song's marks as seconds with
// three decimals one a line, an Audacity label file, or a JSON list of milliseconds. Exit code
// 1 when the song does not read or the format is unknown.
int beatsCommand(const QString &song, MarkKind kind, const QString &format, std::ostream &out, std::ostream &err);

} // namespace editor
