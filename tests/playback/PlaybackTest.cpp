/*
 * Tests Playback, which drives a glowshow preview. Button15Click starts or stops it, and each
 * Timer1Timer call draws the next frame onto a QtDrawingSurface and sets the clock's interval from
 * that frame's duration scaled by the speed. The fixture wires together a document read through a
 * lambda, a profile, the surface, fake controls and a TimerClock. Tests press and tick directly
 * instead of waiting for the timer. The cases cover how shapes and on/off element pictures are
 * drawn, timing, when playback ends, that a failing frame cannot stall it, and findLabel.
 */
#include "playback/Playback.h"
#include "playback/TimerClock.h"
#include "preview/QtDrawingSurface.h"

#include "AnimationHelpers.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <cmath>

using namespace preview;
using playback::findLabel;
using playback::Playback;
using playback::PreviewControls;
using playback::scaledInterval;
using playback::TimerClock;
using model::TFrame;
using model::TFrameEntry;
using profiles::TCoord;
using testing_support::frame;

namespace {

// Records what playback sets on the form. Speed is what trackBar4Position reports, and loaded is
// what documentLoaded reports.
struct FakeControls : PreviewControls {
    std::string caption = "Play";
    bool editingEnabled = true;
    int speed = 0;
    bool dxDrawVisible = false;
    bool loaded = true;

    void setButton15Caption(const std::string &c) override { caption = c; }
    void setEditingEnabled(bool e) override { editingEnabled = e; }
    int trackBar4Position() const override { return speed; }
    void showDXDraw() override { dxDrawVisible = true; }
    bool documentLoaded() const override { return loaded; }
};

// The preview's background colour: any pixel that no shape or picture covered reads as this.
const QColor Background(236, 233, 216);

class PlaybackTest : public ::testing::Test {
protected:
    // playback is declared last, so every member it is given is built before it. The lambda reads
    // doc and current on each call, so a test that changes them later is seen at the next press or
    // tick.
    PlaybackTest() : playback([this] { return doc.glowshow(current); }, profile, surface, controls, clock)
    {
        profile.PlayCaption = "Play";
        profile.StopCaption = "Stop";
        doc.Glowshows.resize(1);
    }

    void setFrames(std::vector<TFrame> frames)
    {
        model::TGlowshow &g = doc.Glowshows[0];
        g.Kind = model::KindNormal;
        g.FrameCount = std::uint8_t(frames.size());
        g.Frames = std::move(frames);
    }

    void setShapes(int element, std::vector<TCoord> shapes)
    {
        // An element's shapes are drawn only while it is available, as the device picture test
        // shows.
        profile.ElementAvailable[element] = true;
        profile.ShapeCounts[element] = std::int8_t(shapes.size());
        profile.Shapes[element] = std::move(shapes);
    }

    void setPicture(const std::string &name, const QImage &image)
    {
        surface.assignPicture(name, image);
        surface.restore(name);
    }

    // Each case starts from a stopped preview.
    void stopIfPlaying()
    {
        // Button15Click toggles, so it is pressed only while playing, which leaves the preview
        // stopped.
        if (playback.state() == Playback::State::Playing)
            playback.Button15Click();
    }

    QColor shown(int x, int y) const { return surface.frontBuffer().pixelColor(x, y); }

    model::TDocument doc;
    // The glowshow the preview has chosen.
    std::uint8_t current = 0;
    profiles::TProfile profile;
    QtDrawingSurface surface;
    FakeControls controls;
    TimerClock clock;
    Playback playback;
};

} // namespace

TEST_F(PlaybackTest, RectangleOpacityBlendsTheFrameColourWith256CountingAsZero)
{
    struct Case {
        int opacity;
        int effective;
    };
    // Frame colour channels run from 0 to 15, with 15 drawn as 255. At opacity 128, a is 128/255,
    // so red is about 255 x 0.502 + 236 x 0.498, roughly 245.5. Opacity 256 draws like 0.
    for (const Case c : {Case{0, 0}, Case{128, 128}, Case{255, 255}, Case{256, 0}}) {
        SCOPED_TRACE(c.opacity);
        setShapes(1, {TCoord{20, 30, 60, 50, "Rectangle", c.opacity}});
        setFrames({frame(100, {{1, 15, 0, 0}})});
        stopIfPlaying();
        // The first tick after starting draws frame 0.
        playback.Button15Click();
        playback.Timer1Timer();
        const double a = c.effective / 255.0;
        const QColor got = shown(20, 30);
        EXPECT_NEAR(got.red(), 255 * a + 236 * (1 - a), 1.0);
        EXPECT_NEAR(got.green(), 233 * (1 - a), 1.0);
        EXPECT_NEAR(got.blue(), 216 * (1 - a), 1.0);
        // The rectangle covers x 20 to 59 and y 30 to 49: its right and bottom coordinates lie
        // outside it.
        EXPECT_EQ(shown(60, 30), Background);
        EXPECT_EQ(shown(20, 50), Background);
    }
}

TEST_F(PlaybackTest, CircleFillsTheEllipseAndLeavesTheRectangleCornersAlone)
{
    setShapes(2, {TCoord{100, 100, 140, 120, "Circle", 255}});
    setFrames({frame(100, {{2, 0, 0, 15}})});
    playback.Button15Click();
    playback.Timer1Timer();
    // The ellipse fits the box from 100,100 to 140,120. Its centre and a point just inside the
    // left edge are blue; the box's corners are not.
    EXPECT_EQ(shown(120, 110), QColor(0, 0, 255));
    EXPECT_EQ(shown(101, 110), QColor(0, 0, 255));
    EXPECT_EQ(shown(100, 100), Background);
    EXPECT_EQ(shown(139, 119), Background);
    EXPECT_EQ(shown(141, 110), Background);
}

TEST_F(PlaybackTest, CircleWithColourOfFrameBlendsAtItsOpacityAndEmptyRectanglesDrawNothing)
{
    // A zero-width box, a box with reversed corners and a huge box at opacity 0 all draw nothing.
    // PreviewFrame reaching 1 shows the tick still completed.
    setShapes(2,
              {TCoord{100, 100, 140, 120, "Circle", 100}, TCoord{10, 10, 10, 40, "Circle", 255},
               TCoord{50, 50, 40, 40, "Circle", 255}, TCoord{-1000000, -1000000, 2000000000, 2000000000, "Circle", 0}});
    setFrames({frame(100, {{2, 15, 15, 15}})});
    playback.Button15Click();
    playback.Timer1Timer();
    const double a = 100 / 255.0;
    EXPECT_NEAR(shown(120, 110).green(), 255 * a + 233 * (1 - a), 1.0);
    EXPECT_EQ(shown(10, 20), Background);
    EXPECT_EQ(shown(45, 45), Background);
    EXPECT_EQ(playback.PreviewFrame, 1);
}

TEST_F(PlaybackTest, ShapeNamesAreComparedWithLetterCase)
{
    // Only a shape named exactly Rectangle is drawn; lower-case rectangle and CIRCLE are ignored.
    setShapes(1, {TCoord{0, 0, 10, 10, "rectangle", 255}, TCoord{20, 0, 30, 10, "CIRCLE", 255},
                  TCoord{40, 0, 50, 10, "Rectangle", 255}});
    setFrames({frame(100, {{1, 15, 15, 15}})});
    playback.Button15Click();
    playback.Timer1Timer();
    EXPECT_EQ(shown(5, 5), Background);
    EXPECT_EQ(shown(25, 5), Background);
    EXPECT_EQ(shown(45, 5), QColor(Qt::white));
}

TEST_F(PlaybackTest, DevicePictureUnderElementsAndUnavailableOrAbsentElementsNotDrawn)
{
    setPicture("0", [] {
        QImage device(257, 425, QImage::Format_RGB32);
        device.fill(QColor(10, 20, 30));
        device.setPixelColor(200, 200, QColor(255, 0, 255));
        return device;
    }());
    setShapes(1, {TCoord{0, 0, 10, 10, "Rectangle", 255}});
    setShapes(2, {TCoord{20, 0, 30, 10, "Rectangle", 255}});
    // Element 2 is unavailable and element 3's colour is NotOnModel. Neither is drawn, so the
    // device picture shows through at both.
    profile.ElementAvailable[2] = false;
    setShapes(3, {TCoord{40, 0, 50, 10, "Rectangle", 255}});
    profile.ElementColors[3] = profiles::NotOnModel;
    setFrames({frame(100, {{1, 15, 15, 15}, {2, 15, 15, 15}, {3, 15, 15, 15}})});
    playback.Button15Click();
    playback.Timer1Timer();
    EXPECT_EQ(shown(5, 5), QColor(Qt::white));
    EXPECT_EQ(shown(25, 5), QColor(10, 20, 30));
    EXPECT_EQ(shown(45, 5), QColor(10, 20, 30));
    EXPECT_EQ(shown(200, 200), Background); // magenta left out of the device picture
}

TEST_F(PlaybackTest, OnOffStateCarriesThroughFramesWithoutEntriesAndResetsAtStart)
{
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(QColor(255, 0, 255));
    dot.setPixelColor(1, 1, QColor(255, 0, 0));
    setPicture("6", dot);
    // Element 6 has an ElementColors value and picture 6. It is drawn as that picture placed at
    // its shape's top-left corner, so picture pixel 1,1 lands on 51,61.
    profile.ElementColors[6] = 0x0000FF;
    setShapes(6, {TCoord{50, 60, 54, 64, "Rectangle", 255}});
    // An entry with any non-zero channel lights the element, an all-zero entry turns it off, and a
    // frame without an entry keeps the last state.
    setFrames({frame(100, {{6, 15, 15, 15}}), frame(100, {}), frame(100, {{6, 0, 0, 0}}), frame(100, {})});

    playback.Button15Click();
    const bool expectedLit[] = {true, true, false, false};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        playback.Timer1Timer();
        EXPECT_EQ(shown(51, 61), expectedLit[i] ? QColor(255, 0, 0) : Background);
        EXPECT_EQ(shown(50, 60), Background); // magenta of the picture
        // The picture, not the shape's colour fill: no rectangle for on/off elements.
        EXPECT_EQ(shown(53, 63), Background);
    }

    // Lit at the stop; a new start begins unlit even on a frame without an entry.
    setFrames({frame(100, {{6, 0, 0, 1}}), frame(100, {})});
    stopIfPlaying();
    playback.Button15Click();
    playback.Timer1Timer();
    EXPECT_TRUE(profile.ElementLit[6]);
    playback.Button15Click(); // stop
    setFrames({frame(100, {})});
    playback.Button15Click(); // start
    // Pressing play clears the lit state before any tick, so a first frame without entries shows
    // the element unlit.
    EXPECT_FALSE(profile.ElementLit[6]);
    playback.Timer1Timer();
    EXPECT_EQ(shown(51, 61), Background);
}

TEST_F(PlaybackTest, AnyFrameDrawnAloneLooksAsPlaybackShowsItOnReachingIt)
{
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(QColor(255, 0, 0));
    setPicture("6", dot);
    profile.ElementColors[6] = 0x0000FF;
    setShapes(6, {TCoord{50, 60, 54, 64, "Rectangle", 255}});
    setShapes(1, {TCoord{0, 0, 10, 10, "Rectangle", 255}});
    // Frame 0 lights element 6 and frame 2 turns it off; frame 1 has no entry for it.
    setFrames({frame(100, {{6, 15, 15, 15}, {1, 0, 15, 0}}), frame(100, {{1, 15, 0, 0}}), frame(100, {{6, 0, 0, 0}}),
               frame(100, {})});
    const model::TGlowshow &g = doc.Glowshows[0];
    const struct {
        std::size_t frame;
        QColor element1;
        bool lit;
    } cases[] = {
        {0, QColor(0, 255, 0), true}, {1, QColor(255, 0, 0), true}, {2, Background, false},
        {3, Background, false},       {200, Background, false},
    };
    playback.Button15Click();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frame);
        QtDrawingSurface alone;
        alone.assignPicture("6", dot);
        alone.restore("6");
        // Drawn onto a fresh surface, one frame shows element 6 as the earlier frames left it:
        // frame 1 shows it lit from frame 0. Frame 200 lies past the end and shows nothing.
        drawGlowshowFrame(alone, profile, g, c.frame);
        EXPECT_EQ(alone.frontBuffer().pixelColor(5, 5), c.element1);
        EXPECT_EQ(alone.frontBuffer().pixelColor(51, 61), c.lit ? QColor(255, 0, 0) : Background);
        // Playback is ticked only up to its last frame; the tick after that would stop it.
        if (c.frame < g.Frames.size()) {
            playback.Timer1Timer();
            EXPECT_EQ(alone.frontBuffer(), surface.frontBuffer()) << "the same picture as playback's";
        }
    }
}

TEST_F(PlaybackTest, LitOnOffElementWithoutShapeIsSkippedAndTheTickGoesOn)
{
    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(Qt::white);
    setPicture("5", logo);
    profile.ElementColors[5] = 0xFFFFFF;
    // Element 5 is lit but has no shape. The tick must still draw element 6 and take frame 0's 300
    // ms as the interval.
    setShapes(5, {});
    setShapes(6, {TCoord{0, 0, 10, 10, "Rectangle", 255}});
    setFrames({frame(300, {{5, 15, 15, 15}, {6, 0, 15, 0}})});
    playback.Button15Click();
    playback.Timer1Timer();
    EXPECT_EQ(playback.PreviewFrame, 1);
    EXPECT_EQ(shown(5, 5), QColor(0, 255, 0));
    EXPECT_EQ(clock.Timer1()->interval(), 300);
}

TEST_F(PlaybackTest, ShapeCountLargerThanTheShapeListDrawsOnlyTheShapesThereAre)
{
    setShapes(1, {TCoord{0, 0, 10, 10, "Rectangle", 255}});
    // The count claims 100 shapes, but the list holds one.
    profile.ShapeCounts[1] = 100;
    setFrames({frame(100, {{1, 15, 15, 15}})});
    playback.Button15Click();
    playback.Timer1Timer();
    EXPECT_EQ(shown(5, 5), QColor(Qt::white));
}

TEST_F(PlaybackTest, IntervalScalesWithSpeedAndZeroDurationKeepsIt)
{
    struct Case {
        int speed;
        int start;
        int interval;
    };
    // The expected intervals follow duration x (1 + speed/100): 333 at speed 50 gives 499.5, which
    // comes out as 499. Start sets 100 ms, scaled the same way. The 0 ms second frame leaves the
    // interval at the first frame's value.
    for (const Case c : {Case{0, 100, 333}, Case{50, 150, 499}, Case{100, 200, 666}}) {
        SCOPED_TRACE(c.speed);
        EXPECT_EQ(scaledInterval(333, c.speed), c.interval);
        stopIfPlaying();
        controls.speed = c.speed;
        setFrames({frame(333, {}), frame(0, {}), frame(333, {})});
        playback.Button15Click();
        EXPECT_EQ(clock.Timer1()->interval(), c.start);
        playback.Timer1Timer();
        EXPECT_EQ(clock.Timer1()->interval(), c.interval);
        playback.Timer1Timer();
        EXPECT_EQ(clock.Timer1()->interval(), c.interval);
        playback.Button15Click();
    }
    // 131070 shows the result is not held in 16 bits.
    EXPECT_EQ(scaledInterval(65535, 100), 131070);
}

TEST_F(PlaybackTest, GlowshowEndsAtTheTickAfterItsLastFrame)
{
    setFrames({frame(100, {})});
    playback.Button15Click();
    playback.Timer1Timer();
    EXPECT_TRUE(clock.running());
    // The first tick drew the only frame; this tick finds no frame left and stops.
    playback.Timer1Timer();
    EXPECT_FALSE(clock.running());
    EXPECT_EQ(controls.caption, "Play");
    EXPECT_TRUE(controls.editingEnabled);
}

TEST_F(PlaybackTest, GlowshowWithoutFramesStopsAtItsFirstTickWithoutDrawing)
{
    setFrames({});
    // The surface is made black first, so any drawing by the tick would show.
    surface.fill(0);
    surface.flip();
    playback.Button15Click();
    ASSERT_EQ(controls.caption, "Stop");
    playback.Timer1Timer();
    EXPECT_EQ(controls.caption, "Play");
    EXPECT_FALSE(clock.running());
    EXPECT_EQ(shown(0, 0), QColor(Qt::black));
}

TEST_F(PlaybackTest, PlayAndStopSwitchCaptionControlsAndTimer)
{
    setFrames({frame(100, {})});
    playback.Button15Click();
    // Pressing play shows the drawing surface, swaps the caption, locks editing and starts the
    // clock at frame 0, all before any tick.
    EXPECT_TRUE(controls.dxDrawVisible);
    EXPECT_EQ(controls.caption, "Stop");
    EXPECT_FALSE(controls.editingEnabled);
    EXPECT_TRUE(clock.running());
    EXPECT_EQ(playback.PreviewFrame, 0);
    playback.Button15Click();
    EXPECT_EQ(controls.caption, "Play");
    EXPECT_TRUE(controls.editingEnabled);
    EXPECT_FALSE(clock.running());
}

TEST_F(PlaybackTest, PlayDoesNothingButShowTheSurfaceWithoutANormalGlowshow)
{
    struct Case {
        const char *name;
        bool loaded;
        std::uint8_t kind;
        std::uint8_t current;
    };
    // A missing document, a rhythm glowshow and an index past the only glowshow all leave playback
    // stopped, though the back buffer is still cleared to the background.
    for (const Case c : {Case{"no document", false, model::KindNormal, 0}, Case{"rhythm", true, model::KindRhythm, 0},
                         Case{"stale index", true, model::KindNormal, 7}}) {
        SCOPED_TRACE(c.name);
        setFrames({frame(100, {})});
        doc.Glowshows[0].Kind = c.kind;
        current = c.current;
        controls = FakeControls{};
        controls.loaded = c.loaded;
        surface.fill(0);
        playback.Button15Click();
        EXPECT_TRUE(controls.dxDrawVisible);
        EXPECT_EQ(surface.backBuffer().pixelColor(0, 0), Background);
        EXPECT_EQ(controls.caption, "Play");
        EXPECT_TRUE(controls.editingEnabled);
        EXPECT_FALSE(clock.running());
    }
}

// The button's caption is only shown: a language whose two captions are the same, or a caption
// changed behind playback's back, cannot turn a press into the wrong one.
TEST_F(PlaybackTest, PressesFollowPlaybacksOwnStateWhateverTheCaption)
{
    struct Case {
        std::string playCaption, stopCaption, captionBeforePress;
        Playback::State after;
        bool clockRunning;
    };
    setFrames({frame(100, {}), frame(100, {})});
    // The cases run in order on one playback, so each press toggles from the state the previous
    // case left: play, stop, play, stop, play, whatever the caption showed.
    for (const Case &c : {Case{"", "", "", Playback::State::Playing, true},
                          Case{"", "", "", Playback::State::Stopped, false},
                          Case{"Play", "Stop", "Stop", Playback::State::Playing, true},
                          Case{"Play", "Stop", "Play", Playback::State::Stopped, false},
                          Case{"Play", "Stop", "garbled", Playback::State::Playing, true}}) {
        SCOPED_TRACE(c.captionBeforePress);
        profile.PlayCaption = c.playCaption;
        profile.StopCaption = c.stopCaption;
        controls.caption = c.captionBeforePress;
        playback.Button15Click();
        EXPECT_EQ(playback.state(), c.after);
        EXPECT_EQ(clock.running(), c.clockRunning);
        EXPECT_EQ(controls.editingEnabled, !c.clockRunning);
        EXPECT_EQ(controls.caption, c.clockRunning ? c.stopCaption : c.playCaption);
    }
}

TEST_F(PlaybackTest, GlowshowThatVanishesDuringPlaybackStops)
{
    setFrames({frame(100, {}), frame(100, {})});
    playback.Button15Click();
    doc.Glowshows.clear();
    // The lambda now finds no glowshow 0, and the tick stops playback.
    playback.Timer1Timer();
    EXPECT_FALSE(clock.running());
    EXPECT_EQ(controls.caption, "Play");
}

namespace {

// Fails every drawing operation of chosen frames, to test that playback cannot stall.
struct FailingSurface : QtDrawingSurface {
    // While set, each rectangle fill throws; flips counts how many frames reached the screen.
    bool failing = false;
    int flips = 0;
    void fillRectAlpha(const SurfaceRect &r, std::uint32_t c, int a) override
    {
        if (failing)
            throw std::runtime_error("surface lost");
        QtDrawingSurface::fillRectAlpha(r, c, a);
    }
    void flip() override
    {
        ++flips;
        QtDrawingSurface::flip();
    }
};

} // namespace

TEST(PlaybackFailure, FrameThatFailsIsRetriedOnceThenSkipped)
{
    model::TDocument doc;
    doc.Glowshows.resize(1);
    model::TGlowshow &g = doc.Glowshows[0];
    g.Frames = {frame(100, {{1, 15, 0, 0}}), frame(200, {{1, 0, 15, 0}})};
    g.FrameCount = 2;
    profiles::TProfile profile;
    profile.PlayCaption = "Play";
    profile.StopCaption = "Stop";
    profile.ElementAvailable[1] = true;
    profile.ShapeCounts[1] = 1;
    profile.Shapes[1] = {TCoord{0, 0, 10, 10, "Rectangle", 255}};
    FailingSurface surface;
    FakeControls controls;
    TimerClock clock;
    Playback playback([&doc] { return doc.glowshow(0); }, profile, surface, controls, clock);

    playback.Button15Click();
    surface.failing = true;
    // Drawing frame 0 throws: there is no flip and PreviewFrame stays 0, but the clock still takes
    // frame 0's 100 ms.
    playback.Timer1Timer();
    EXPECT_EQ(playback.PreviewFrame, 0);
    EXPECT_EQ(surface.flips, 0);
    EXPECT_EQ(clock.Timer1()->interval(), 100);
    // The retry fails again, and frame 0 is skipped.
    playback.Timer1Timer();
    EXPECT_EQ(playback.PreviewFrame, 1);
    surface.failing = false;
    // Frame 1 draws and flips once.
    playback.Timer1Timer();
    EXPECT_EQ(surface.flips, 1);
    EXPECT_EQ(surface.frontBuffer().pixelColor(5, 5), QColor(0, 255, 0));
    // Past the last frame, playback stops.
    playback.Timer1Timer();
    EXPECT_FALSE(clock.running());
}

TEST(PlaybackHelpers, FindLabelIgnoresCaseAndTakesTheFirst)
{
    // Matching ignores letter case and returns the first hit, index 1 rather than 2. It returns -1
    // when no label matches or the list is empty.
    const std::vector<std::string> labels = {"(01) Incoming call", "(02) Alarm", "(02) ALARM"};
    EXPECT_EQ(findLabel(labels, "(02) alarm"), 1);
    EXPECT_EQ(findLabel(labels, "(01) INCOMING CALL"), 0);
    EXPECT_EQ(findLabel(labels, "(03) Alarm"), -1);
    EXPECT_EQ(findLabel({}, ""), -1);
}
