/*
 * Encodes RGB pictures, and stereo float sound when asked for, into an MP4 (H.264 and AAC) or WebM
 * (VP9 and Opus) file through FFmpeg. The constructor creates the container, the video encoder and
 * scaler, and optionally the sound encoder, resampler and FIFO, then writes the header to a
 * ".part" file. addPicture and addSound then feed the encoders. finish drains both encoders,
 * writes the trailer and renames the file into place. Pictures are timed on the song's sample
 * clock. A writer destroyed before finish completes removes its temporary file.
 */
#include "audio/VideoWriter.h"

#include "audio/api/AudioError.h"
#include "audio/api/Pcm.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace audio {
namespace {

std::string ffmpegText(int err)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    // The zero-filled buffer keeps the text a valid string even if av_strerror writes nothing.
    av_strerror(err, text, sizeof text);
    return text;
}

struct CodecFree {
    // The FFmpeg free functions taking a pointer-to-pointer get the local copy, so the smart
    // pointer's own value is untouched.
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct SwsFree {
    void operator()(SwsContext *s) const { sws_freeContext(s); }
};
struct SwrFree {
    void operator()(SwrContext *s) const { swr_free(&s); }
};
struct FifoFree {
    void operator()(AVAudioFifo *f) const { av_audio_fifo_free(f); }
};

using CodecPtr = std::unique_ptr<AVCodecContext, CodecFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;

// Even, as 4:2:0 chroma needs.
int evenUp(int n)
{
    // Adds the low bit: 7 becomes 8, and 8 stays 8.
    return n + (n & 1);
}

class VideoWriter final : public VideoSink {
public:
    explicit VideoWriter(const VideoSpec &spec) : mSpec(spec)
    {
        // Writing goes to path + ".part", so a failed or abandoned run leaves nothing at the final
        // path.
        mOutput.temporary = spec.path + ".part";
        const std::string &temporary = mOutput.temporary;
        // Sizes are multiplied by scale, so zero or negative sizes, a scale below 1 or no frame
        // rate leave nothing to encode.
        if (spec.width <= 0 || spec.height <= 0 || spec.scale < 1 || spec.fps <= 0)
            fail("no picture to write");
        const char *container = spec.format == VideoFormat::WebM ? "webm" : "mp4";
        // The container is named explicitly because the temporary name's .part extension would not
        // identify it.
        check(avformat_alloc_output_context2(&mOutput.format, nullptr, container, temporary.c_str()), "cannot write");
        mFormat = mOutput.format;
        openVideo();
        // All streams must exist before the header is written, so the sound encoder is opened now
        // rather than on the first sound.
        if (spec.withSound)
            openSound();
        check(avio_open(&mFormat->pb, temporary.c_str(), AVIO_FLAG_WRITE), "cannot be written");
        check(avformat_write_header(mFormat, nullptr), "cannot be written");
        mPacket.reset(av_packet_alloc());
    }

    void addPicture(const std::uint32_t *pixels, int strideBytes) override
    {
        // The encoder may still reference the previous picture's buffer, so the frame is made
        // writable before the scaler overwrites it.
        check(av_frame_make_writable(mPicture.get()), "cannot encode");
        const std::uint8_t *source[1] = {reinterpret_cast<const std::uint8_t *>(pixels)};
        const int sourceStride[1] = {strideBytes};
        sws_scale(mScaler.get(), source, sourceStride, 0, mSpec.height, mPicture->data, mPicture->linesize);
        padPicture();
        // The time is a sample number derived from the picture's index and the frame rate,
        // matching the video time base of 1/SampleRate.
        mPicture->pts = pictureStart(mPictures++, mSpec.fps, SampleRate);
        encode(mVideo.get(), mVideoStream, mPicture.get());
    }

    void addSound(std::span<const float> stereo) override
    {
        if (!mSound || stereo.empty())
            return;
        // Samples are interleaved left and right, so 2048 floats are 1024 frames.
        const int frames = int(stereo.size() / 2);
        const auto *in = reinterpret_cast<const std::uint8_t *>(stereo.data());
        convertSound(&in, frames);
    }

    void finish() override
    {
        // A null frame drains the video encoder.
        encode(mVideo.get(), mVideoStream, nullptr);
        if (mSound) {
            // The sound is drained in order: the resampler's buffered samples, then the FIFO's
            // short remainder, then the encoder.
            convertSound(nullptr, 0);
            sendSound(true);
            encode(mSound.get(), mSoundStream, nullptr);
        }
        check(av_write_trailer(mFormat), "cannot be written");
        // Closing before the rename flushes every byte to the temporary file first.
        check(avio_closep(&mFormat->pb), "cannot be written");
        std::error_code error;
        std::filesystem::rename(mOutput.temporary, mSpec.path, error);
        if (error)
            fail("cannot be written: " + error.message());
        // This is set last, so any throw above leaves it false and the destructor deletes the
        // temporary file.
        mOutput.finished = true;
    }

private:
    [[noreturn]] void fail(const std::string &why) const { throw AudioError(mSpec.path + ": " + why); }

    void check(int result, const char *what) const
    {
        // FFmpeg reports errors as negative codes, while zero and positive results pass.
        if (result < 0)
            fail(std::string(what) + ": " + ffmpegText(result));
    }

    CodecPtr openEncoder(const char *name)
    {
        const AVCodec *codec = avcodec_find_encoder_by_name(name);
        if (!codec)
            fail(std::string("this FFmpeg has no ") + name + " encoder");
        CodecPtr context(avcodec_alloc_context3(codec));
        // Containers that keep codec setup in the header need this flag set before the encoder is
        // opened.
        if (mFormat->oformat->flags & AVFMT_GLOBALHEADER)
            context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // A thread count of 0 lets the encoder choose.
        context->thread_count = 0;
        return context;
    }

    AVStream *addStream(AVCodecContext *context)
    {
        AVStream *stream = avformat_new_stream(mFormat, nullptr);
        if (!stream)
            fail("cannot write");
        check(avcodec_parameters_from_context(stream->codecpar, context), "cannot write");
        // This is only a request, since the muxer may choose another time base at the header;
        // encode therefore rescales every packet.
        stream->time_base = context->time_base;
        return stream;
    }

    void openVideo()
    {
        mVideo = openEncoder(videoEncoderName(mSpec.format));
        AVCodecContext *v = mVideo.get();
        mScaledWidth = mSpec.width * mSpec.scale;
        mScaledHeight = mSpec.height * mSpec.scale;
        v->width = evenUp(mScaledWidth);
        v->height = evenUp(mScaledHeight);
        v->pix_fmt = AV_PIX_FMT_YUV420P;
        // The sample clock: every picture's time is a sample number.
        v->time_base = {1, SampleRate};
        v->framerate = {mSpec.fps, 1};
        // Key frames come at most two seconds apart.
        v->gop_size = mSpec.fps * 2;
        // These BT.601 limited-range tags match the ITU601 coefficients given to the scaler below,
        // so players undo the same conversion.
        v->colorspace = AVCOL_SPC_SMPTE170M;
        v->color_primaries = AVCOL_PRI_SMPTE170M;
        v->color_trc = AVCOL_TRC_SMPTE170M;
        v->color_range = AVCOL_RANGE_MPEG;
        AVDictionary *options = nullptr;
        if (mSpec.format == VideoFormat::WebM) {
            // Quality-targeted VP9 uses a crf with bitrate 0.
            av_dict_set(&options, "crf", "30", 0);
            av_dict_set(&options, "b", "0", 0);
            av_dict_set(&options, "deadline", "good", 0);
            av_dict_set(&options, "cpu-used", "5", 0);
            av_dict_set(&options, "row-mt", "1", 0);
        } else {
            av_dict_set(&options, "preset", "veryfast", 0);
            av_dict_set(&options, "crf", "20", 0);
        }
        const int opened = avcodec_open2(v, v->codec, &options);
        // avcodec_open2 removes the options it used; whatever remains is freed here in either
        // case.
        av_dict_free(&options);
        check(opened, "cannot open the video encoder");
        mVideoStream = addStream(v);

        mPicture.reset(av_frame_alloc());
        mPicture->format = v->pix_fmt;
        mPicture->width = v->width;
        mPicture->height = v->height;
        check(av_frame_get_buffer(mPicture.get(), 0), "cannot encode");
        // Point sampling repeats each source pixel scale by scale times, keeping hard pixel edges.
        // The scaler fills only mScaledWidth by mScaledHeight, and padPicture fills the rest.
        mScaler.reset(sws_getContext(mSpec.width, mSpec.height, AV_PIX_FMT_RGB32, mScaledWidth, mScaledHeight,
                                     AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr));
        if (!mScaler)
            fail("cannot convert the pictures");
        // The source is full range (1) and the destination limited range (0); brightness is 0, and
        // contrast and saturation are 1.0 in 16.16 fixed point.
        sws_setColorspaceDetails(mScaler.get(), sws_getCoefficients(SWS_CS_ITU601), 1,
                                 sws_getCoefficients(SWS_CS_ITU601), 0, 0, 1 << 16, 1 << 16);
    }

    // An odd picture gets one black row or column: the encoders take even sizes only.
    void padPicture()
    {
        AVFrame *f = mPicture.get();
        if (mScaledWidth < f->width)
            for (int y = 0; y < f->height; ++y)
                f->data[0][std::ptrdiff_t(y) * f->linesize[0] + mScaledWidth] = 16;
        if (mScaledHeight < f->height)
            std::memset(f->data[0] + std::ptrdiff_t(mScaledHeight) * f->linesize[0], 16, std::size_t(f->width));
        // The chroma planes are whole already: sws rounds their size up.
    }

    void openSound()
    {
        mSound = openEncoder(soundEncoderName(mSpec.format));
        AVCodecContext *a = mSound.get();
        const AVCodec *codec = a->codec;
        // Opus runs at 48 kHz only; AAC takes the songs' own rate.
        a->sample_rate = mSpec.format == VideoFormat::WebM ? 48000 : SampleRate;
        // The encoder's first format is the default, and a float format replaces it when the
        // encoder lists one, so the resampler need not convert the sample type.
        a->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
        for (const AVSampleFormat *f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
            if (*f == AV_SAMPLE_FMT_FLT || *f == AV_SAMPLE_FMT_FLTP)
                a->sample_fmt = *f;
        av_channel_layout_default(&a->ch_layout, 2);
        a->bit_rate = mSpec.format == VideoFormat::WebM ? 128000 : 160000;
        a->time_base = {1, a->sample_rate};
        check(avcodec_open2(a, codec, nullptr), "cannot open the sound encoder");
        mSoundStream = addStream(a);
        if (mSpec.format == VideoFormat::WebM)
            mLeadIn = a->initial_padding;

        AVChannelLayout stereo;
        av_channel_layout_default(&stereo, 2);
        SwrContext *swr = nullptr;
        check(swr_alloc_set_opts2(&swr, &a->ch_layout, a->sample_fmt, a->sample_rate, &stereo, AV_SAMPLE_FMT_FLT,
                                  SampleRate, 0, nullptr),
              "cannot convert the sound");
        mResampler.reset(swr);
        check(swr_init(swr), "cannot convert the sound");
        // The FIFO starts at four encoder frames and grows on write. A frame_size of 0, from
        // encoders taking any length, counts as 1.
        mFifo.reset(av_audio_fifo_alloc(a->sample_fmt, 2, std::max(a->frame_size, 1) * 4));
        mSoundFrame.reset(av_frame_alloc());
        if (!mFifo || !mSoundFrame)
            fail("cannot convert the sound");
    }

    // Resamples into the FIFO, then encodes every whole frame it holds; null input drains the resampler.
    void convertSound(const std::uint8_t **in, int frames)
    {
        // This is a bound on the output for this input plus a margin. With null input and 0
        // frames, it sizes the flush of the resampler's buffered samples.
        const int room = swr_get_out_samples(mResampler.get(), frames) + 16;
        FramePtr converted(av_frame_alloc());
        converted->format = mSound->sample_fmt;
        converted->sample_rate = mSound->sample_rate;
        check(av_channel_layout_copy(&converted->ch_layout, &mSound->ch_layout), "cannot convert the sound");
        converted->nb_samples = room;
        check(av_frame_get_buffer(converted.get(), 0), "cannot convert the sound");
        const int made = swr_convert(mResampler.get(), converted->data, room, in, frames);
        check(made, "cannot convert the sound");
        // A short write means the FIFO could not grow.
        if (made > 0 && av_audio_fifo_write(mFifo.get(), reinterpret_cast<void **>(converted->data), made) < made)
            fail("cannot convert the sound");
        sendSound(false);
    }

    void sendSound(bool last)
    {
        // An encoder that takes any frame length reports 0, and then gets 1024 samples a frame.
        const int size = mSound->frame_size > 0 ? mSound->frame_size : 1024;
        // Only whole frames are sent until the last call, which also sends the remainder. With
        // 2500 samples and 1024-sample frames, two frames go now and 452 at the end.
        while (av_audio_fifo_size(mFifo.get()) >= size || (last && av_audio_fifo_size(mFifo.get()) > 0)) {
            AVFrame *f = mSoundFrame.get();
            av_frame_unref(f);
            f->nb_samples = std::min(size, av_audio_fifo_size(mFifo.get()));
            f->format = mSound->sample_fmt;
            f->sample_rate = mSound->sample_rate;
            check(av_channel_layout_copy(&f->ch_layout, &mSound->ch_layout), "cannot encode");
            check(av_frame_get_buffer(f, 0), "cannot encode");
            av_audio_fifo_read(mFifo.get(), reinterpret_cast<void **>(f->data), f->nb_samples);
            // Times count encoder samples in its own time base, shifted by the lead-in, which is 0
            // except for WebM.
            f->pts = mSoundSamples + mLeadIn;
            mSoundSamples += f->nb_samples;
            encode(mSound.get(), mSoundStream, f);
        }
    }

    void encode(AVCodecContext *context, AVStream *stream, const AVFrame *frame)
    {
        check(avcodec_send_frame(context, frame), "cannot encode");
        for (;;) {
            const int got = avcodec_receive_packet(context, mPacket.get());
            // EAGAIN means the encoder needs more input before its next packet, and EOF means a
            // drain has finished.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return;
            check(got, "cannot encode");
            av_packet_rescale_ts(mPacket.get(), context->time_base, stream->time_base);
            mPacket->stream_index = stream->index;
            // The interleaving writer orders both streams' packets by time and takes the packet's
            // data, leaving it blank for the next receive.
            check(av_interleaved_write_frame(mFormat, mPacket.get()), "cannot be written");
        }
    }

    // The file under its temporary name until finish() renames it; removed when not finished,
    // also when the constructor fails half-way.
    struct Output {
        AVFormatContext *format = nullptr;
        std::string temporary;
        bool finished = false;
        ~Output()
        {
            // The file is closed before the context is freed; avformat_free_context accepts null
            // when allocation failed.
            if (format && format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
            if (!finished && !temporary.empty()) {
                std::error_code ignored;
                std::filesystem::remove(temporary, ignored);
            }
        }
    };

    VideoSpec mSpec;
    // Members are destroyed in reverse order, so the codecs, frames, scaler, resampler and FIFO
    // are freed before the container is and the temporary file removed.
    Output mOutput;
    // This is a plain copy of mOutput.format for shorter calls; Output owns the context.
    AVFormatContext *mFormat = nullptr;
    CodecPtr mVideo, mSound;
    AVStream *mVideoStream = nullptr, *mSoundStream = nullptr;
    FramePtr mPicture, mSoundFrame;
    std::unique_ptr<AVPacket, PacketFree> mPacket;
    std::unique_ptr<SwsContext, SwsFree> mScaler;
    std::unique_ptr<SwrContext, SwrFree> mResampler;
    std::unique_ptr<AVAudioFifo, FifoFree> mFifo;
    int mScaledWidth = 0, mScaledHeight = 0;
    // These hold the next picture's index and the next sound frame's time, before the lead-in.
    std::int64_t mPictures = 0, mSoundSamples = 0;
    // WebM has no negative times: the muxer would move every stream by Opus's pre-skip, which
    // the player drops again, and the picture would lag the sound by it. Starting the sound's
    // clock at the pre-skip puts its first heard sample at 0.
    std::int64_t mLeadIn = 0;
};

} // namespace

const char *videoEncoderName(VideoFormat format)
{
    // The names must match encoders built into the FFmpeg in use; openEncoder fails with the name
    // when one is absent.
    return format == VideoFormat::WebM ? "libvpx-vp9" : "libx264";
}

const char *soundEncoderName(VideoFormat format)
{
    return format == VideoFormat::WebM ? "libopus" : "aac";
}

std::unique_ptr<VideoSink> openVideoWriter(const VideoSpec &spec)
{
    // The encoders' notes (libvpx names its version) would reach a command's standard error.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
    return std::make_unique<VideoWriter>(spec);
}

} // namespace audio
