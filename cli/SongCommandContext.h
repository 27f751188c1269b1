#pragma once

#include "audio/api/Progress.h"
#include "audio/api/SongInfo.h"
#include "playback/SongMarks.h"

#include <QString>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace audio {
class SoundApi;
}

// What the song commands share: the sound module, progress on a terminal, and a song's marks.
namespace editor {

using playback::MarkKind;
using playback::markKindName;
using playback::roundedMs;

// The sound module beside the executable; null after telling `err` why it did not load.
audio::SoundApi *soundApiForCommand(std::ostream &err);

// "42%" on standard error while the work goes on, only when standard error is a terminal:
// a script that reads it gets nothing there when the command succeeds.
class TerminalProgress : public audio::Progress {
public:
    TerminalProgress();
    ~TerminalProgress() override;
    TerminalProgress(const TerminalProgress &) = delete;
    TerminalProgress &operator=(const TerminalProgress &) = delete;
    void report(double fraction) override;
    // The work that the next reports are about ("song.mp3: finding beats"), on a line of its own.
    void stage(std::string what);

private:
    std::string mWhat;
    bool mTerminal;
    int mShown = -1; // the percentage on the line, -1 before the first
};

// A song's facts and, unless `kind` is none, its marks in song ms: from the file where it
// states them (MIDI, ringtones: bars every 4 beats when it gives no metre), else detected
// (bars of 4 beats). For detected beats, info.bpm and info.beatsMs are the detected ones.
// The song is decoded only when something must be detected. Throws audio::AudioError naming
// the file.
struct SongMarks {
    audio::SongInfo info;
    std::vector<double> timesMs;
};
SongMarks songMarks(audio::SoundApi &api, const QString &song, std::optional<MarkKind> kind);

} // namespace editor
