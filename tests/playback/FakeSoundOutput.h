#pragma once

#include "playback/SoundOutput.h"

#include <cstdint>
#include <vector>

namespace playback_test {

// A sound device as a test scripts it: whether it starts, what it reports as heard, whether it
// gives up; it keeps what it pulled from its source when asked to.
class FakeSoundOutput : public playback::SoundOutput {
public:
    bool starts = true;
    QString failure = QStringLiteral("no device in this test"); // why it does not start
    std::int64_t heard = -1; // microseconds
    bool gaveUp = false;
    int startCount = 0;
    int stopCount = 0;
    playback::SoundSource *source = nullptr;

    bool start(playback::SoundSource &s, QString &why) override
    {
        ++startCount;
        if (!starts) {
            why = failure;
            return false;
        }
        source = &s;
        return true;
    }
    void stop() override
    {
        ++stopCount;
        source = nullptr;
    }
    std::int64_t heardUs() const override { return heard; }
    bool failed() const override { return gaveUp; }

    // Interleaved frames pulled from the source.
    std::vector<float> pull(std::size_t frames)
    {
        std::vector<float> out(frames * 2);
        if (source)
            source->read(out.data(), frames);
        return out;
    }
};

} // namespace playback_test
