/*
 * Reads and writes mark tracks as label text files, parsing and formatting through the model's
 * label functions and saving through writeFileSafely.
 */
#include "files/LabelFiles.h"

#include "files/GlowFileIO.h"
#include "model/AudacityLabels.h"

#include <QFile>
#include <QFileInfo>

namespace editor {

model::MarkTrack readLabelFile(const QString &fileName)
{
    QFile file(fileName);
    // A folder is refused before opening, since opening one can succeed on some systems; both
    // failures throw with the path and a reason.
    const bool folder = QFileInfo(fileName).isDir();
    if (folder || !file.open(QIODevice::ReadOnly))
        throw model::LabelsError(fileName.toStdString() + ": cannot be read as a label file (" +
                                 (folder ? QStringLiteral("a directory") : file.errorString()).toStdString() + ")");
    const QByteArray text = file.readAll();
    return model::readAudacityLabels(std::string_view(text.constData(), std::size_t(text.size())),
                                     fileName.toStdString(), QFileInfo(fileName).fileName().toStdString());
}

void writeLabelFile(const QString &fileName, const model::MarkTrack &track)
{
    writeFileSafely(fileName, QByteArray::fromStdString(model::writeAudacityLabels(track)));
}

} // namespace editor
