/*
 * Renders a normal glowshow into animation frames, each holding only the rectangle that changed,
 * and times the frames for export. renderAnimation draws every frame on a drawing surface, scales
 * its duration by a Speed and skips frames timed zero or less. A frame that changes nothing adds
 * its time to the frame before it, and each finished frame goes to a sink one step late so that
 * its time can still grow. paintFrame replays a frame onto a canvas, and GifDelayCarry turns
 * millisecond times into GIF hundredths whose rounding does not add up.
 */
#include "Animation.h"

#include "preview/FrameDrawing.h"
#include "preview/QtDrawingSurface.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace exporting {

namespace {

// The smallest rectangle holding every pixel that differs; empty when none does.
QRect changedRect(const QImage &before, const QImage &after)
{
    // Reads both images as rows of QRgb, so both must be 32 bits a pixel and `before` at least as
    // large as `after`. A differing row is scanned from each end; both scans stop because the row
    // differs somewhere.
    const int width = after.width(), height = after.height();
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(before.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(after.constScanLine(y));
        if (std::equal(a, a + width, b))
            continue;
        top = std::min(top, y);
        bottom = y;
        int x = 0;
        while (a[x] == b[x])
            ++x;
        left = std::min(left, x);
        x = width - 1;
        while (a[x] == b[x])
            --x;
        right = std::max(right, x);
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Rows of `rect` of `from` into `to`, which has the rectangle's size and the same format.
void copyPixels(const QImage &from, const QRect &rect, QImage &to)
{
    // Bytes per row and the row's start in `from`: a rect with left 10 and width 5 at 32 bits
    // gives an offset of 40 and copies 20 bytes.
    const std::size_t bytes = std::size_t(rect.width()) * std::size_t(from.depth() / 8);
    const std::size_t offset = std::size_t(rect.left()) * std::size_t(from.depth() / 8);
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(to.scanLine(y), from.constScanLine(rect.top() + y) + offset, bytes);
}

} // namespace

// Durations are multiplied by (position + 100) / 100: position 100 doubles each time, and -50
// halves it.
Speed speedOfTrackBar(int position)
{
    return {position + 100, 100};
}

// Durations are multiplied by 100 / percent, so 200 halves them; a percent below 1 counts as 1.
Speed speedOfPercent(int percent)
{
    return {100, std::max(percent, 1)};
}

int Animation::totalMilliseconds() const
{
    int total = 0;
    for (const AnimationFrame &f : frames)
        total += f.milliseconds;
    return total;
}

std::int64_t frameMilliseconds(const model::TGlowshow &glowshow, std::size_t frame, Speed speed)
{
    // The 64-bit product cannot overflow here, and a divisor below 1 counts as 1. The division
    // truncates: a Duration of 5 at 1/3 gives 1.
    return std::int64_t(glowshow.Frames[frame].Duration) * speed.multiplier / std::max(speed.divisor, 1);
}

namespace {

std::size_t drawnFrameCount(const model::TGlowshow &glowshow)
{
    // Keeps the index inside Frames even when FrameCount claims more frames.
    return std::min<std::size_t>(glowshow.FrameCount, glowshow.Frames.size());
}

} // namespace

// True only for a normal glowshow with at least one frame lasting over 0 ms at this speed.
bool hasVisibleFrames(const model::TGlowshow &glowshow, Speed speed)
{
    if (glowshow.Kind != model::KindNormal)
        return false;
    for (std::size_t i = 0; i < drawnFrameCount(glowshow); ++i)
        if (frameMilliseconds(glowshow, i, speed) > 0)
            return true;
    return false;
}

void renderAnimation(const model::TGlowshow &glowshow, const profiles::TProfile &profile,
                     const preview::ImageList &images, Speed speed, const FrameSink &sink)
{
    if (glowshow.Kind != model::KindNormal)
        return;
    preview::QtDrawingSurface surface;
    surface.images() = images;
    profiles::PerElement<bool> lit;
    QImage shown;
    AnimationFrame held;
    const std::size_t count = drawnFrameCount(glowshow);
    for (std::size_t i = 0; i < count; ++i) {
        // Drawn even when it will be skipped, so that `lit` passes through every frame in order.
        preview::drawGlowshowFrame(surface, profile, glowshow, std::uint8_t(i), lit);
        const std::int64_t ms = frameMilliseconds(glowshow, i, speed);
        if (ms <= 0)
            continue;
        const QImage &drawn = surface.backBuffer();
        // The first visible frame covers the whole surface; `shown` then tracks what a viewer of
        // the frames so far sees.
        if (shown.isNull()) {
            held = {drawn.rect(), drawn.copy(), int(ms)};
            shown = drawn.copy();
            continue;
        }
        const QRect rect = changedRect(shown, drawn);
        if (rect.isEmpty()) {
            held.milliseconds += int(ms);
            continue;
        }
        // The sink sees `held` before it is reused. A sink that kept the image shares its pixels,
        // so `held.image` is not detached and fresh pixels are allocated rather than overwriting
        // the kept copy.
        sink(held);
        // A frame the sink did not keep lends its pixels to the next: no allocation per frame.
        if (held.image.size() != rect.size() || !held.image.isDetached())
            held.image = QImage(rect.size(), drawn.format());
        held.rect = rect;
        held.milliseconds = int(ms);
        copyPixels(drawn, rect, held.image);
        paintFrame(shown, held);
    }
    // The last frame is still held here; nothing is sent when no frame was visible.
    if (!shown.isNull())
        sink(held);
}

Animation renderAnimation(const model::TGlowshow &glowshow, const profiles::TProfile &profile,
                          const preview::ImageList &images, Speed speed, bool loop)
{
    Animation animation;
    animation.size = QSize(preview::SurfaceWidth, preview::SurfaceHeight);
    animation.loop = loop;
    renderAnimation(glowshow, profile, images, speed,
                    [&](const AnimationFrame &frame) { animation.frames.push_back(frame); });
    return animation;
}

// Takes the row-copy path only when the formats match, the image is the rect's size, the canvas
// has 32 bits a pixel and the rect lies wholly inside the canvas. Otherwise QPainter in Source
// mode replaces the pixels rather than blending them.
void paintFrame(QImage &canvas, const AnimationFrame &frame)
{
    const QRect rect = frame.rect.intersected(canvas.rect());
    if (frame.image.format() != canvas.format() || frame.image.size() != frame.rect.size() || canvas.depth() != 32 ||
        rect != frame.rect) {
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(frame.rect.topLeft(), frame.image);
        return;
    }
    // Every frame of an export comes this way: rows copied, no painter set up per frame.
    const std::size_t bytes = std::size_t(rect.width()) * 4;
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(canvas.scanLine(rect.top() + y) + std::size_t(rect.left()) * 4, frame.image.constScanLine(y),
                    bytes);
}

std::vector<int> gifDelays(const std::vector<int> &milliseconds)
{
    std::vector<int> delays;
    delays.reserve(milliseconds.size());
    GifDelayCarry carry;
    for (const int ms : milliseconds)
        delays.push_back(carry.next(ms));
    return delays;
}

// Keeps the exact running total and the hundredths written so far; each delay is the rounded total
// minus what was already written. For 33, 33 and 34 ms the totals round to 3, 7 and 10, giving
// delays 3, 4 and 3, which sum to exactly 100 ms.
int GifDelayCarry::next(int milliseconds)
{
    mExact += milliseconds;
    const std::int64_t due = (mExact + 5) / 10;
    const int delay = int(due - mWritten);
    mWritten = due;
    return delay;
}

} // namespace exporting
