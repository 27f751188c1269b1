/*
 * Implements the helpers the reader tests use to make song files: a self-removing temporary
 * folder, a quiet ffmpeg call through the shell, an AMR tone writer driving the opencore AMR-NB
 * and vo-amrwbenc encoders frame by frame, and whole-file byte reads and writes.
 */
#include "SongFiles.h"

#include <opencore-amrnb/interf_enc.h>
#include <vo-amrwbenc/enc_if.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>
#include <stdexcept>

namespace audio::testing {

TempFolder::TempFolder()
{
    std::random_device random;
    // A single random_device draw names the folder under the system's temporary directory.
    mPath = std::filesystem::temp_directory_path() / ("glow-audio-" + std::to_string(random()));
    std::filesystem::create_directories(mPath);
}

TempFolder::~TempFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

bool runFfmpeg(const std::string &args)
{
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y " + args;
    // std::system gives 0 only when the shell reports success, so a missing ffmpeg and a failed
    // conversion both give false.
    return std::system(command.c_str()) == 0;
}

void writeAmrTone(const std::filesystem::path &file, bool wideband, double seconds)
{
    const int rate = wideband ? 16000 : 8000;
    // Frames are 20 ms: 160 samples at 8 kHz, 320 at 16 kHz; 2.0 seconds rounds to 100 frames.
    const int frameSamples = rate / 50;
    const int frames = int(std::lround(seconds * 50));
    std::ofstream out(file, std::ios::binary);
    // The storage format's magic line comes first, then the encoded frames back to back.
    const std::string magic = wideband ? "#!AMR-WB\n" : "#!AMR\n";
    out.write(magic.data(), std::streamsize(magic.size()));
    void *encoder = wideband ? E_IF_init() : Encoder_Interface_init(0);
    std::vector<short> speech(static_cast<std::size_t>(frameSamples));
    unsigned char packet[64];
    for (int f = 0; f < frames; ++f) {
        for (int i = 0; i < frameSamples; ++i) {
            // Time is taken from the absolute sample index, so the sine continues across frame
            // boundaries without a phase jump.
            const double t = double(f * frameSamples + i) / rate;
            speech[std::size_t(i)] = short(std::lround(32767 / 8.0 * std::sin(2 * std::numbers::pi * 440 * t)));
        }
        // 12.2 and 23.85 kbit/s, the highest modes.
        const int n = wideband ? E_IF_encode(encoder, 8, speech.data(), packet, 0)
                               : Encoder_Interface_Encode(encoder, MR122, speech.data(), packet, 0);
        // The encoder returns the packet's byte count; zero or less is taken as failure.
        if (n <= 0)
            throw std::runtime_error("AMR encoder failed");
        out.write(reinterpret_cast<const char *>(packet), n);
    }
    wideband ? E_IF_exit(encoder) : Encoder_Interface_exit(encoder);
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path &file, const std::vector<std::uint8_t> &bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace audio::testing
