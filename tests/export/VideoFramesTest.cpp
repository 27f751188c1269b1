/*
 * Checks GlowshowPictures, which gives the device picture at a time in ms for a glowshow at a
 * given speed, played once or looping. LampSkin supplies a plain device picture, a full-colour
 * rectangle for element 1 and a lamp picture for element 3. The test samples one pixel inside each
 * of the two elements.
 */
#include "export/VideoFrames.h"
#include "preview/ImageList.h"

#include "AnimationHelpers.h"

#include <gtest/gtest.h>

using testing_support::frame;

namespace {

// Device fills the whole surface, so it shows wherever no element is lit. Lamp fills the picture
// used for element 3.
constexpr QRgb Device = qRgb(30, 30, 30);
constexpr QRgb Lamp = qRgb(250, 240, 10);

// A full-colour rectangle (element 1) and an on/off lamp (element 3) on a plain device.
struct LampSkin {
    profiles::TProfile profile;
    preview::ImageList images;
    LampSkin()
    {
        QImage device(preview::SurfaceWidth, preview::SurfaceHeight, QImage::Format_RGB32);
        device.fill(Device);
        images.assignPicture("0", device);
        images.restore("0");
        QImage lamp(10, 10, QImage::Format_RGB32);
        lamp.fill(Lamp);
        images.assignPicture("3", lamp);
        images.restore("3");
        for (const int n : {1, 3}) {
            profile.ElementAvailable[n] = true;
            profile.ShapeCounts[n] = 1;
        }
        profile.Shapes[1] = {{10, 10, 40, 40, "Rectangle", 255}};
        profile.Shapes[3] = {{100, 10, 110, 20, "Rectangle", 255}};
        profile.ElementColors[3] = 0x0000FF;
    }
};

} // namespace

TEST(GlowshowPictures, EachTimeShowsTheFrameThenAndOnOffStatesBeginUnlitEveryRound)
{
    model::TGlowshow g;
    g.Kind = model::KindNormal;
    // The frames start at 0, 100, 200 and 200 ms, because the zero-length third frame ends where
    // it starts. One round lasts 300 ms, and a frame without an entry for element 1 shows the
    // device there.
    g.Frames = {
        frame(100, {{1, 15, 0, 0}}),
        frame(100, {{3, 15, 15, 15}}), // the lamp goes on and stays on; element 1 shows the device
        frame(0, {{1, 0, 15, 0}}),     // never seen
        frame(100, {{1, 0, 0, 15}}),
    };
    g.FrameCount = std::uint8_t(g.Frames.size());
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    struct At {
        std::int64_t ms;
        QRgb element1;
        bool lampLit;
    };
    // When looping, 3000 ms is exactly ten rounds and shows the first frame again, while 3299 is
    // 299 ms into a round. At 50 percent a round lasts 600 ms.
    const struct {
        bool loop;
        int percent;
        std::vector<At> times;
    } cases[] = {
        {false, 100, {{0, red, false}, {99, red, false}, {100, Device, true}, {200, blue, true}, {299, blue, true}}},
        // Past the end the last frame that shows stays.
        {false, 100, {{300, blue, true}, {60000, blue, true}}},
        {true,
         100,
         {{250, blue, true}, {300, red, false}, {450, Device, true}, {3000, red, false}, {3299, blue, true}}},
        // At half speed every frame lasts twice as long.
        {true, 50, {{199, red, false}, {200, Device, true}, {599, blue, true}, {600, red, false}}},
    };
    const LampSkin skin;
    for (const auto &c : cases) {
        exporting::GlowshowPictures pictures(g, skin.profile, skin.images, exporting::speedOfPercent(c.percent),
                                             c.loop);
        for (const At &at : c.times) {
            SCOPED_TRACE(testing::Message() << "loop " << c.loop << " speed " << c.percent << " at " << at.ms);
            const QImage &picture = pictures.at(at.ms);
            // Pixel (25, 25) lies in element 1's rectangle and (105, 15) lies in the lamp's.
            EXPECT_EQ(picture.pixel(25, 25), at.element1);
            EXPECT_EQ(picture.pixel(105, 15), at.lampLit ? Lamp : Device);
        }
    }
}
