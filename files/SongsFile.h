#pragma once

#include "model/Document.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>

// NAME.songs.json beside NAME.pat: each glowshow's song, offset and mark tracks. The form is
// in docs/songs-file.md.
namespace files {

// The songs file of a .pat file: its last suffix replaced ("show.pat" -> "show.songs.json"),
// or added to a name without one.
QString songsFilePath(const QString &patPath);

// The songs file for the document saved as `patPath`. Empty when no glowshow has anything to
// keep (a song, an offset, marks or keys we do not know): then no songs file is needed, and
// the caller does not write one and removes one that is there; the file's own keys we do not
// know (TDocument::SongsExtra) go with it.
QByteArray songsFileBytes(const model::TDocument &doc, const QString &patPath);

// Takes a songs file's text into `doc`, whose .pat file is `patPath`, and returns notes for
// the user, each naming the file. An entry goes to the glowshow at its index when that one has
// the entry's Id (or the entry gives none); otherwise to the first glowshow with its Id that
// no other entry took; an entry that finds none is left out with a note. Every glowshow then
// has the song the file gives it, or none. Text that does not read as a songs file changes
// nothing and gives one note. A song that is not on disk keeps its entry and gets a note.
QStringList readSongsFile(const QByteArray &bytes, model::TDocument &doc, const QString &patPath);

// readSongsFile on the songs file beside `patPath`. No file there is no songs, and no note; a
// file that cannot be read gives a note and changes nothing.
QStringList loadSongsFile(const QString &patPath, model::TDocument &doc);

// A song's path as the file holds it: relative to the .pat's folder, with '/', when the song
// is in that folder or below it; else absolute.
QString songPathForFile(const std::string &songPath, const QString &patPath);
// A path from the file as the document holds it: absolute, a relative one taken from the
// .pat's folder.
std::string songPathFromFile(const QString &stored, const QString &patPath);

} // namespace files
