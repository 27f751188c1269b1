/*
 * Holds the shared helpers over a TDocument's glowshows: checked index lookups, cell lookups, the
 * stored-size word, deep copying and screen colours. Every lookup scans or indexes only up to the
 * smaller of a stated count and the actual array length, so counts read from a file that disagree
 * with the arrays never index past them. CopyGlowshow rebuilds arrays from those counts, so a
 * copy's arrays match its counts.
 */
#include "Document.h"

#if defined(QT_CORE_LIB)
#error "model is plain standard C++: it must not see Qt"
#endif
#include <algorithm>

namespace model {

std::uint32_t ScreenColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    // Each 4-bit channel times 17 spans 0 to 255. For example, red 15 and green 8 give 255 + (136
    // << 8) = 0x0088FF.
    return std::uint32_t(red) * 17u + (std::uint32_t(green) * 17u << 8) + (std::uint32_t(blue) * 17u << 16);
}

std::uint8_t columnCount(const TGlowshow &g)
{
    return g.Kind == KindRhythm ? g.StepCount : g.FrameCount;
}

TGlowshow *TDocument::glowshow(int index)
{
    return index >= 0 && index < int(Glowshows.size()) ? &Glowshows[std::size_t(index)] : nullptr;
}

const TGlowshow *TDocument::glowshow(int index) const
{
    return index >= 0 && index < int(Glowshows.size()) ? &Glowshows[std::size_t(index)] : nullptr;
}

// Returns the first match only. For rhythm glowshows `frame` is ignored, since a channel spans
// every step. Any kind other than the two known ones finds nothing.
std::uint8_t FindEntry(const TGlowshow &g, std::uint8_t element, std::uint8_t frame)
{
    if (g.Kind == KindNormal) {
        if (frame >= g.Frames.size())
            return NoEntry;
        const TFrame &f = g.Frames[frame];
        const std::size_t n = std::min<std::size_t>(f.EntryCount, f.Entries.size());
        for (std::size_t i = 0; i < n; ++i)
            if (f.Entries[i].Element == element)
                return std::uint8_t(i);
    } else if (g.Kind == KindRhythm) {
        const std::size_t n = std::min<std::size_t>(g.FrameCount, g.Channels.size());
        for (std::size_t i = 0; i < n; ++i)
            if (g.Channels[i].Element == element)
                return std::uint8_t(i);
    }
    return NoEntry;
}

const TFrameEntry *entryAt(const TGlowshow &g, std::uint8_t frame, std::uint8_t entry)
{
    if (g.Kind != KindNormal || frame >= g.Frames.size())
        return nullptr;
    const TFrame &f = g.Frames[frame];
    return entry < f.Entries.size() && entry < f.EntryCount ? &f.Entries[entry] : nullptr;
}

const TClubStep *stepAt(const TGlowshow &g, std::uint8_t channel, std::uint8_t step)
{
    if (g.Kind != KindRhythm || channel >= g.Channels.size())
        return nullptr;
    const TClubFrame &c = g.Channels[channel];
    return step < c.Steps.size() ? &c.Steps[step] : nullptr;
}

std::uint16_t storedSize(const TGlowshow &g)
{
    unsigned size = 0; // wraps to 16 bits on return, as the file word does
    if (g.Kind == KindRhythm) {
        // Each channel counts 6 header bytes plus 3 per step of the glowshow's StepCount, not the
        // channel's own. For example, 2 channels of 4 steps give 2 × 18 = 36.
        size = unsigned(g.FrameCount) * (6u + 3u * g.StepCount);
    } else if (g.Kind == KindNormal) {
        // Each frame counts 3 bytes, plus 3 per entry, plus 3 for the repeat tail when Repeating
        // is 1. A total of 70000 returns 70000 − 65536 = 4464.
        size = 3u * g.FrameCount + (g.Repeating == 1 ? 3u : 0u);
        for (std::size_t i = 0; i < g.FrameCount && i < g.Frames.size(); ++i)
            size += 3u * g.Frames[i].EntryCount;
    }
    return std::uint16_t(size);
}

void TDocument::ComputeStoredSize(std::uint8_t index)
{
    if (TGlowshow *g = glowshow(index))
        g->StoredSize = storedSize(*g);
}

void CopyGlowshow(const TGlowshow &source, TGlowshow &target)
{
    // Built in a local and moved in at the end, so `source` and `target` may be the same glowshow.
    TGlowshow copy;
    copy.StoredSize = source.StoredSize;
    copy.FrameCount = source.FrameCount;
    copy.StepCount = source.StepCount;
    copy.Id = source.Id;
    copy.Kind = source.Kind;
    copy.RepeatDuration = source.RepeatDuration;
    copy.Repeating = source.Repeating;
    copy.Song = source.Song;
    if (source.Kind == KindNormal) {
        copy.Frames.resize(source.FrameCount);
        for (std::size_t i = 0; i < copy.Frames.size() && i < source.Frames.size(); ++i) {
            const TFrame &from = source.Frames[i];
            TFrame &to = copy.Frames[i];
            to.Duration = from.Duration;
            to.EntryCount = from.EntryCount;
            // Sized by EntryCount, so entries missing from the source remain default-initialised.
            to.Entries.resize(from.EntryCount);
            std::copy_n(from.Entries.begin(), std::min(from.Entries.size(), to.Entries.size()), to.Entries.begin());
        }
    } else if (source.Kind == KindRhythm) {
        copy.Channels.resize(source.FrameCount);
        for (std::size_t i = 0; i < copy.Channels.size() && i < source.Channels.size(); ++i) {
            const TClubFrame &from = source.Channels[i];
            TClubFrame &to = copy.Channels[i];
            to.Element = from.Element;
            to.StepCount = from.StepCount;
            to.UpperFrequency = from.UpperFrequency;
            to.LowerFrequency = from.LowerFrequency;
            // Steps follow the glowshow's count, which the grid shows for every channel.
            to.Steps.resize(std::max(from.StepCount, source.StepCount));
            std::copy_n(from.Steps.begin(), std::min(from.Steps.size(), to.Steps.size()), to.Steps.begin());
        }
    }
    target = std::move(copy);
}

void TDocument::ClearDocument()
{
    // Only the glowshows are dropped. The file values, trailer and songs extras stay, and callers
    // set those themselves.
    Glowshows.clear();
}

} // namespace model
