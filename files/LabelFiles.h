#pragma once

#include "model/SongLink.h"

#include <QString>

namespace editor {

// An Audacity label file as a track named after the file ("beats.txt"). A file that cannot be
// read, or a bad label, throws model::LabelsError naming the file.
model::MarkTrack readLabelFile(const QString &fileName);

// The track's marks as point labels, written safely (see writeFileSafely); model::IoError.
void writeLabelFile(const QString &fileName, const model::MarkTrack &track);

} // namespace editor
