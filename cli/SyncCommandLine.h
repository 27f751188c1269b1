#pragma once

#include "model/Document.h"

#include <QString>
#include <QStringList>

#include <ostream>

namespace editor {

// --sync IN GLOWSHOW SONG OUT [KEY=VALUE]... as typed.
struct SyncArguments {
    QString in, glowshow, song, out;
    QStringList items; // frames=A-B, marks=beats|bars|onsets|LABELS.txt, every=N, offset=MS
};

// Writes OUT as `doc` (read from IN) with the glowshow's frames starting on the song's marks,
// frames added after the range up to the song's end or 255, and the song, its offset and the
// marks kept for the glowshow in OUT's songs file. On bad input reports the problem to `err`,
// writes nothing and returns 1.
int syncCommand(model::TDocument &doc, const SyncArguments &arguments, std::ostream &err);

} // namespace editor
