// The sound output module: the program loads it on the first play (playback/DeviceSoundOutput.h),
// so that a start without sound loads none of Qt Multimedia, PulseAudio and their codecs.
#include "playback/output/QtSoundOutput.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT playback::SoundOutput *glowCreateSoundOutput()
{
    return new playback::QtSoundOutput;
}
