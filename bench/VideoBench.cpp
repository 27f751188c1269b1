/*
 * Times the program's video export of a 3-minute glowshow with its song against an ffmpeg command
 * that encodes the same pictures and the same song. It needs ffmpeg on the PATH and a loadable
 * sound module; without the module the benchmark skips. Setup loads the default profile's pictures
 * into a drawing surface. From these, every frame the export draws is saved as a BMP before
 * timing, so the floor pays only for encoding.
 */
#include "BenchSupport.h"

#include "audio/api/SoundModule.h"
#include "export/VideoExport.h"
#include "export/VideoFrames.h"
#include "preview/BitmapPictureSink.h"
#include "preview/QtDrawingSurface.h"
#include "profiles/Skin.h"

#include <QFile>
#include <QGuiApplication>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace {

constexpr int Seconds = 180;
constexpr int Fps = 30;

// A 3-minute stereo song: a tone with a beat, 16-bit WAV.
void writeSong(const std::string &path)
{
    // The lavfi source is two channels split by '|': a 440 Hz tone on for the first 0.1 s of every
    // 0.5 s, and a steady 660 Hz tone. The escaped commas keep ffmpeg from splitting the
    // expression.
    const std::string command = "ffmpeg -nostdin -loglevel error -y -f lavfi -i \"aevalsrc=0.3*sin(2*PI*440*t)*"
                                "lt(mod(t\\,0.5)\\,0.1)|0.3*sin(2*PI*660*t):s=44100:d=" +
                                std::to_string(Seconds) + "\" -c:a pcm_s16le " + path;
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("ffmpeg could not make the benchmark's song");
}

struct Setup {
    profiles::TProfile profile;
    preview::QtDrawingSurface surface;
    model::TDocument doc = bench::largestDocument();
    Setup()
    {
        // The name is set before loading, because loading picks the pictures by profile name.
        profile.ProfileName = profiles::DefaultProfileName;
        preview::BitmapPictureSink pictures(surface);
        profiles::ALoadProfilePics(profile, GLOW_DATA_DIR, pictures);
    }
};

// The program's export of 3 minutes at 30 pictures a second with its song, against the ffmpeg
// command line encoding the same pictures (written as BMP files beforehand, not timed) and the
// same song with the same encoders and settings. Arguments: 0 WebM, 1 MP4.
void BM_VideoExport(benchmark::State &state)
{
    const bool mp4 = state.range(0) == 1;
    const audio::LoadedSoundModule sound = audio::loadSoundModule();
    if (!sound.api) {
        state.SkipWithError(sound.error.c_str());
        return;
    }
    const std::string folder = bench::makeTempDir("video");
    const std::string song = folder + "/song.wav";
    writeSong(song);
    Setup setup;
    model::TGlowshow g = setup.doc.Glowshows.front();
    g.Repeating = 1;
    // The export reads the song from the glowshow's own path.
    g.Song.Path = song;
    editor::ExportSetup exportSetup;
    exportSetup.profile = &setup.profile;
    exportSetup.images = &setup.surface.images();
    // Every text key maps to itself, so no language file is needed.
    exportSetup.text = [](std::string_view key) { return QString::fromLatin1(key.data(), qsizetype(key.size())); };

    // The floor's pictures: the very ones the export draws.
    exporting::GlowshowPictures pictures(g, setup.profile, setup.surface.images(), {}, true);
    // 180 * 30 = 5400 pictures, named 00000.bmp to 05399.bmp for the %05d pattern. Picture 45 is
    // taken at 45 * 1000 / 30 = 1500 ms.
    for (int k = 0; k < Seconds * Fps; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "/%05d.bmp", k);
        pictures.at(std::int64_t(k) * 1000 / Fps).save(QString::fromStdString(folder + name));
    }
    const std::string video = mp4 ? "-c:v libx264 -preset veryfast -crf 20 -pix_fmt yuv420p"
                                  : "-c:v libvpx-vp9 -crf 30 -b:v 0 -deadline good -cpu-used 5 -row-mt 1 "
                                    "-pix_fmt yuv420p";
    const std::string audioCodec = mp4 ? "-c:a aac -b:a 160k" : "-c:a libopus -b:a 128k";
    const std::string out = folder + (mp4 ? "/ffmpeg.mp4" : "/ffmpeg.webm");
    // The pad filter rounds both sides up to even (801x601 becomes 802x602), as yuv420p needs;
    // -shortest ends at the shorter stream.
    const std::string floorCommand = "ffmpeg -nostdin -loglevel error -y -framerate " + std::to_string(Fps) + " -i " +
                                     folder + "/%05d.bmp -i " + song + " " + video +
                                     " -vf 'pad=ceil(iw/2)*2:ceil(ih/2)*2' " + audioCodec + " -shortest " + out;
    const QString ours = QString::fromStdString(folder + (mp4 ? "/ours.mp4" : "/ours.webm"));
    bench::PathAndFloor timing;
    audio::Progress progress;
    for (auto _ : state) {
        timing.project(
            [&] { editor::exportVideo(*sound.api, g, QStringLiteral("0"), ours, exportSetup, {}, progress); });
        timing.floor([&] {
            if (std::system(floorCommand.c_str()) != 0)
                state.SkipWithError("ffmpeg failed");
        });
    }
    timing.report(state, "export_per_ffmpeg");
    state.counters["video_seconds"] = Seconds;
    bench::removeTree(folder);
}
// One iteration each, since one export of 3 minutes of video is already long.
BENCHMARK(BM_VideoExport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // Set before the application is made, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
