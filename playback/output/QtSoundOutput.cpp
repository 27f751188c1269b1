#include "playback/output/QtSoundOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace playback {

// Converts the source's float frames into the sample format the device took.
class SourceDevice {
public:
    SourceDevice(SoundSource &source, QAudioFormat::SampleFormat format) : mSource(source), mFormat(format) {}
    int bytesPerFrame() const { return mFormat == QAudioFormat::Float ? 8 : 4; }
    // The next `frames` frames, converted.
    const QByteArray &next(std::size_t frames)
    {
        mBuffer.resize(frames * 2);
        const std::size_t got = mSource.read(mBuffer.data(), frames);
        std::fill(mBuffer.begin() + std::ptrdiff_t(got * 2), mBuffer.end(), 0.0f);
        mBytes.resize(qsizetype(frames) * bytesPerFrame());
        if (mFormat == QAudioFormat::Float) {
            std::copy_n(mBuffer.data(), frames * 2, reinterpret_cast<float *>(mBytes.data()));
        } else {
            auto *out = reinterpret_cast<qint16 *>(mBytes.data());
            for (std::size_t i = 0; i < frames * 2; ++i)
                out[i] = qint16(std::lround(std::clamp(mBuffer[i], -1.0f, 1.0f) * 32767.0f));
        }
        return mBytes;
    }

private:
    SoundSource &mSource;
    QAudioFormat::SampleFormat mFormat;
    std::vector<float> mBuffer;
    QByteArray mBytes;
};

QtSoundOutput::QtSoundOutput(QObject *parent) : QObject(parent), mFeed(new QTimer(this))
{
    mFeed->setObjectName(QStringLiteral("SoundFeedTimer"));
    mFeed->setTimerType(Qt::PreciseTimer);
    mFeed->setInterval(5);
    connect(mFeed, &QTimer::timeout, this, &QtSoundOutput::fill);
}

QtSoundOutput::~QtSoundOutput() { stop(); }

bool QtSoundOutput::start(SoundSource &source, QString &why)
{
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        why.clear(); // the window says it in the user's language
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(OutputRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(format))
        format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        why = QStringLiteral("the sound device %1 plays no 44.1 kHz stereo").arg(device.description());
        return false;
    }
    mFailed = false;
    mSink = std::make_unique<QAudioSink>(device, format);
    // About 50 ms queued: short enough to start at once, long enough not to run dry.
    mSink->setBufferSize(format.bytesForDuration(50000));
    mDevice = std::make_unique<SourceDevice>(source, format.sampleFormat());
    connect(mSink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && mSink && mSink->error() != QAudio::NoError)
            mFailed = true;
    });
    // Pushed: Qt 6.4's PulseAudio sink, pulling, stopped asking before the server's
    // pre-buffer was full, and the stream never started.
    mWriter = mSink->start();
    if (mWriter)
        fill();
    if (!mWriter || mSink->error() != QAudio::NoError || mSink->state() == QAudio::StoppedState) {
        why = QStringLiteral("the sound device %1 did not start").arg(device.description());
        stop();
        return false;
    }
    return true;
}

void QtSoundOutput::stop()
{
    if (mSink) {
        mSink->disconnect(this);
        mSink->stop();
    }
    mFeed->stop();
    mWriter = nullptr;
    mSink.reset();
    mDevice.reset();
}

void QtSoundOutput::fill()
{
    if (!mSink || !mWriter)
        return;
    const int frameBytes = mDevice->bytesPerFrame();
    const qsizetype frames = mSink->bytesFree() / frameBytes;
    if (frames > 0)
        mWriter->write(mDevice->next(std::size_t(frames)));
    if (!mFeed->isActive())
        mFeed->start();
}

std::int64_t QtSoundOutput::heardUs() const
{
    if (!mSink || mFailed)
        return -1;
    // Measured against a recording of a PulseAudio null sink's monitor (SongSyncTest): Qt 6.4's
    // PulseAudio sink reports here the stream's own played time, which already leaves out what
    // waits in the buffers; taking the queued bytes off again put the lights 40 ms late.
    const qint64 processed = mSink->processedUSecs();
    return processed > 0 ? processed : -1;
}

} // namespace playback
