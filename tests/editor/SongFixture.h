#pragma once

#include "GridFixture.h"

#include "../audio/MidiBytes.h"
#include "editor/document/EditorDocument.h"

#include <QProcess>
#include <QStatusBar>
#include <QUndoStack>

namespace editor_test {

// The window with the sound module the build made, and songs the tests make themselves.
class SongFixture : public GridFixtureBase {
protected:
    void SetUp() override
    {
        GridFixtureBase::SetUp();
        qputenv("GLOW_SOUND_MODULE", GLOW_SOUND_MODULE);
    }

    // A 1 kHz click every half second, `seconds` long, as a WAV file.
    QString clicks(const QString &name, int seconds) const
    {
        const QString file = path(name);
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-v", "error", "-y", "-f", "lavfi", "-i",
                      QStringLiteral("aevalsrc='if(lt(mod(t,0.5),0.02),0.8*sin(2*PI*1000*t),0)':d=%1").arg(seconds),
                      "-ac", "2", "-ar", "44100", file});
        EXPECT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().toStdString();
        return file;
    }

    // Eight quarter notes at 120 beats a minute in 4/4: its beats every 500 ms, its bars every 2 s.
    QString midi(const QString &name) const
    {
        miditest::Track track;
        track.tempo(0, 500000).metre(0, 4, 2);
        for (int i = 0; i < 8; ++i)
            track.note(0, 60, 480);
        track.end();
        return writeBytes(name, QByteArray::fromStdString(miditest::midiFile(0, 480, {track})));
    }

    QString status() const { return widget<QStatusBar>("StatusBar")->currentMessage(); }
    int steps() { return form().history().stack().index(); }
    const model::SongLink &songOf(int glowshow) const { return form().content().Glowshows.at(std::size_t(glowshow)).Song; }

    void chooseSong(const QString &file)
    {
        dialogs.importNames << file;
        trigger(action("AChooseSong"));
    }
};

} // namespace editor_test
