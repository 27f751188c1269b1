/*
 * Plays a SoundSource on the default device through QAudioSink, which pulls a read-only,
 * sequential SourceDevice that reads stereo float frames from the source and writes them as float
 * or 16-bit samples. start() chooses the format and queues about 50 ms; heardUs() takes the audio
 * still queued off what the sink has processed.
 */
#include "QtSoundOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>
#include <vector>

namespace playback {

// The source as the sink pulls it, in the sample format the device took.
class SourceDevice : public QIODevice {
public:
    SourceDevice(SoundSource &source, QAudioFormat::SampleFormat format) : mSource(source), mFormat(format)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // A fixed answer, so the sink always asks for more.
    qint64 bytesAvailable() const override { return 1 << 16; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const int bytesPerSample = mFormat == QAudioFormat::Float ? 4 : 2;
        // Example: Int16 and maxSize 4000 ask for 1000 frames; 600 frames read return 2400 bytes.
        const std::size_t frames = std::size_t(maxSize / (2 * bytesPerSample));
        mBuffer.resize(frames * 2);
        const std::size_t got = mSource.read(mBuffer.data(), frames);
        if (mFormat == QAudioFormat::Float) {
            std::copy_n(mBuffer.data(), got * 2, reinterpret_cast<float *>(data));
        } else {
            auto *out = reinterpret_cast<qint16 *>(data);
            for (std::size_t i = 0; i < got * 2; ++i)
                out[i] = qint16(std::lround(std::clamp(mBuffer[i], -1.0f, 1.0f) * 32767.0f));
        }
        return qint64(got * 2 * bytesPerSample);
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    SoundSource &mSource;
    QAudioFormat::SampleFormat mFormat;
    std::vector<float> mBuffer;
};

QtSoundOutput::QtSoundOutput(QObject *parent) : QObject(parent) {}

QtSoundOutput::~QtSoundOutput() { stop(); }

bool QtSoundOutput::start(SoundSource &source, QString &why)
{
    // A running sink is torn down first, so start() also restarts.
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        why = QStringLiteral("no sound device");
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
        // Only a stop with an error marks failure.
        if (state == QAudio::StoppedState && mSink && mSink->error() != QAudio::NoError)
            mFailed = true;
    });
    mSink->start(mDevice.get());
    if (mSink->error() != QAudio::NoError || mSink->state() == QAudio::StoppedState) {
        why = QStringLiteral("the sound device %1 did not start").arg(device.description());
        stop();
        return false;
    }
    return true;
}

void QtSoundOutput::stop()
{
    if (mSink) {
        // Disconnected first, so this stop never counts as a failure.
        mSink->disconnect(this);
        mSink->stop();
    }
    // The sink goes before the device it reads.
    mSink.reset();
    mDevice.reset();
}

std::int64_t QtSoundOutput::heardUs() const
{
    if (!mSink || mFailed)
        return -1;
    const qint64 processed = mSink->processedUSecs();
    // Nothing processed yet answers -1, as for no sink.
    if (processed <= 0)
        return -1;
    // What the sink has taken but the device has not played yet.
    const qint64 queued = mSink->format().durationForBytes(std::max<qsizetype>(mSink->bufferSize() - mSink->bytesFree(), 0));
    return std::max<qint64>(processed - queued, 0);
}

} // namespace playback
