#pragma once

#include "DrawingSurface.h"
#include "model/Document.h"
#include "profiles/Profile.h"

#include <cstddef>
#include <cstdint>

namespace preview {

// The on/off state of each element, carried from the last frame with an entry for it.
using LitState = profiles::PerElement<bool>;

// Draws frame `frame` of a normal glowshow onto the back buffer as the preview shows it: the
// background, the device picture, then the elements the skin of `profile` makes available.
// `lit` carries each on/off element's state: a frame with an entry for it sets the state, a
// frame without one keeps it, so draw the frames in order from all-false. Does not flip.
// Errors of the surface propagate; elements drawn before the error stay drawn.
void drawGlowshowFrame(DrawingSurface &surface, const profiles::TProfile &profile, const model::TGlowshow &glowshow,
                       std::uint8_t frame, LitState &lit);
// The frame as playback shows it on reaching it from the start, flipped: all on/off elements
// begin unlit and carry their state through the frames before.
void drawGlowshowFrame(DrawingSurface &surface, const profiles::TProfile &profile, const model::TGlowshow &glowshow,
                       std::size_t frame);

} // namespace preview
