/*
 * Tests exporting a normal glowshow as an animated GIF or WebP, or as a storyboard PNG, from the
 * --export command line and from the main window's commands. showDocument builds four glowshows:
 * one of six frames including a zero-length frame, a rhythm one, one with no frames and a
 * repeating copy. The command-line test decodes each written animation. It compares every frame's
 * delay with that frame's duration at the chosen speed, and each element's centre pixel with the
 * profile's preview. Refusals must exit 1 with a message and write nothing, and the window
 * commands must follow the selected glowshow.
 */
#include "CommandRun.h"
#include "EditorFixture.h"

#include "AnimationHelpers.h"

#include "cli/CommandLine.h"
#include "preview/BitmapPictureSink.h"
#include "playback/Playback.h"
#include "preview/QtDrawingSurface.h"
#include "profiles/IniFile.h"
#include "profiles/Skin.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QListWidget>

using editor_test::EditorFixture;

namespace {

// Frame i lasts 80 + 10i ms except frame 2, which lasts 0: 80, 90, 0, 110, 120, 130. Each colour
// part is taken modulo 16, so frame 0, element 1 is (1, 5, 0).
model::TDocument showDocument()
{
    model::TDocument doc;
    doc.Glowshows.resize(4);
    model::TGlowshow &normal = doc.Glowshows[0];
    normal.Id = 0x0A;
    normal.Kind = model::KindNormal;
    for (int i = 0; i < 6; ++i) {
        model::TFrame f;
        f.Duration = std::uint16_t(i == 2 ? 0 : 80 + 10 * i);
        for (std::uint8_t n = 1; n <= 6; ++n)
            f.Entries.push_back(
                {n, std::uint8_t((i * 3 + n) % 16), std::uint8_t((i + n * 5) % 16), std::uint8_t(i % 16)});
        f.EntryCount = 6;
        normal.Frames.push_back(f);
    }
    normal.FrameCount = 6;
    doc.Glowshows[1].Kind = model::KindRhythm;
    doc.Glowshows[1].Id = 0x0B;
    doc.Glowshows[2].Kind = model::KindNormal; // no frames
    doc.Glowshows[2].Id = 0x0C;
    // A copy of glowshow 0 under id 0x80 that repeats; exports of it loop.
    doc.Glowshows[3] = normal;
    doc.Glowshows[3].Id = 0x80;
    doc.Glowshows[3].Repeating = 1;
    doc.GlowFile.GlowshowCount = 4;
    return doc;
}

// Decodes the written file into its frames, each frame's delay in ms and the loop count.
testing_support::DecodedAnimation decode(const QString &path)
{
    QImageReader reader(path);
    return testing_support::decodeAnimation(reader);
}

class ExportTest : public EditorFixture {
protected:
    editor_test::CommandRun runExport(std::vector<std::string> args)
    {
        // Prepends the switch, giving the form --export IN GLOWSHOW OUT followed by options.
        args.insert(args.begin(), "--export");
        return editor_test::runCommand(std::move(args));
    }
    std::string p(const char *name) const { return path(QString::fromLatin1(name)).toStdString(); }
};

} // namespace

TEST_F(ExportTest, CommandLineFilesPlayLikeThePreviewOfTheProfile)
{
    const QString in = writePat("show.pat", showDocument());
    const model::TDocument doc = showDocument();
    // What the preview shows of the five visible frames with a profile's skin and elements.
    struct Preview {
        profiles::TProfile profile;
        std::vector<QImage> shown;
    };
    // Renders each of glowshow 0's six frames with the named profile's skin and element colours.
    // It keeps a copy of the picture for each of the five frames whose duration is not 0.
    auto preview = [&doc](const char *name) {
        Preview p;
        p.profile.ProfileName = name;
        preview::QtDrawingSurface surface;
        preview::BitmapPictureSink pictures(surface);
        profiles::ALoadProfilePics(p.profile, GLOW_DATA_DIR "/", pictures);
        const auto elements =
            profiles::readElements(profiles::IniFile::load(profiles::profilePath(GLOW_DATA_DIR "/", name, "eng")));
        // Element n takes the colour of entry n - 1 in the profile file's element list.
        for (int n = 1; n <= 6; ++n)
            p.profile.ElementColors[n] = elements[std::size_t(n - 1)].color;
        profiles::PerElement<bool> lit;
        for (std::uint8_t i = 0; i < 6; ++i) {
            preview::drawGlowshowFrame(surface, p.profile, doc.Glowshows[0], i, lit);
            if (doc.Glowshows[0].Frames[i].Duration != 0)
                p.shown.push_back(surface.backBuffer().copy());
        }
        return p;
    };
    // The first argument picks the glowshow by position or by hex id. The expected loop count is 0
    // for a single play. It is -1, QImageReader's value for looping forever, when --loop is given
    // or the glowshow repeats (id:80, position 3).
    const struct {
        std::vector<std::string> args;
        const char *out;
        int loopCount;
        int percent;
        const char *profile; // the settings hold none: the default
    } cases[] = {
        {{"0"}, "a.gif", 0, 100, "Motorola (All Models)"},
        {{"id:0a", "--loop", "--speed", "50"}, "b.webp", -1, 50, "Motorola (All Models)"},
        {{"id:80", "--profile", "Motorola Lumen X1"}, "c.gif", -1, 100, "Motorola Lumen X1"}, // repeats
        {{"3", "--speed", "200", "--profile", "Motorola Pico S2"}, "d.webp", -1, 200, "Motorola Pico S2"},
        {{"0", "--profile", "Motorola Pico S2"}, "e.gif", 0, 100, "Motorola Pico S2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.out);
        const Preview expected = preview(c.profile);
        const std::vector<QImage> &shown = expected.shown;
        const profiles::TProfile &profile = expected.profile;
        // Arguments go IN, GLOWSHOW, OUT, then the options.
        std::vector<std::string> args{in.toStdString(), c.args[0], p(c.out)};
        args.insert(args.end(), c.args.begin() + 1, c.args.end());
        const editor_test::CommandRun r = runExport(args);
        ASSERT_EQ(r.code, 0) << r.err;
        const testing_support::DecodedAnimation d = decode(path(QString::fromLatin1(c.out)));
        EXPECT_EQ(d.loopCount, c.loopCount);
        ASSERT_EQ(d.frames.size(), shown.size());
        int exact = 0, played = 0;
        const bool gif = QString::fromLatin1(c.out).endsWith(QLatin1String(".gif"));
        // i walks the pictures and frame walks the glowshow's frames. The zero-length frame has no
        // picture, so at i = 2 frame moves on to 3 (110 ms).
        for (std::size_t i = 0, frame = 0; i < shown.size(); ++i, ++frame) {
            if (doc.Glowshows[0].Frames[frame].Duration == 0)
                ++frame;
            // Speed is a percentage: at 50 the 80 ms frame is expected to last 160 ms, at 200 it
            // lasts 40 ms.
            const int ms = doc.Glowshows[0].Frames[frame].Duration * 100 / c.percent;
            exact += ms;
            played += d.delays[i];
            // GIF delays are in hundredths of a second, so one may be 10 ms off, but the running
            // total must stay within 5 ms of the exact one; WebP must match exactly.
            EXPECT_LE(std::abs(d.delays[i] - ms), gif ? 10 : 0) << i;
            EXPECT_LE(std::abs(played - exact), gif ? 5 : 0) << i;
            for (int n = 1; n <= 6; ++n) {
                // Elements the profile lacks or gives no shape are not checked; the others are
                // compared at the centre of their first shape.
                if (!profile.ElementAvailable[n] || profile.Shapes[n].empty())
                    continue;
                const profiles::TCoord &s = profile.Shapes[n].front();
                const QPoint centre((s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2);
                EXPECT_EQ(d.frames[i].pixel(centre), shown[i].pixel(centre)) << "frame " << i << " element " << n;
            }
        }
    }
}

TEST_F(ExportTest, CommandLineRefusalsExitOneAndWriteNothing)
{
    const QString in = writePat("show.pat", showDocument());
    const std::string file = in.toStdString();
    // Each case names text the error must contain: missing input, a position or id with no
    // glowshow, or a rhythm or empty glowshow. Others are an extension other than .gif or .webp, a
    // refused --speed, --scale or --profile, a folder that does not exist, and a missing OUT.
    const struct {
        std::vector<std::string> args;
        const char *error;
    } cases[] = {
        {{p("absent.pat"), "0", p("out.gif")}, "File not found"},
        {{file, "4", p("out.gif")}, "no glowshow 4"},
        {{file, "id:FF", p("out.gif")}, "no glowshow id:FF"},
        {{file, "x", p("out.gif")}, "no glowshow x"},
        {{file, "1", p("out.gif")}, "rhythm glowshow"},
        {{file, "2", p("out.webp")}, "nothing to animate"},
        {{file, "0", p("out.bmp")}, "unknown file type"},
        {{file, "0", p("out")}, "unknown file type"},
        {{file, "0", p("out.gif"), "--speed", "5"}, "--speed"},
        {{file, "0", p("out.png"), "--scale", "0"}, "--scale"},
        {{file, "0", p("out.gif"), "--profile", "Nokia"}, "no profile \"Nokia\""},
        {{file, "0", p("nofolder/out.gif")}, "Invalid filename"},
        {{file, "0"}, "usage: --export IN GLOWSHOW OUT"},
    };
    for (const auto &c : cases) {
        const editor_test::CommandRun r = runExport(c.args);
        EXPECT_EQ(r.code, 1) << c.error;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        // path({}) is the temporary folder itself; no out* file may appear there.
        EXPECT_TRUE(QDir(path({})).entryList({"out*"}).isEmpty()) << c.error;
    }
}

TEST_F(ExportTest, WindowActionsFollowTheSelectedGlowshow)
{
    startWith(showDocument());
    // Only the rhythm glowshow, row 1, disables the animation command; the storyboard command
    // stays enabled on every row, the empty one included.
    const struct {
        int row;
        bool animation, storyboard;
    } cases[] = {{0, true, true}, {1, false, true}, {2, true, true}, {3, true, true}};
    for (const auto &c : cases) {
        widget<QListWidget>("ListBox1")->setCurrentRow(c.row);
        EXPECT_EQ(action("AExportAnimation")->isEnabled(), c.animation) << c.row;
        EXPECT_EQ(action("AExportStoryboard")->isEnabled(), c.storyboard) << c.row;
    }
    // Row 2 has no frames: the command says so and asks for no name.
    widget<QListWidget>("ListBox1")->setCurrentRow(2);
    // Queued before the trigger so the box is counted in modalsSeen rather than unexpectedModals.
    acceptNextMessageBox();
    trigger(action("AExportAnimation"));
    ASSERT_EQ(modalsSeen.size(), 1u);
    EXPECT_TRUE(modalsSeen[0].text.contains("nothing to animate")) << modalsSeen[0].text.toStdString();
    // No export suggestion recorded means the file dialog was never asked.
    EXPECT_TRUE(dialogs.exportSuggestions.isEmpty());
}

TEST_F(ExportTest, WindowWritesTheChosenFileOrKeepsTheOldOne)
{
    startWith(showDocument());
    const QString old = writeBytes("old.gif", "old bytes");
    // Owner-read-only, so the export that picks this name fails with "File access denied" and the
    // old bytes remain.
    QFile::setPermissions(old, QFile::ReadOwner);
    const struct {
        int row;
        QAction *action;
        QString name;
        const char *format; // nullptr: refused with this message
        const char *message;
    } cases[] = {
        {0, action("AExportAnimation"), path("w.gif"), "gif", nullptr},
        {3, action("AExportAnimation"), path("w.webp"), "webp", nullptr},
        {1, action("AExportStoryboard"), path("w.png"), "png", nullptr},
        {0, action("AExportAnimation"), path("w.png"), nullptr, "an animation is saved as .gif or .webp"},
        {0, action("AExportStoryboard"), path("s.gif"), nullptr, "a storyboard is saved as .png"},
        {0, action("AExportAnimation"), old, nullptr, "File access denied"},
    };
    for (const auto &c : cases) {
        widget<QListWidget>("ListBox1")->setCurrentRow(c.row);
        dialogs.exportNames = {c.name};
        // Each refusal must add exactly one box to those seen so far.
        const std::size_t boxes = modalsSeen.size();
        if (c.message)
            acceptNextMessageBox();
        trigger(c.action);
        if (c.format) {
            // QImageReader reports the format it finds in the written file.
            QImageReader reader(c.name);
            EXPECT_EQ(reader.format(), c.format);
            EXPECT_FALSE(reader.read().isNull()) << c.name.toStdString();
        } else {
            ASSERT_EQ(modalsSeen.size(), boxes + 1) << c.message;
            EXPECT_TRUE(modalsSeen.back().text.contains(c.message)) << modalsSeen.back().text.toStdString();
        }
    }
    EXPECT_EQ(fileBytes(old), "old bytes");
    EXPECT_FALSE(QFile::exists(path("s.gif")));
    // The first suggestion, made for row 0, joins the opened file's name with the glowshow's id in
    // hex: show.pat and 0x0A give show-0A.gif.
    EXPECT_EQ(dialogs.exportSuggestions.first(), "show-0A.gif");
    EXPECT_TRUE(unexpectedModals.empty());
}
