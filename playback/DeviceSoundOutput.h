#pragma once

#include "SoundOutput.h"

#include <memory>

namespace playback {

// The sound device, reached through the sound output module (libglowoutput beside the
// executable) that is loaded on the first start: linking Qt Multimedia would load PulseAudio
// and its codecs, some twenty libraries, into every start of the editor. When the module
// cannot be loaded, start() says why and playback goes on silently.
class DeviceSoundOutput : public SoundOutput {
public:
    DeviceSoundOutput();
    ~DeviceSoundOutput() override;

    bool start(SoundSource &source, QString &why) override;
    void stop() override;
    std::int64_t heardUs() const override;
    bool failed() const override;

    // The module's path: GLOW_SOUND_OUTPUT when set, else beside the executable.
    static QString modulePath();

private:
    std::unique_ptr<SoundOutput> mDevice;
};

} // namespace playback
