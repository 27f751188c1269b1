#include "playback/DeviceSoundOutput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class Silence : public playback::SoundSource {
public:
    std::size_t read(float *interleaved, std::size_t frames) override
    {
        std::fill(interleaved, interleaved + 2 * frames, 0.0f);
        return frames;
    }
};

// Nothing of Qt Multimedia is linked: the device comes from the module, and a module that does
// not load is told by name while playback goes on silently.
TEST(DeviceSoundOutputTest, TheDeviceComesFromTheModuleAndAMissingModuleIsNamed)
{
    QTemporaryDir folder;
    const QString notALibrary = folder.filePath(QStringLiteral("libglowoutput.so"));
    QFile file(notALibrary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library");
    file.close();
    const struct {
        QString module;
        bool loads;
    } cases[] = {
        {folder.filePath(QStringLiteral("nowhere/libglowoutput.so")), false},
        {notALibrary, false},
        {QStringLiteral(GLOW_SOUND_OUTPUT), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.module.toStdString());
        qputenv("GLOW_SOUND_OUTPUT", c.module.toLocal8Bit());
        EXPECT_EQ(playback::DeviceSoundOutput::modulePath(), c.module);
        playback::DeviceSoundOutput output;
        Silence silence;
        QString why;
        const bool started = output.start(silence, why);
        if (!c.loads) {
            EXPECT_FALSE(started);
            EXPECT_TRUE(why.contains(QDir::toNativeSeparators(c.module))) << why.toStdString();
            EXPECT_EQ(output.heardUs(), -1);
        } else {
            // Loaded, the module plays when a device is there and says nothing of itself when not.
            EXPECT_FALSE(why.contains(QStringLiteral("could not be loaded"))) << why.toStdString();
        }
        output.stop();
        EXPECT_FALSE(output.failed());
    }
    qunsetenv("GLOW_SOUND_OUTPUT");
}

} // namespace
