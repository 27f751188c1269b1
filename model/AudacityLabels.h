#pragma once

#include "SongLink.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Audacity's label files: one label a line, "start<TAB>end<TAB>text", times in seconds.
namespace model {

// A label file that does not read: "labels.txt: line 4: ...".
class LabelsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The labels of a file's text as a track called `name`, one mark at each label's start, in
// time order. Times take a point or a comma as the decimal mark and are rounded to the
// millisecond; a region label's end is checked and then dropped. Lines that start with a
// backslash (the frequency ranges of spectral labels) and blank lines are passed over. Throws
// LabelsError naming `fileName` and the line of the first bad label.
MarkTrack readAudacityLabels(std::string_view text, const std::string &fileName, std::string name);

// Point labels (start = end), seconds with six decimals; tabs and line breaks in a label's
// text become spaces.
std::string writeAudacityLabels(const MarkTrack &track);

// "1.5", "1,500000" -> 1500: seconds to milliseconds, rounded half up; nullopt for anything
// but digits around one optional decimal mark, or a time past what 32 bits of milliseconds hold.
std::optional<std::int32_t> labelTimeMs(std::string_view seconds);
// 1500 -> "1.500000".
std::string labelSeconds(std::int32_t ms);

} // namespace model
