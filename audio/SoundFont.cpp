/*
 * Picks the SoundFont to play with. A named path is checked and returned as given; otherwise a
 * fixed preferred file in the folder is used; otherwise the first other .sf2 file there by sorted
 * path is used. Every failure becomes an AudioError.
 */
#include "audio/SoundFont.h"

#include "audio/api/AudioError.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace audio {

namespace fs = std::filesystem;

std::string findSoundFont(const std::string &named, const std::string &folder)
{
    if (!named.empty()) {
        // The error_code forms keep file-system errors from throwing, so an unreachable path is
        // reported as not found.
        std::error_code error;
        if (!fs::is_regular_file(named, error) || !std::ifstream(named, std::ios::binary))
            throw AudioError("sound font " + named + " not found or not readable");
        return named;
    }
    std::error_code error;
    const fs::path preferred = fs::path(folder) / "FluidR3_GM.sf2";
    if (fs::is_regular_file(preferred, error))
        return preferred.string();
    std::vector<fs::path> fonts;
    // A folder that cannot be listed, or an error part-way through, quietly ends the loop and
    // leads to the no-font error.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string extension = it->path().extension().string();
        // The extension is compared lower-cased, so "Piano.SF2" counts too.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        std::error_code fileError;
        if (extension == ".sf2" && fs::is_regular_file(it->path(), fileError))
            fonts.push_back(it->path());
    }
    if (fonts.empty())
        throw AudioError("no sound font found (install fluid-soundfont-gm or name one in the settings)");
    // Sorting makes the choice independent of the directory's listing order.
    std::sort(fonts.begin(), fonts.end());
    return fonts.front().string();
}

} // namespace audio
