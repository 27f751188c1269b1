#pragma once

#include "ColumnEdits.h"
#include "SongLink.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A normal glowshow's frames in time, and the edits that time them to a song's marks. Times are
// integer milliseconds from the glowshow's start; a frame's start is the sum of the durations
// before it, so no rounding ever builds up along the glowshow.
namespace model {

struct Timeline {
    // starts[k]: where frame k starts; one more entry at the end: where the last frame ends.
    std::vector<std::int32_t> starts{0};
    int frames() const { return int(starts.size()) - 1; }
    std::int32_t length() const { return starts.back(); }
    bool operator==(const Timeline &) const = default;
};

// The frames of a normal glowshow (as many as both FrameCount and Frames hold); any other kind
// has none.
Timeline timelineOf(const TGlowshow &g);

// Whether a glowshow plays again from its first frame after its last: Repeating is set. The
// frames then follow each other end to end for ever, as the preview plays them with its repeat
// box ticked. RepeatDuration has no part in this: the preview never reads it, and it is kept
// only for the phone.
bool loops(const TGlowshow &g);

// The frame showing at time t, or -1: before 0, at or past the end when not looping, or in a
// glowshow that takes no time. A frame of 0 ms covers no time and never shows.
int frameAt(const Timeline &timeline, std::int64_t t, bool loop);
int frameAt(const TGlowshow &g, std::int64_t t);

// Song times as glowshow times (time - offset), sorted, each once, those before the
// glowshow's start left out.
std::vector<std::int32_t> glowshowTimes(const std::vector<std::int32_t> &songTimes, std::int32_t offsetMs);

// Why a timing edit was not built.
enum class TimingProblem {
    None,
    NotNormal,     // no such glowshow, or not a normal one
    BadRange,      // frames outside the glowshow, every < 1, a negative count or tolerance
    NoMark,        // no mark where the edit needs one
    TooManyFrames, // the result would hold more than 255 frames
    Unchanged      // the frames are timed so already: no step to take
};
std::string timingProblemText(TimingProblem problem);

// One timing edit (a splice of the glowshow's frames), or why there is none.
struct TimingEdit {
    std::optional<SpliceColumns> edit;
    TimingProblem problem = TimingProblem::None;
};

// The marks below are glowshow times in any order (see glowshowTimes); repeats count once.
// A frame longer than 65535 ms, which its duration cannot hold, is continued by copies of
// itself, so that every later frame still starts on its mark; the copies count towards 255.

// Frames first..last start on consecutive marks (every `every`-th one), from the first mark at
// or after frame `first`'s start. The frame before the range is lengthened to reach that
// mark; a range at frame 0 gets an empty lead-in frame instead when the mark is later than 0.
// Then up to `newFrames` new frames follow the range, repeating its frames in order, one on
// each following mark, as long as there are marks and room under 255. A timed frame lasts to
// the next of those marks; one on the last mark there is lasts as long as the step before it
// (or keeps its duration when it is the only one). Frames of the range left without a mark, and every
// frame after the range, keep their durations.
TimingEdit framesOnMarks(const TDocument &doc, int glowshow, int first, int last,
                         const std::vector<std::int32_t> &marks, int every = 1, int newFrames = 0);

// The frame becomes copies of itself that start at its start and at each mark strictly inside it.
TimingEdit splitFrameAtMarks(const TDocument &doc, int glowshow, int frame, const std::vector<std::int32_t> &marks);

// The starts of frames first..last and the end of `last` move to the nearest mark within
// `toleranceMs` (of two as near, the earlier). A boundary never passes another, never leaves a
// frame of 0 ms or of more than 65535 ms, and the start of frame 0 stays at 0; frames after
// the range keep their durations. The frame before the range changes with the range's start.
TimingEdit snapToMarks(const TDocument &doc, int glowshow, int first, int last, const std::vector<std::int32_t> &marks,
                       std::int32_t toleranceMs);

} // namespace model
