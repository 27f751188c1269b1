/*
 * Turns a glowshow into a video file. It first refuses a file type other than webm or mp4, a
 * glowshow whose Kind is not KindNormal, and one with nothing visible. It then decodes the song if
 * one is wanted and steps through the video one picture per frame. For each frame it asks
 * GlowshowPictures for the picture at that frame's time, in rising order. It hands that picture to
 * the sink from SoundApi, together with the song samples that SongAtOffset maps onto that frame.
 * Progress covers decoding first and then the pictures, and finish() runs only after the last
 * frame.
 */
#include "export/VideoExport.h"

#include "audio/api/Pcm.h"
#include "export/VideoFrames.h"
#include "preview/DrawingSurface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace editor {

// Goes by the text after the last dot, in any case: "show.MP4" gives Mp4, "a.b.webm" gives WebM,
// and "show.mov" or a name with no dot gives no format.
std::optional<audio::VideoFormat> videoFormatOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("webm"))
        return audio::VideoFormat::WebM;
    if (suffix == QLatin1String("mp4"))
        return audio::VideoFormat::Mp4;
    return std::nullopt;
}

namespace {

// Sample `n` of the video's sound: the song's sample n + offset, silence outside the song.
class SongAtOffset {
public:
    SongAtOffset(const audio::Pcm &song, std::int64_t offsetSamples) : mSong(song), mOffset(offsetSamples) {}

    // Samples first..last-1 of the video as interleaved stereo.
    void copy(std::int64_t first, std::int64_t last, std::vector<float> &stereo) const
    {
        // Starts from all zeros, so samples outside the song stay silent and the chunk always
        // holds two floats per requested sample.
        stereo.assign(std::size_t(last - first) * 2, 0.0f);
        const std::int64_t songFrames = mSong.frameCount();
        const int channels = mSong.channels;
        // Starting at -mOffset skips video samples before the song begins: with an offset of -100
        // samples, video samples 0..99 stay silent. The second condition stops at the song's last
        // frame.
        for (std::int64_t n = std::max(first, -mOffset); n < last && n + mOffset < songFrames; ++n) {
            const float *in = mSong.samples.data() + std::size_t((n + mOffset) * channels);
            float *out = stereo.data() + std::size_t(n - first) * 2;
            out[0] = in[0];
            // A mono song goes to both sides; with more channels only the first two are taken,
            // stepping through the samples by the channel count.
            out[1] = channels > 1 ? in[1] : in[0];
        }
    }

private:
    const audio::Pcm &mSong;
    std::int64_t mOffset;
};

} // namespace

void exportVideo(audio::SoundApi &sound, const model::TGlowshow &glowshow, const QString &label,
                 const QString &fileName, const ExportSetup &setup, const VideoOptions &options,
                 audio::Progress &progress)
{
    const std::optional<audio::VideoFormat> format = videoFormatOf(fileName);
    if (!format)
        throw std::runtime_error(setup.text("ExportNotVideo").arg(QDir::toNativeSeparators(fileName)).toStdString());
    if (glowshow.Kind != model::KindNormal)
        throw std::runtime_error(setup.text("ExportRhythmAnimation").arg(label).toStdString());
    if (!exporting::hasVisibleFrames(glowshow, setup.speed))
        throw std::runtime_error(setup.text("ExportNoFrames").arg(label).toStdString());

    const bool withSong = options.withSong && !glowshow.Song.Path.empty();
    // Decoding takes a small part of an export's time; encoding the pictures the rest.
    const double readShare = withSong ? 0.1 : 0.0;
    audio::Song song;
    if (withSong) {
        audio::ProgressStage reading(progress, 0.0, readShare);
        song = sound.readSong(glowshow.Song.Path, reading);
    }
    const bool loop = setup.loopSwitch || model::loops(glowshow);
    exporting::GlowshowPictures pictures(glowshow, *setup.profile, *setup.images, setup.speed, loop);

    // Milliseconds become sample positions. The song's length minus this offset is the sound kept,
    // and the max with 1 keeps at least one sample, and so one picture, when the offset reaches
    // past the song's end.
    const std::int64_t offset = std::int64_t(glowshow.Song.OffsetMs) * audio::SampleRate / 1000;
    const std::int64_t samples = std::max<std::int64_t>(
        withSong ? song.stereo.frameCount() - offset : pictures.length() * audio::SampleRate / 1000, 1);
    const int fps = options.fps;
    // Rounds up, so a partial frame still gets a picture: at 30 fps, exactly 2.5 seconds of
    // samples gives 75 pictures, and one sample more gives 76.
    const std::int64_t count = (samples * fps + audio::SampleRate - 1) / audio::SampleRate;

    audio::VideoSpec spec;
    spec.path = QFile::encodeName(fileName).toStdString();
    spec.format = *format;
    spec.width = preview::SurfaceWidth;
    spec.height = preview::SurfaceHeight;
    spec.scale = setup.scale;
    spec.fps = fps;
    spec.withSound = withSong;
    const std::unique_ptr<audio::VideoSink> sink = sound.openVideo(spec);
    const SongAtOffset songAtOffset(song.stereo, offset);
    std::vector<float> chunk;
    QImage converted;
    for (std::int64_t k = 0; k < count; ++k) {
        if (progress.cancelled())
            throw audio::Cancelled();
        // A frame change at c ms lands on the first picture that starts at or after c.
        const QImage *picture = &pictures.at(k * 1000 / fps);
        // The sink reads 32-bit pixels row by row with the given stride; `converted` lives outside
        // the loop so the pointer stays valid through addPicture.
        if (picture->format() != QImage::Format_RGB32) {
            converted = picture->convertToFormat(QImage::Format_RGB32);
            picture = &converted;
        }
        sink->addPicture(reinterpret_cast<const std::uint32_t *>(picture->constBits()), int(picture->bytesPerLine()));
        if (withSong) {
            // The sound spanning this picture, clipped at `samples` so that the last chunk ends
            // where the kept sound does.
            songAtOffset.copy(audio::pictureStart(k, fps, audio::SampleRate),
                              std::min(audio::pictureStart(k + 1, fps, audio::SampleRate), samples), chunk);
            sink->addSound(chunk);
        }
        // With a song, decoding filled 0 to 0.1 and the pictures fill the rest, so half of the
        // pictures reports 0.1 + 0.9 × 0.5 = 0.55.
        progress.report(readShare + (1.0 - readShare) * double(k + 1) / double(count));
    }
    sink->finish();
}

} // namespace editor
