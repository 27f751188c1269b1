#pragma once

#include "editor/widgets/PageWidgets.h"
#include "settings/EditorTexts.h"
#include "playback/SongClock.h"
#include "playback/SongSource.h"

#include <QDialog>
#include <QImage>

#include <memory>

class QLabel;
class QSlider;
class QSpinBox;

namespace editor {

// View > Calibrate sound...: clicks twice a second and a flash of the device picture at each,
// on the clock playback uses; the user moves the sound offset until they come together.
class CalibrateSoundDialog : public QDialog {
    Q_OBJECT
public:
    // The device as the preview draws it with every element lit and with every element dark;
    // null pictures flash a plain panel instead.
    struct DevicePictures {
        QImage lit;
        QImage dark;
    };
    // `output` null: the default sound device.
    CalibrateSoundDialog(QWidget *parent, TextOf text, int offsetMs, int clickVolume, DevicePictures pictures = {},
                         std::unique_ptr<playback::SoundOutput> output = {});
    ~CalibrateSoundDialog() override;

    int offsetMs() const;
    int clickVolume() const;
    // Lit: the flash shows now.
    bool flashLit() const { return mLit; }
    playback::SongClock &clock() { return *mClock; }

    static constexpr int ClickEveryMs = 500;
    static constexpr int FlashMs = 80;

private:
    void restart();
    void onTick();
    void showFlash(bool lit);

    std::unique_ptr<playback::SoundOutput> mOutput;
    std::unique_ptr<playback::SongClock> mClock;
    std::unique_ptr<playback::SongSource> mSource;
    QSpinBox *mOffset;
    QSlider *mVolume;
    QLabel *mFlash;
    DevicePictures mPictures;
    bool mLit = false;
};

} // namespace editor
