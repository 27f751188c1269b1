/*
 * Creates the sound device from the factory function of a module loaded by path on the first
 * start, then hands start, stop, heardUs and failed to it; before a device exists heardUs answers
 * -1 and failed false.
 */
#include "DeviceSoundOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <map>

namespace playback {
namespace {

using CreateSoundOutput = SoundOutput *();

// Loaded once a path and kept: the module's objects may outlive any one output.
CreateSoundOutput *moduleFunction(const QString &path, QString &why)
{
    struct Loaded {
        CreateSoundOutput *create = nullptr;
        QString problem;
    };
    // A path's result, failure included, is kept: a module that failed is not tried again, and
    // each start repeats its message.
    static std::map<QString, Loaded> modules;
    auto found = modules.find(path);
    if (found == modules.end()) {
        QLibrary module(path);
        Loaded loaded;
        loaded.create = reinterpret_cast<CreateSoundOutput *>(module.resolve("glowCreateSoundOutput"));
        if (!loaded.create)
            loaded.problem = QStringLiteral("the sound output module %1 could not be loaded: %2")
                                 .arg(QDir::toNativeSeparators(path), module.errorString());
        found = modules.emplace(path, loaded).first;
    }
    why = found->second.problem;
    return found->second.create;
}

} // namespace

DeviceSoundOutput::DeviceSoundOutput() = default;

DeviceSoundOutput::~DeviceSoundOutput() = default;

QString DeviceSoundOutput::modulePath()
{
    const QString named = qEnvironmentVariable("GLOW_SOUND_OUTPUT");
    if (!named.isEmpty())
        return named;
    // Given without a suffix; QLibrary tries the platform's library suffixes.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libglowoutput"));
}

bool DeviceSoundOutput::start(SoundSource &source, QString &why)
{
    // The device is made once and kept across starts.
    if (!mDevice) {
        CreateSoundOutput *create = moduleFunction(modulePath(), why);
        if (!create)
            return false;
        // Owned from here on and destroyed with this output.
        mDevice.reset(create());
    }
    return mDevice->start(source, why);
}

void DeviceSoundOutput::stop()
{
    if (mDevice)
        mDevice->stop();
}

std::int64_t DeviceSoundOutput::heardUs() const
{
    return mDevice ? mDevice->heardUs() : -1;
}

bool DeviceSoundOutput::failed() const
{
    return mDevice && mDevice->failed();
}

} // namespace playback
