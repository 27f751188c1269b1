#pragma once

#include "model/Document.h"
#include "model/GlowFile.h"

#include "TestHelpers.h"

#include <QByteArray>
#include <QString>

// Documents the command-line tests write as their IN files.
namespace editor_test {

// A normal glowshow whose frames last 100, 200, ... ms, frame i lighting element 2 at red i.
inline model::TGlowshow normalOf(int frames, std::uint8_t id)
{
    model::TGlowshow g;
    g.Id = id;
    for (int i = 0; i < frames; ++i) {
        model::TFrame f;
        f.Duration = std::uint16_t(100 * (i + 1));
        f.Entries.push_back({2, std::uint8_t(i), 7, 7});
        f.EntryCount = 1;
        g.Frames.push_back(f);
    }
    g.FrameCount = std::uint8_t(frames);
    return g;
}

// The document's .pat bytes in `fileName`; the encoding sets its stored sizes, as a read would.
inline void writePat(const QString &fileName, model::TDocument &doc)
{
    const std::vector<std::uint8_t> bytes = model::EncodeGlowFile(doc);
    testing_support::writeAll(fileName, QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())));
}

} // namespace editor_test
