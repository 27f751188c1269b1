#include "Finding.h"
#include "files/SongsFile.h"

using namespace model;

namespace {

TDocument threeGlowshows()
{
    TDocument doc;
    for (const std::uint8_t id : {0x0A, 0x0B, 0x0A}) {
        TGlowshow g;
        g.Id = id;
        doc.Glowshows.push_back(g);
    }
    doc.GlowFile.GlowshowCount = 3;
    return doc;
}

} // namespace

// Whatever a songs file gives the document is written back so that reading it again gives the
// same songs; a file that does not read leaves the document as it was.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString pat = QStringLiteral("/fuzz/shows/show.pat");
    const TDocument before = threeGlowshows();
    TDocument doc = before;
    const QStringList notes =
        files::readSongsFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), doc, pat);
    if (notes.size() == 1 && notes[0].contains(QStringLiteral("are left out")) && !(doc == before) &&
        !notes[0].contains(QStringLiteral("finds no glowshow")))
        fuzzing::finding("songs", "a file that did not read changed the document");
    const QByteArray bytes = files::songsFileBytes(doc, pat);
    // No glowshow has anything to keep: no file is written, and keys of the file's own we do not
    // know go with it.
    if (bytes.isEmpty()) {
        for (const TGlowshow &g : doc.Glowshows)
            if (!g.Song.empty())
                fuzzing::finding("songs", "a song left unwritten");
        return 0;
    }
    TDocument again = threeGlowshows();
    const QStringList againNotes = files::readSongsFile(bytes, again, pat);
    if (!againNotes.filter(QStringLiteral("finds no glowshow")).isEmpty())
        fuzzing::finding("songs", "an entry written does not find its glowshow");
    if (!(again == doc))
        fuzzing::finding("songs", "songs changed by a write and a read");
    if (files::songsFileBytes(again, pat) != bytes)
        fuzzing::finding("songs", "second write differs from the first");
    return 0;
}
