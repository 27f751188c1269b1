/*
 * Decodes songs in the listed containers, from a file or a byte span, into float PCM at
 * SampleRate, both as stereo and as a mono mix. An Input supplies the bytes through the readInput
 * and seekInput callbacks; SongDecoder's constructor opens the container over them and picks the
 * best audio stream, and info() reports what the headers say. decode() then opens the codec, reads
 * packets, decodes frames and passes them through a resampler into one interleaved buffer, which
 * splitChannels finally turns into the Song. The shared Progress both reports the share of bytes
 * read and cancels, through FFmpeg's interrupt callback as well as explicit checks.
 */
#include "audio/SongReader.h"

#include "audio/api/AudioError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>

namespace audio {
namespace {

// Containers that carry songs and ringtones. Probing stops at these, so a text file, a picture
// or a playlist that points at other files is "not an audio file" rather than something FFmpeg
// opens in some other way.
constexpr const char *AudioContainers =
    "wav,w64,rf64,flac,mp3,ogg,mov,aac,amr,amrnb,amrwb,aiff,au,caf,matroska,webm,asf,wv,ape,ac3,eac3,"
    "mpc,mpc8,tta,voc,loas";

// Size of the buffer AVIO reads through; open allocates it with av_malloc because the AVIO context
// holds it and IoCloser releases it with av_freep.
constexpr int IoBufferSize = 64 * 1024;
// No block FFmpeg allocates for a song comes near this; a chunk size in a damaged or hostile
// header can ask for gigabytes, which av_mallocz would then fill.
constexpr std::size_t MaxFfmpegBlock = 256u << 20;

[[noreturn]] void fail(const std::string &name, const std::string &why)
{
    throw AudioError(name + ": " + why);
}

std::string ffmpegText(int err)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, text, sizeof text);
    return text;
}

// Where the bytes come from: a file or a buffer, behind one pair of AVIO callbacks.
class Input {
public:
    // read returns a byte count, AVERROR_EOF at the end or another negative AVERROR code; seek
    // returns the new position or a negative code.
    virtual ~Input() = default;
    virtual int read(std::uint8_t *buffer, int size) = 0;
    virtual std::int64_t seek(std::int64_t offset, int whence) = 0;
    virtual std::int64_t position() const = 0;
    virtual std::int64_t size() const = 0;
};

class MemoryInput : public Input {
public:
    explicit MemoryInput(std::span<const std::uint8_t> bytes) : mBytes(bytes) {}

    int read(std::uint8_t *buffer, int size) override
    {
        const std::int64_t left = std::int64_t(mBytes.size()) - mPosition;
        if (left <= 0)
            return AVERROR_EOF;
        // size is an int, so the smaller of the two always fits back into one.
        const int n = int(std::min<std::int64_t>(size, left));
        std::copy_n(mBytes.data() + mPosition, n, buffer);
        mPosition += n;
        return n;
    }

    std::int64_t seek(std::int64_t offset, int whence) override
    {
        // SEEK_SET and any other whence count from the start; with 1000 bytes, SEEK_END with -10
        // lands at 990.
        const std::int64_t target = whence == SEEK_CUR   ? mPosition + offset
                                    : whence == SEEK_END ? std::int64_t(mBytes.size()) + offset
                                                         : offset;
        // Seeking to exactly the end is allowed; the next read then gives AVERROR_EOF.
        if (target < 0 || target > std::int64_t(mBytes.size()))
            return AVERROR(EINVAL);
        mPosition = target;
        return mPosition;
    }

    std::int64_t position() const override { return mPosition; }
    std::int64_t size() const override { return std::int64_t(mBytes.size()); }

private:
    std::span<const std::uint8_t> mBytes;
    std::int64_t mPosition = 0;
};

class FileInput : public Input {
public:
    // Owns the FILE and closes it; the size is the one openFile measured, which answers SEEK_END
    // and AVSEEK_SIZE.
    FileInput(std::FILE *file, std::int64_t size) : mFile(file), mSize(size) {}
    ~FileInput() override { std::fclose(mFile); }

    int read(std::uint8_t *buffer, int size) override
    {
        const std::size_t n = std::fread(buffer, 1, std::size_t(size), mFile);
        // fread gives 0 both at the end and on failure; ferror tells them apart.
        if (n == 0)
            return std::ferror(mFile) ? AVERROR(EIO) : AVERROR_EOF;
        // The position is counted here rather than asked of the stream; reportProgress divides it
        // by the size.
        mPosition += std::int64_t(n);
        return int(n);
    }

    std::int64_t seek(std::int64_t offset, int whence) override
    {
        const std::int64_t target = whence == SEEK_CUR   ? mPosition + offset
                                    : whence == SEEK_END ? mSize + offset
                                                         : offset;
        if (target < 0 || fseeko(mFile, off_t(target), SEEK_SET) != 0)
            return AVERROR(EINVAL);
        mPosition = target;
        return mPosition;
    }

    std::int64_t position() const override { return mPosition; }
    std::int64_t size() const override { return mSize; }

private:
    std::FILE *mFile;
    std::int64_t mSize;
    std::int64_t mPosition = 0;
};

std::unique_ptr<Input> openFile(const std::string &path)
{
    // With an error_code, status does not throw; a missing path gives a status that exists()
    // rejects.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        fail(path, "file not found");
    if (std::filesystem::is_directory(status))
        fail(path, "is a folder, not an audio file");
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        fail(path, "cannot be read: " + error.message());
    if (size == 0)
        fail(path, "the file is empty");
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        fail(path, "cannot be opened for reading");
    return std::make_unique<FileInput>(file, std::int64_t(size));
}

// opaque is the Input that open passes to avio_alloc_context.
int readInput(void *opaque, std::uint8_t *buffer, int size)
{
    return static_cast<Input *>(opaque)->read(buffer, size);
}

std::int64_t seekInput(void *opaque, std::int64_t offset, int whence)
{
    auto *input = static_cast<Input *>(opaque);
    // AVSEEK_SIZE asks only for the total size and moves nothing; AVSEEK_FORCE is stripped so seek
    // sees a plain SEEK_* value.
    if (whence & AVSEEK_SIZE)
        return input->size();
    return input->seek(offset, whence & ~AVSEEK_FORCE);
}

// A song is one file: a demuxer that wants to open another one (a playlist, a QuickTime data
// reference) is refused.
int refuseOtherFiles(AVFormatContext *, AVIOContext **, const char *, int, AVDictionary **)
{
    return AVERROR(EPERM);
}

// FFmpeg polls this during blocking reads; nonzero makes the running call fail, and the opaque is
// the decoder's Progress.
int interrupted(void *opaque)
{
    return static_cast<const Progress *>(opaque)->cancelled() ? 1 : 0;
}

struct FormatCloser {
    void operator()(AVFormatContext *format) const { avformat_close_input(&format); }
};
struct IoCloser {
    void operator()(AVIOContext *io) const
    {
        // avio_context_free leaves the buffer to the caller, and the context's buffer field holds
        // the current one, so it is freed first.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct CodecCloser {
    void operator()(AVCodecContext *codec) const { avcodec_free_context(&codec); }
};
struct ResamplerCloser {
    void operator()(SwrContext *swr) const { swr_free(&swr); }
};
struct PacketCloser {
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
struct FrameCloser {
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};

std::string lowerExtension(const std::string &name)
{
    // Searching for slashes too keeps a dot in a folder name out: "a.b/song" gives "", "Song.M4A"
    // gives "m4a".
    const std::size_t dot = name.find_last_of("./\\");
    if (dot == std::string::npos || name[dot] != '.')
        return {};
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

// FFmpeg names a demuxer by all the containers it reads ("mov,mp4,m4a,3gp,3g2,mj2"): the file's
// extension picks one when it is among them, else the QuickTime brand tells.
std::string containerName(const AVFormatContext &format, const std::string &name)
{
    std::vector<std::string> names;
    std::stringstream list(format.iformat->name);
    for (std::string item; std::getline(list, item, ',');)
        names.push_back(item);
    const std::string ext = lowerExtension(name);
    if (std::find(names.begin(), names.end(), ext) != names.end())
        return ext;
    // An M4A or M4B brand gives m4a, one starting "3g" gives 3gp, "qt" gives mov, and any other
    // brand or none gives mp4.
    if (names.front() == "mov") {
        const AVDictionaryEntry *brand = av_dict_get(format.metadata, "major_brand", nullptr, 0);
        const std::string b = brand ? brand->value : "";
        if (b.rfind("M4A", 0) == 0 || b.rfind("M4B", 0) == 0)
            return "m4a";
        if (b.rfind("3g", 0) == 0)
            return "3gp";
        if (b.rfind("qt", 0) == 0)
            return "mov";
        return "mp4";
    }
    if (names.front() == "amrnb" || names.front() == "amrwb")
        return "amr";
    return names.front();
}

class SongDecoder {
public:
    // Opens the container at once, so info() and decode() can follow on any constructed decoder; a
    // failed open throws AudioError naming the file.
    SongDecoder(std::string name, std::unique_ptr<Input> input, Progress &progress, DecodedMono *listener = nullptr)
        : mName(std::move(name)), mInput(std::move(input)), mProgress(progress), mListener(listener)
    {
        static std::once_flag quiet;
        // Our messages name the file and say why once; FFmpeg's own lines would land in the
        // command line's output.
        std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
        // Catches an empty byte span; openFile already rejects empty files.
        if (mInput->size() == 0)
            fail(mName, "the file is empty");
        open();
    }

    ~SongDecoder() { av_channel_layout_uninit(&mInLayout); }

    SongInfo info() const
    {
        SongInfo info;
        info.format = containerName(*mFormat, mName);
        info.codec = avcodec_get_name(mStream->codecpar->codec_id);
        info.sampleRate = mStream->codecpar->sample_rate;
        info.channels = mStream->codecpar->ch_layout.nb_channels;
        // The container's duration is in AV_TIME_BASE units and the stream's in its own time base;
        // both become milliseconds, and without either durationMs keeps its initial value.
        if (mFormat->duration > 0)
            info.durationMs = av_rescale(mFormat->duration, 1000, AV_TIME_BASE);
        else if (mStream->duration > 0)
            info.durationMs = av_rescale_q(mStream->duration, mStream->time_base, AVRational{1, 1000});
        return info;
    }

    Song decode()
    {
        // The codec is opened only here, so readSongInfo never builds one.
        openCodec();
        Song song;
        song.info = info();
        // Room for the length the header claims, but no more than the bytes could hold at the
        // lowest bit rate (Opus at 6 kbit/s, about 64 frames a byte at our rate): a damaged
        // header must not reserve gigabytes.
        const std::int64_t claimed = std::clamp<std::int64_t>(song.info.durationMs, 0, MaxSongMs) * SampleRate / 1000;
        // One second more than the claim, but at most 64 frames per input byte: a 10,000-byte file
        // reserves at most 640,000 frames whatever its header says.
        const std::int64_t frames = std::min(claimed + SampleRate, mInput->size() * 64);
        mOut.reserve(std::size_t(frames) * std::size_t(mOutChannels));

        std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
        std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
        if (!packet || !frame)
            fail(mName, "out of memory");
        for (;;) {
            const int err = av_read_frame(mFormat.get(), packet.get());
            // Checked before the error test: a cancel makes the interrupt callback fail the read,
            // and that must throw Cancelled rather than end the song early.
            checkCancelled();
            // Anything but a packet ends the song: a damaged or cut-off tail keeps what came
            // before it, as players do.
            if (err < 0)
                break;
            if (packet->stream_index == mStream->index) {
                // A damaged packet is skipped; the decoder resynchronises on the next.
                if (avcodec_send_packet(mCodec.get(), packet.get()) >= 0)
                    receiveFrames(frame.get());
            }
            // The packet is reused; unref releases its data before the next read.
            av_packet_unref(packet.get());
            reportProgress();
        }
        // A null packet drains the frames the decoder still holds, then the resampler's delayed
        // samples are flushed.
        avcodec_send_packet(mCodec.get(), nullptr);
        receiveFrames(frame.get());
        flushResampler();

        if (mOut.empty())
            fail(mName, "no sound could be decoded (the file is damaged or cut short)");
        // Headers that gave no rate or channel count take the first decoded frame's.
        if (song.info.sampleRate <= 0)
            song.info.sampleRate = mFirstRate;
        if (song.info.channels <= 0)
            song.info.channels = mFirstChannels;
        splitChannels(song);
        // The decoded length replaces the header's claim.
        song.info.durationMs = std::llround(song.stereo.durationMs());
        mProgress.report(1.0);
        return song;
    }

private:
    void open()
    {
        static std::once_flag limited;
        // av_max_alloc sets a limit for the whole process, so it is set once.
        std::call_once(limited, [] { av_max_alloc(MaxFfmpegBlock); });
        auto *buffer = static_cast<std::uint8_t *>(av_malloc(IoBufferSize));
        if (!buffer)
            fail(mName, "out of memory");
        // Read-only (write flag 0, no write callback), with the Input as the callbacks' opaque.
        mIo.reset(avio_alloc_context(buffer, IoBufferSize, 0, mInput.get(), readInput, nullptr, seekInput));
        if (!mIo) {
            av_free(buffer);
            fail(mName, "out of memory");
        }
        AVFormatContext *format = avformat_alloc_context();
        if (!format)
            fail(mName, "out of memory");
        format->pb = mIo.get();
        // Marks pb as the caller's, so closing the format context leaves mIo to IoCloser.
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        format->io_open = refuseOtherFiles;
        format->interrupt_callback = AVIOInterruptCB{interrupted, &mProgress};
        format->format_whitelist = av_strdup(AudioContainers);
        // On failure avformat_open_input frees the context (not our I/O).
        const int err = avformat_open_input(&format, mName.c_str(), nullptr, nullptr);
        // Owned before anything can throw: a cancel right after opening must not leak it.
        if (err >= 0)
            mFormat.reset(format);
        // Cancelling makes the open fail through the interrupt callback; this check turns that
        // into Cancelled rather than "not an audio file".
        checkCancelled();
        if (err < 0) {
            if (err == AVERROR(EIO))
                fail(mName, "cannot be read");
            fail(mName, "not an audio file");
        }
        // Reads ahead as needed to fill in the codec parameters, rates and durations that info()
        // then reports.
        if (avformat_find_stream_info(mFormat.get(), nullptr) < 0) {
            checkCancelled();
            fail(mName, "the file is damaged or cut short");
        }
        const int index = av_find_best_stream(mFormat.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (index < 0)
            fail(mName, "not an audio file (no sound in it)");
        mStream = mFormat->streams[index];
        // Every other stream is discarded, so the demuxer drops its packets.
        for (unsigned i = 0; i < mFormat->nb_streams; ++i)
            if (int(i) != index)
                mFormat->streams[i]->discard = AVDISCARD_ALL;
    }

    void openCodec()
    {
        const AVCodecParameters *parameters = mStream->codecpar;
        const AVCodec *codec = avcodec_find_decoder(parameters->codec_id);
        if (!codec) {
            std::string what = avcodec_get_name(parameters->codec_id);
            // With no codec id the name says nothing useful, so the container's tag is shown in
            // hex instead.
            if (parameters->codec_id == AV_CODEC_ID_NONE) {
                char tag[32];
                std::snprintf(tag, sizeof tag, "0x%04X", parameters->codec_tag);
                what = tag;
            }
            fail(mName, "the codec " + what + " is not supported");
        }
        mCodec.reset(avcodec_alloc_context3(codec));
        if (!mCodec)
            fail(mName, "out of memory");
        if (avcodec_parameters_to_context(mCodec.get(), parameters) < 0 ||
            avcodec_open2(mCodec.get(), codec, nullptr) < 0)
            fail(mName, "the file is damaged (its " + std::string(codec->name) + " settings do not decode)");
        // Mono stays mono until it is doubled: FFmpeg's mixer would play it 3 dB quieter.
        mOutChannels = parameters->ch_layout.nb_channels == 1 ? 1 : 2;
    }

    void receiveFrames(AVFrame *frame)
    {
        // Any negative result ends the loop: a need for another packet, the end of the stream and
        // an error alike.
        while (avcodec_receive_frame(mCodec.get(), frame) >= 0) {
            append(frame);
            av_frame_unref(frame);
        }
    }

    void append(const AVFrame *frame)
    {
        const int channels = frame->ch_layout.nb_channels;
        // Bounds against damaged frames before their values size anything.
        if (channels <= 0 || channels > 64 || frame->sample_rate <= 0 || frame->sample_rate > 1'000'000)
            fail(mName, "the file is damaged (" + std::to_string(channels) + " channels at " +
                            std::to_string(frame->sample_rate) + " Hz)");
        // Remembered for headers that lack a rate or channel count (see decode).
        if (mFirstRate == 0) {
            mFirstRate = frame->sample_rate;
            mFirstChannels = channels;
        }
        // Streams may change rate or layout midway (HE-AAC, joined MP3s): the resampler follows.
        if (!mResampler || frame->sample_rate != mInRate || frame->format != mInFormat ||
            av_channel_layout_compare(&frame->ch_layout, &mInLayout) != 0) {
            // Samples still buffered at the old settings go out before the resampler is replaced.
            flushResampler();
            configureResampler(frame);
        }
        // An upper bound on the output frames this input can yield, together with what the
        // resampler still holds.
        const int room = swr_get_out_samples(mResampler.get(), frame->nb_samples);
        convert(room, const_cast<const std::uint8_t **>(frame->extended_data), frame->nb_samples);
    }

    void convert(int room, const std::uint8_t **in, int inCount)
    {
        if (room <= 0)
            return;
        const std::size_t old = mOut.size();
        // The output is packed float, mOutChannels samples a frame; the buffer grows by the bound
        // and shrinks back to what swr_convert wrote.
        mOut.resize(old + std::size_t(room) * std::size_t(mOutChannels));
        auto *out = reinterpret_cast<std::uint8_t *>(mOut.data() + old);
        const int got = swr_convert(mResampler.get(), &out, room, in, inCount);
        mOut.resize(old + std::size_t(std::max(got, 0)) * std::size_t(mOutChannels));
        if (got < 0)
            fail(mName, "the file is damaged (its sound does not convert: " + ffmpegText(got) + ")");
        // The listener hears only the frames just written, starting where the buffer ended before.
        if (mListener && got > 0)
            tellMono(old / std::size_t(mOutChannels), std::size_t(got));
        // Checked after each conversion, so a song is stopped within one conversion's worth over
        // the limit.
        if (std::int64_t(mOut.size() / std::size_t(mOutChannels)) > MaxSongMs / 1000 * SampleRate)
            fail(mName, "the song is longer than " + std::to_string(MaxSongMs / 60000) + " minutes");
    }

    void configureResampler(const AVFrame *frame)
    {
        av_channel_layout_uninit(&mInLayout);
        // A layout with unspecified order or failing the check is replaced by the default layout
        // for its channel count, which swr_alloc_set_opts2 can use.
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || !av_channel_layout_check(&frame->ch_layout))
            av_channel_layout_default(&mInLayout, frame->ch_layout.nb_channels);
        else
            av_channel_layout_copy(&mInLayout, &frame->ch_layout);
        AVChannelLayout outLayout{};
        av_channel_layout_default(&outLayout, mOutChannels);
        SwrContext *swr = nullptr;
        if (swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_FLT, SampleRate, &mInLayout,
                                AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr) < 0 ||
            swr_init(swr) < 0) {
            swr_free(&swr);
            fail(mName, "the file is damaged (its sound format does not convert)");
        }
        mResampler.reset(swr);
        mInRate = frame->sample_rate;
        mInFormat = frame->format;
        // Keep the frame's own layout for the comparison, not the default put in its place.
        av_channel_layout_uninit(&mInLayout);
        av_channel_layout_copy(&mInLayout, &frame->ch_layout);
    }

    void flushResampler()
    {
        if (mResampler)
            convert(swr_get_out_samples(mResampler.get(), 0), nullptr, 0);
    }

    // The same arithmetic as splitChannels, so that the listener hears the mono mix exactly.
    void tellMono(std::size_t firstFrame, std::size_t frames)
    {
        // The piece is reused from call to call rather than allocated each time.
        mMonoPiece.resize(frames);
        const float *in = mOut.data() + firstFrame * std::size_t(mOutChannels);
        const auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
        for (std::size_t i = 0; i < frames; ++i)
            mMonoPiece[i] = mOutChannels == 1 ? finite(in[i]) : 0.5f * (finite(in[2 * i]) + finite(in[2 * i + 1]));
        mListener->add(mMonoPiece.data(), frames);
    }

    // The decoded buffer becomes the stereo (or, for mono, the mono) PCM in place: a song is
    // 40 MB a minute, and fresh pages cost as much as the copy.
    void splitChannels(Song &song)
    {
        const std::size_t frames = mOut.size() / std::size_t(mOutChannels);
        // A damaged stream can decode to NaN or infinity; silence is what a player would make of it.
        const auto finite = [](float &v) {
            if (!std::isfinite(v))
                v = 0.0f;
        };
        if (mOutChannels == 1) {
            // For mono the buffer becomes the mono track, and stereo copies each sample to both
            // channels.
            song.mono = std::move(mOut);
            song.stereo.samples.resize(frames * 2);
            float *stereo = song.stereo.samples.data();
            for (std::size_t i = 0; i < frames; ++i) {
                finite(song.mono[i]);
                stereo[2 * i] = stereo[2 * i + 1] = song.mono[i];
            }
        } else {
            // For stereo the buffer stays as stereo, and mono is the mean of each frame after
            // cleaning.
            song.stereo.samples = std::move(mOut);
            song.mono.resize(frames);
            float *stereo = song.stereo.samples.data();
            for (std::size_t i = 0; i < frames; ++i) {
                finite(stereo[2 * i]);
                finite(stereo[2 * i + 1]);
                song.mono[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
            }
        }
        // Leaves mOut valid and empty after the moves.
        mOut = {};
    }

    void checkCancelled() const
    {
        if (mProgress.cancelled())
            throw Cancelled{};
    }

    void reportProgress()
    {
        // Progress follows the bytes read: 5,000 of 100,000 read gives 0.05.
        const double fraction = double(mInput->position()) / double(mInput->size());
        // Reported only after 1% more, so a file of many small packets does not call report for
        // each.
        if (fraction >= mReported + 0.01) {
            mReported = fraction;
            mProgress.report(std::min(fraction, 1.0));
        }
    }

    std::string mName;
    std::unique_ptr<Input> mInput;
    Progress &mProgress;
    std::unique_ptr<AVIOContext, IoCloser> mIo;
    // Declared after mIo: closed first, while its I/O still exists.
    std::unique_ptr<AVFormatContext, FormatCloser> mFormat;
    // Owned by mFormat; null until open picks the stream.
    AVStream *mStream = nullptr;
    std::unique_ptr<AVCodecContext, CodecCloser> mCodec;
    std::unique_ptr<SwrContext, ResamplerCloser> mResampler;
    // The layout of the last configured frame, compared with each new frame's.
    AVChannelLayout mInLayout{};
    int mInRate = 0;
    // -1 until a frame configures the resampler.
    int mInFormat = -1;
    // 1 for mono sources, 2 otherwise; set by openCodec.
    int mOutChannels = 2;
    int mFirstRate = 0;
    int mFirstChannels = 0;
    // Interleaved float output at SampleRate, mOutChannels samples per frame.
    std::vector<float> mOut;
    // The last fraction reported.
    double mReported = 0;
    DecodedMono *mListener = nullptr;
    std::vector<float> mMonoPiece;
};

} // namespace

// Only this path form feeds a listener with mono pieces as they decode.
Song readSong(const std::string &path, Progress &progress, DecodedMono *listener)
{
    return SongDecoder(path, openFile(path), progress, listener).decode();
}

// The span is viewed, not copied, so the bytes must outlive the call.
Song readSong(std::span<const std::uint8_t> bytes, const std::string &name, Progress &progress)
{
    return SongDecoder(name, std::make_unique<MemoryInput>(bytes), progress).decode();
}

SongInfo readSongInfo(const std::string &path)
{
    // Opens and probes the container without a codec or any decoding; the local Progress only
    // serves the interrupt callback.
    Progress none;
    return SongDecoder(path, openFile(path), none).info();
}

} // namespace audio
