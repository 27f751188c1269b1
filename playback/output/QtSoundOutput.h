#pragma once

#include "playback/SoundOutput.h"

#include <QObject>

#include <memory>

class QAudioSink;
class QIODevice;
class QTimer;

namespace playback {

class SourceDevice;

// The default sound device through Qt Multimedia's QAudioSink, fed with our own PCM.
class QtSoundOutput : public QObject, public SoundOutput {
    Q_OBJECT
public:
    explicit QtSoundOutput(QObject *parent = nullptr);
    ~QtSoundOutput() override;

    bool start(SoundSource &source, QString &why) override;
    void stop() override;
    std::int64_t heardUs() const override;
    bool failed() const override { return mFailed; }

private:
    // Tops the sink's buffer up from the source.
    void fill();

    QTimer *mFeed;
    QIODevice *mWriter = nullptr;
    std::unique_ptr<QAudioSink> mSink;
    std::unique_ptr<SourceDevice> mDevice;
    bool mFailed = false;
};

} // namespace playback
