/*
 * Implements DrawingSurface in software on RGB32 QImages: every call draws into the back buffer,
 * clipped to its size, reading pictures from the ImageList's drawable images and skipping their
 * pixels of alpha 0. flip copies the back buffer to the front and emits flipped. The two colour
 * helpers convert the screen (0x00BBGGRR) and device (0x00RRGGBB) byte orders.
 */
#include "QtDrawingSurface.h"


#include <algorithm>
#include <array>

namespace preview {

QRgb screenColourToRgb(std::uint32_t c)
{
    // 0x0000FF becomes opaque red.
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Kept as is and made opaque: 0xECE9D8 gives 0xFFECE9D8.
QRgb deviceValueToRgb(std::uint32_t v) { return 0xFF000000u | (v & 0xFFFFFFu); }

namespace {

// new = colour × a + old × (1 − a), with a = alpha / 255, rounded.
inline QRgb blend(QRgb colour, QRgb old, int alpha)
{
    const int inv = 255 - alpha;
    // Adding 127 rounds: colour 255 over old 0 at alpha 128 gives (32640 + 127) / 255 = 128.
    const int r = (qRed(colour) * alpha + qRed(old) * inv + 127) / 255;
    const int g = (qGreen(colour) * alpha + qGreen(old) * inv + 127) / 255;
    const int b = (qBlue(colour) * alpha + qBlue(old) * inv + 127) / 255;
    return qRgb(r, g, b);
}

struct Span {
    int begin;
    int end;
};

// The part of [from, to) inside [0, size); 64-bit so skin values near the int limits
// cannot overflow.
Span clipSpan(std::int64_t from, std::int64_t to, int size)
{
    const std::int64_t b = std::max<std::int64_t>(from, 0);
    const std::int64_t e = std::min<std::int64_t>(to, size);
    // An empty span is {0, 0} so loops over it do nothing.
    return e > b ? Span{int(b), int(e)} : Span{0, 0};
}

} // namespace

QtDrawingSurface::QtDrawingSurface(QObject *parent)
    : QObject(parent), mBack(SurfaceWidth, SurfaceHeight, QImage::Format_RGB32)
{
    mBack.fill(deviceValueToRgb(BackgroundDeviceValue));
    // Both buffers start as the background so the window shows it before the first flip.
    mFront = mBack.copy();
}

void QtDrawingSurface::fill(std::uint32_t deviceValue) { mBack.fill(deviceValueToRgb(deviceValue)); }

void QtDrawingSurface::draw(const std::string &image, int x, int y)
{
    const QImage &src = mImages.at(image).drawable;
    if (src.isNull())
        return;
    const Span xs = clipSpan(std::int64_t(x), std::int64_t(x) + src.width(), mBack.width());
    const Span ys = clipSpan(std::int64_t(y), std::int64_t(y) + src.height(), mBack.height());
    for (int dy = ys.begin; dy < ys.end; ++dy) {
        // dy - y stays within the picture because the spans were clipped to [y, y + height).
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(dy - y));
        auto *out = reinterpret_cast<QRgb *>(mBack.scanLine(dy));
        for (int dx = xs.begin; dx < xs.end; ++dx) {
            const QRgb p = in[dx - x];
            if (qAlpha(p) != 0)
                out[dx] = p;
        }
    }
}

void QtDrawingSurface::fillRectAlpha(const SurfaceRect &rect, std::uint32_t screenColour, int alpha)
{
    // Only the low byte of alpha counts: 300 acts as 44 and 256 draws nothing.
    const int a = alpha & 0xFF;
    if (a == 0)
        return;
    const QRgb colour = screenColourToRgb(screenColour);
    const Span xs = clipSpan(rect.Left, rect.Right, mBack.width());
    const Span ys = clipSpan(rect.Top, rect.Bottom, mBack.height());
    if (xs.begin == xs.end || ys.begin == ys.end)
        return;
    // One colour over the whole rectangle: each channel's blend is a table of the old value,
    // worked out once, instead of three divisions for every pixel of the skin's large shapes.
    const QRgb opaque = 0xFF000000u;
    // blend works channel by channel, so blending a grey v gives each channel's result for an old
    // value v.
    std::array<std::uint8_t, 256> red, green, blue;
    for (int v = 0; v < 256; ++v) {
        const QRgb mixed = blend(colour, qRgb(v, v, v), a);
        red[std::size_t(v)] = std::uint8_t(qRed(mixed));
        green[std::size_t(v)] = std::uint8_t(qGreen(mixed));
        blue[std::size_t(v)] = std::uint8_t(qBlue(mixed));
    }
    for (int y = ys.begin; y < ys.end; ++y) {
        auto *out = reinterpret_cast<QRgb *>(mBack.scanLine(y));
        for (int x = xs.begin; x < xs.end; ++x) {
            const QRgb old = out[x];
            // Each pixel is written opaque, its channels looked up by their old values.
            out[x] = opaque | QRgb(red[qRed(old)]) << 16 | QRgb(green[qGreen(old)]) << 8 | blue[qBlue(old)];
        }
    }
}

void QtDrawingSurface::drawAlpha(const std::string &image, const SurfaceRect &dest, int alpha)
{
    const QImage &src = mImages.at(image).drawable;
    if (alpha <= 0 || src.isNull())
        return;
    const std::int64_t w = std::int64_t(dest.Right) - dest.Left;
    const std::int64_t h = std::int64_t(dest.Bottom) - dest.Top;
    if (w <= 0 || h <= 0)
        return;
    // Above 255 the picture's pixels are copied unblended.
    const int a = std::min(alpha, 255);
    const Span xs = clipSpan(dest.Left, dest.Right, mBack.width());
    const Span ys = clipSpan(dest.Top, dest.Bottom, mBack.height());
    // Nearest-neighbour scaling keeps the transparent colour exact at the edges.
    for (int y = ys.begin; y < ys.end; ++y) {
        // Nearest source row: with a destination height of 100 and a picture height of 50, row 37
        // of the rectangle reads row 18.
        const int sy = int((std::int64_t(y) - dest.Top) * src.height() / h);
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(sy));
        auto *out = reinterpret_cast<QRgb *>(mBack.scanLine(y));
        for (int x = xs.begin; x < xs.end; ++x) {
            const QRgb p = in[(std::int64_t(x) - dest.Left) * src.width() / w];
            if (qAlpha(p) == 0)
                continue;
            out[x] = a == 255 ? p : blend(p, out[x], a);
        }
    }
}

void QtDrawingSurface::assignPicture(const std::string &image, const QImage &bitmap)
{
    mImages.assignPicture(image, bitmap);
}

void QtDrawingSurface::restore(const std::string &image) { mImages.restore(image); }

void QtDrawingSurface::flip()
{
    // A copy, so drawing the next frame into the back buffer leaves the shown image as it is.
    mFront = mBack.copy();
    emit flipped();
}

} // namespace preview
