#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Song files the tests make themselves: tones through the ffmpeg command line, and AMR through
// the reference encoders (Debian's ffmpeg has no AMR encoder).
namespace audio::testing {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    const std::filesystem::path &path() const { return mPath; }
    std::filesystem::path operator/(const std::string &name) const { return mPath / name; }

private:
    std::filesystem::path mPath;
};

// Runs `ffmpeg -y ARGS` quietly; false when it fails.
bool runFfmpeg(const std::string &args);

// A mono 440 Hz tone at 1/8 of full scale, like ffmpeg's sine source, in AMR-NB (8 kHz) or
// AMR-WB (16 kHz) storage format: 20 ms frames, so `seconds` is exact to 20 ms.
void writeAmrTone(const std::filesystem::path &file, bool wideband, double seconds);

std::vector<std::uint8_t> readBytes(const std::filesystem::path &file);
void writeBytes(const std::filesystem::path &file, const std::vector<std::uint8_t> &bytes);

} // namespace audio::testing
