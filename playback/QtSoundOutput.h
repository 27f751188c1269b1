#pragma once

#include "SoundOutput.h"

#include <QObject>

#include <memory>

class QAudioSink;

namespace playback {

class SourceDevice;

// The default sound device through Qt Multimedia's QAudioSink, pulling our own PCM.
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
    std::unique_ptr<QAudioSink> mSink;
    std::unique_ptr<SourceDevice> mDevice;
    bool mFailed = false;
};

} // namespace playback
