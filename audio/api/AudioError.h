#pragma once

#include <stdexcept>
#include <string>

namespace audio {

// Why a song could not be read or rendered; what() names the file and says why
// ("song.xyz: not an audio file", "tune.rtttl: line 1 column 12: unknown note 'h'").
class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace audio
