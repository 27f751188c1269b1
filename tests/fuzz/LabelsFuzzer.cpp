#include "Finding.h"
#include "model/AudacityLabels.h"

#include <algorithm>
#include <string_view>

using namespace model;

// Whatever reads is written as point labels; that text must read back to the same marks, and
// writing them again must give the same text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    MarkTrack track;
    try {
        track = readAudacityLabels(std::string_view(reinterpret_cast<const char *>(data), size), "labels.txt", "Labels");
    } catch (const LabelsError &) {
        return 0;
    }
    if (track.Labels.size() != track.TimesMs.size())
        fuzzing::finding("labels", "labels out of step with the times");
    if (!std::is_sorted(track.TimesMs.begin(), track.TimesMs.end()))
        fuzzing::finding("labels", "times out of order");
    const std::string text = writeAudacityLabels(track);
    MarkTrack again;
    try {
        again = readAudacityLabels(text, "labels.txt", "Labels");
    } catch (const LabelsError &) {
        fuzzing::finding("labels", "its own writing does not read");
    }
    if (again.TimesMs != track.TimesMs)
        fuzzing::finding("labels", "times changed by a write and a read");
    if (writeAudacityLabels(again) != text)
        fuzzing::finding("labels", "second write differs from the first");
    return 0;
}
