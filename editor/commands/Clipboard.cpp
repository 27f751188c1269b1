/*
 * Moves a cell clip through the system clipboard in two forms: encoded bytes under ClipMimeType
 * and plain text. Reading prefers the bytes and falls back to parsing the text.
 */
#include "editor/commands/Clipboard.h"

#include <QMimeData>

namespace editor {

QMimeData *clipMimeData(const model::Clip &clip)
{
    // Allocated with new and returned without a parent; this function keeps no pointer to it.
    auto *data = new QMimeData;
    const std::vector<std::uint8_t> bytes = model::encodeClip(clip);
    data->setData(QString::fromLatin1(ClipMimeType),
                  QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())));
    data->setText(QString::fromStdString(model::clipText(clip)));
    return data;
}

std::optional<model::Clip> clipFromMimeData(const QMimeData *data)
{
    if (!data)
        return std::nullopt;
    if (data->hasFormat(QString::fromLatin1(ClipMimeType))) {
        const QByteArray bytes = data->data(QString::fromLatin1(ClipMimeType));
        // Bytes that do not decode fall through to the text form instead of failing.
        if (auto clip =
                model::decodeClip(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())))
            return clip;
    }
    // The parse result is returned as it stands, so text that is not a clip gives nullopt.
    if (data->hasText())
        return model::parseClipText(data->text().toStdString());
    return std::nullopt;
}

bool mayHoldClip(const QMimeData *data)
{
    // Checks formats only, without decoding, so it can be true for data the paste then rejects.
    return data && (data->hasFormat(QString::fromLatin1(ClipMimeType)) || data->hasText());
}

} // namespace editor
