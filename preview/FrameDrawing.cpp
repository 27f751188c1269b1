/*
 * Draws glowshow frames onto a DrawingSurface: a background fill, picture "0", then each element
 * the profile makes available, as full-colour shapes for FullColour elements and as its numbered
 * picture while its on/off state is lit. That state lives in the caller's LitState; the size_t
 * overload rebuilds it by replaying every earlier frame, then draws and flips.
 */
#include "FrameDrawing.h"

#include "model/FrameOperations.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace preview {

namespace {

const char *const ImageNames[] = {"0", "1", "2", "3", "4", "5", "6"};

QColor screenQColor(std::uint32_t c)
{
    // Screen colours are 0x00BBGGRR: 0x0000FF gives red 255.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

namespace {

void drawCircle(DrawingSurface &surface, const profiles::TCoord &s, std::uint32_t colour)
{
    // 64-bit so skin values near the int limits cannot overflow.
    const std::int64_t width = std::int64_t(s.Right) - s.Left;
    const std::int64_t height = std::int64_t(s.Bottom) - s.Top;
    if (width <= 0 || height <= 0)
        return;
    // Only the part of the ellipse on the surface is built: the bitmap is drawn 1:1, so the
    // pixels are the same as with the whole bitmap, and a huge skin rectangle costs nothing.
    const std::int64_t left = std::max<std::int64_t>(s.Left, 0);
    const std::int64_t top = std::max<std::int64_t>(s.Top, 0);
    const std::int64_t right = std::min<std::int64_t>(s.Right, SurfaceWidth);
    const std::int64_t bottom = std::min<std::int64_t>(s.Bottom, SurfaceHeight);
    if (right <= left || bottom <= top)
        return;
    // Corners outside the ellipse keep CircleKeyColour, the Circle image's key colour. With Left
    // -10 and Right 50 the bitmap is 50 wide and the ellipse starts at x -9.5 and is 59 wide, so
    // its left edge is cut exactly as on the full bitmap.
    QImage bitmap(int(right - left), int(bottom - top), QImage::Format_RGB32);
    bitmap.fill(screenQColor(CircleKeyColour));
    {
        QPainter painter(&bitmap);
        const QColor c = screenQColor(colour);
        painter.setPen(c);
        painter.setBrush(c);
        // Pen centred half a pixel inside, so the outline stays within the rectangle.
        painter.drawEllipse(
            QRectF(double(s.Left - left) + 0.5, double(s.Top - top) + 0.5, double(width) - 1.0, double(height) - 1.0));
    }
    surface.assignPicture("Circle", bitmap);
    surface.restore("Circle");
    // The destination is the clipped rectangle, the same size as the bitmap, so drawAlpha copies
    // it 1:1 with the shape's opacity.
    surface.drawAlpha("Circle", {int(left), int(top), int(right), int(bottom)}, s.Opacity);
}

void drawElement(DrawingSurface &surface, const profiles::TProfile &profile, int n, const model::TFrameEntry *entry,
                 profiles::PerElement<bool> &lit)
{
    const std::int32_t behaviour = profile.ElementColors[n];
    const std::vector<profiles::TCoord> &shapes = profile.Shapes[n];
    if (entry && behaviour == profiles::FullColour) {
        const std::uint32_t colour = model::ScreenColor(entry->Red, entry->Green, entry->Blue);
        // At most ShapeCounts[n] shapes, with a negative count meaning none, and never more than
        // the profile lists.
        const std::size_t count =
            std::min<std::size_t>(std::size_t(std::max<int>(profile.ShapeCounts[n], 0)), shapes.size());
        for (std::size_t j = 0; j < count; ++j) {
            const profiles::TCoord &s = shapes[j];
            if (s.Shape == "Rectangle")
                surface.fillRectAlpha({s.Left, s.Top, s.Right, s.Bottom}, colour, s.Opacity);
            else if (s.Shape == "Circle")
                drawCircle(surface, s, colour);
        }
    }
    // A negative behaviour has no on/off picture.
    if (behaviour < 0)
        return;
    // The low bit of Blue is the on/off state; a frame without an entry leaves the previous state.
    if (entry)
        lit[n] = (entry->Blue & 1) != 0;
    // An on/off element without a shape has no position to draw its picture at.
    if (lit[n] && !shapes.empty())
        surface.draw(ImageNames[n], shapes.front().Left, shapes.front().Top);
}

} // namespace

void drawGlowshowFrame(DrawingSurface &surface, const profiles::TProfile &profile, const model::TGlowshow &glowshow,
                       std::uint8_t frame, profiles::PerElement<bool> &lit)
{
    surface.fill(BackgroundDeviceValue);
    surface.draw("0", 0, 0);
    for (int n = 1; n <= profiles::ElementCount; ++n) {
        // An unavailable element keeps its lit state untouched.
        if (!profile.ElementAvailable[n])
            continue;
        // Elements are numbered from 1 to ElementCount; NoEntry means the frame has none for this
        // element.
        const std::uint8_t e = model::FindEntry(glowshow, std::uint8_t(n), frame);
        drawElement(surface, profile, n, e == model::NoEntry ? nullptr : model::entryAt(glowshow, frame, e), lit);
    }
}

void drawGlowshowFrame(DrawingSurface &surface, const profiles::TProfile &profile, const model::TGlowshow &glowshow,
                       std::size_t frame)
{
    LitState lit;
    // Frames past MaxCount are clamped to it; each earlier frame's entries set lit in order, so
    // frame 3 shows the state left by frames 0 to 2, updated by its own entries.
    const auto shown = std::uint8_t(std::min<std::size_t>(frame, model::MaxCount));
    for (std::uint8_t before = 0; before < shown; ++before)
        for (int n = 1; n <= profiles::ElementCount; ++n)
            if (const std::uint8_t e = model::FindEntry(glowshow, std::uint8_t(n), before); e != model::NoEntry)
                if (const model::TFrameEntry *entry = model::entryAt(glowshow, before, e))
                    lit[n] = (entry->Blue & 1) != 0;
    drawGlowshowFrame(surface, profile, glowshow, shown, lit);
    surface.flip();
}

} // namespace preview
