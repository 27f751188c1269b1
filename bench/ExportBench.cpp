/*
 * Benchmarks exporting the first glowshow of the largest document with the shipped default skin.
 * The GIF export is timed against drawing the same frames without encoding, and the output size is
 * compared with an optimised ImageMagick GIF of the same frames and with the program's WebP. Skin
 * loads the skin's pictures into a Qt drawing surface, and both benchmarks draw from it. main
 * switches Qt to the offscreen platform before creating the application, so no display is needed.
 */
#include "BenchSupport.h"

#include "export/Animation.h"
#include "export/AnimationWriters.h"
#include "preview/BitmapPictureSink.h"
#include "preview/FrameDrawing.h"
#include "preview/QtDrawingSurface.h"
#include "profiles/Skin.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QProcess>

#include <filesystem>

namespace {

// The shipped default skin: six full-colour elements, four of them with circle shapes.
struct Skin {
    profiles::TProfile profile;
    preview::QtDrawingSurface surface;
    Skin()
    {
        profile.ProfileName = profiles::DefaultProfileName;
        preview::BitmapPictureSink pictures(surface);
        // The pictures in GLOW_DATA_DIR are loaded through a sink that wraps surface; the
        // benchmarks later take surface.images() as the skin's pictures.
        profiles::ALoadProfilePics(profile, GLOW_DATA_DIR, pictures);
    }
};

const model::TGlowshow &largestGlowshow()
{
    // Built once, on the first call, and shared by both benchmarks, so building the document stays
    // out of every timed pass.
    static const model::TDocument doc = bench::largestDocument();
    return doc.Glowshows.front();
}

// Export of the largest normal glowshow as GIF against drawing its 255 frames alone.
void BM_GifExport(benchmark::State &state)
{
    Skin skin;
    const model::TGlowshow &g = largestGlowshow();
    bench::PathAndFloor timing;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // As the program exports: each frame encoded as soon as it is drawn.
        timing.project([&] {
            // The encoder is sized to the preview surface, and each frame is handed to it from the
            // render callback, so encoding overlaps drawing.
            exporting::GifEncoder gif(QSize(preview::SurfaceWidth, preview::SurfaceHeight), true);
            exporting::renderAnimation(g, skin.profile, skin.surface.images(), {},
                                       [&gif](const exporting::AnimationFrame &frame) { gif.add(frame); });
            // Only the last pass's byte count is kept; every pass encodes the same frames.
            bytes = std::size_t(gif.finish().size());
        });
        timing.floor([&] {
            profiles::PerElement<bool> lit;
            for (int i = 0; i < g.FrameCount; ++i)
                preview::drawGlowshowFrame(skin.surface, skin.profile, g, std::uint8_t(i), lit);
            // Touches the back buffer so the drawing passes cannot be optimised away.
            benchmark::DoNotOptimize(skin.surface.backBuffer().constBits());
        });
    }
    timing.report(state, "export_per_drawing");
    state.counters["gif_bytes"] = double(bytes);
}

// Every picture of a GIF as Qt's reader composes it.
std::vector<QImage> decodedGif(const QString &fileName)
{
    QImageReader reader(fileName, "gif");
    std::vector<QImage> frames;
    QImage image;
    // read returns false at the end of the file or on an error. Every frame is converted to RGB32,
    // so the == comparison sees pixels only, not differing image formats.
    while (reader.read(&image))
        frames.push_back(image.convertToFormat(QImage::Format_RGB32));
    return frames;
}

bool isImageMagick()
{
    QProcess version;
    version.start(QStringLiteral("convert"), {QStringLiteral("-version")});
    // Checks the version text because another program named convert would not understand the
    // arguments built below. A process that fails to start or finish counts as not ImageMagick.
    return version.waitForFinished() && version.readAllStandardOutput().contains("ImageMagick");
}

// Sizes: our GIF against ImageMagick's optimised GIF of the same frames with the same delays,
// and our WebP. Both GIFs are written to files of their own and decoded again: a size
// comparison means something only if both show the same pictures.
void BM_AnimationSize(benchmark::State &state)
{
    Skin skin;
    const model::TGlowshow &g = largestGlowshow();
    const std::string dir = bench::makeTempDir("export");
    const QString folder = QString::fromStdString(dir);
    // Skipping before the loop means the loop body does not run, but the directory is still
    // removed below.
    if (!isImageMagick())
        state.SkipWithError("convert is not ImageMagick's");
    for (auto _ : state) {
        const exporting::Animation a = exporting::renderAnimation(g, skin.profile, skin.surface.images(), {}, true);
        const QString ours = folder + QStringLiteral("/ours.gif");
        const QString magick = folder + QStringLiteral("/imagemagick.gif");
        const QByteArray gif = exporting::encodeGif(a);
        QFile file(ours);
        if (!file.open(QIODevice::WriteOnly) || file.write(gif) != gif.size()) {
            state.SkipWithError("cannot write our GIF");
            break;
        }
        file.close();
        const QByteArray webp = exporting::encodeWebp(a);

        std::vector<int> milliseconds;
        for (const exporting::AnimationFrame &f : a.frames)
            milliseconds.push_back(f.milliseconds);
        // The millisecond durations are turned into GIF delays, and the same delays are given to
        // ImageMagick, so both files carry identical timing.
        const std::vector<int> delays = exporting::gifDelays(milliseconds);
        // One canvas is reused: each frame is painted onto it and saved as its own PNG.
        QImage canvas(a.size, QImage::Format_RGB32);
        QStringList args;
        for (std::size_t i = 0; i < a.frames.size(); ++i) {
            exporting::paintFrame(canvas, a.frames[i]);
            // A three-digit zero-padded index, for example frame007.png, keeps the files in frame
            // order.
            const QString name = folder + QStringLiteral("/frame%1.png").arg(i, 3, 10, QLatin1Char('0'));
            canvas.save(name);
            args << QStringLiteral("-delay") << QString::number(delays[i]) << name;
        }
        // -loop 0 loops forever, and -layers Optimize lets ImageMagick crop and reuse unchanged
        // areas between frames.
        args << QStringLiteral("-loop") << QStringLiteral("0") << QStringLiteral("-layers")
             << QStringLiteral("Optimize") << magick;
        if (QProcess::execute(QStringLiteral("convert"), args) != 0) {
            state.SkipWithError("ImageMagick's convert did not run");
            break;
        }
        const std::vector<QImage> oursShown = decodedGif(ours), magickShown = decodedGif(magick);
        // Sizes are reported only if both files decode to the same number of frames with identical
        // pixels.
        if (oursShown.size() != a.frames.size() || oursShown != magickShown) {
            state.SkipWithError("the two GIFs do not show the same pictures");
            break;
        }
        const double magickBytes = double(QFileInfo(magick).size());
        state.counters["gif_bytes"] = double(QFileInfo(ours).size());
        state.counters["webp_bytes"] = double(webp.size());
        state.counters["imagemagick_bytes"] = magickBytes;
        state.counters["gif_per_imagemagick"] = double(QFileInfo(ours).size()) / magickBytes;
        // Measured against the in-memory GIF, which is the same bytes written to ours.gif.
        state.counters["webp_per_gif"] = double(webp.size()) / double(gif.size());
        state.counters["frames"] = double(a.frames.size());
    }
    // Reached after a break too, so failed runs also remove their PNGs and GIFs.
    bench::removeTree(dir);
}

} // namespace

BENCHMARK(BM_GifExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);
// A single iteration is enough, since these are size counters, not timings.
BENCHMARK(BM_AnimationSize)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char **argv)
{
    // Must be set before QGuiApplication exists, because the platform plugin is chosen when the
    // application is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QGuiApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
