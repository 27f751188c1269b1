#pragma once

#include "model/Document.h"

#include <cstdint>
#include <vector>

namespace fuzzing {

// The document as the file image `bytes` of it states it: the writer computes every StoredSize
// and the header word from the content, whatever the document held.
inline model::TDocument asWritten(model::TDocument doc, const std::vector<std::uint8_t> &bytes)
{
    for (std::size_t i = 0; i < doc.Glowshows.size() && i < std::size_t(model::MaxCount); ++i)
        doc.ComputeStoredSize(std::uint8_t(i));
    doc.GlowFile.HeaderWord = std::uint16_t(bytes.at(2) * 256 + bytes.at(3));
    return doc;
}

} // namespace fuzzing
