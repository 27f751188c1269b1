#pragma once

#include "audio/api/Progress.h"
#include "audio/api/Song.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Songs in any format FFmpeg's libraries read, decoded to float PCM at audio::SampleRate.
namespace audio {

// Longer songs are refused: a few bytes of some codecs decode to minutes of sound, and an hour
// of stereo float is already 1.3 GB with its mono mix.
inline constexpr std::int64_t MaxSongMs = 60 * 60 * 1000;

// Hears the mono mix while the song is decoded, in order and in pieces: the very samples the
// song's mono mix will hold. Called on the decoding thread.
class DecodedMono {
public:
    virtual ~DecodedMono() = default;
    virtual void add(const float *mono, std::size_t count) = 0;
};

// Decodes the whole file. Throws AudioError naming `path` and the reason, Cancelled when the
// progress asks to stop.
Song readSong(const std::string &path, Progress &progress, DecodedMono *listener = nullptr);

// The same from bytes in memory; `name` is the file name used in messages and to tell
// between a container's names ("m4a" or "mp4").
Song readSong(std::span<const std::uint8_t> bytes, const std::string &name, Progress &progress);

// The file's facts from its headers alone, without decoding: the duration is the container's
// estimate.
SongInfo readSongInfo(const std::string &path);

} // namespace audio
