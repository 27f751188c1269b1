#pragma once

#include "audio/api/Progress.h"
#include "audio/api/SoundApi.h"
#include "export/ExportFiles.h"

namespace editor {

struct VideoOptions {
    int fps = 30;
    bool withSong = true; // false: the glowshow's own length, silent
};

// The type of a video file: .webm or .mp4 in any letter case.
std::optional<audio::VideoFormat> videoFormatOf(const QString &fileName);

// Writes `glowshow`, labelled `label`, to `fileName` as a video of the device playing it as the
// preview does, with its song at its offset (glowshow time t plays with song time t + offset)
// from glowshow time 0 to the song's end; a repeating glowshow loops until then. Without a
// song, or without `options.withSong`, the glowshow's own length without sound.
// Refusals (not a video type, a rhythm glowshow, nothing to show) throw std::runtime_error
// with their text; the song and the file throw audio::AudioError; a cancel throws
// audio::Cancelled. Whatever stops it leaves no file.
void exportVideo(audio::SoundApi &sound, const model::TGlowshow &glowshow, const QString &label,
                 const QString &fileName, const ExportSetup &setup, const VideoOptions &options,
                 audio::Progress &progress);

} // namespace editor
