/*
 * Plays a looping pair of clicks through a SongClock and flashes a picture in step with that
 * clock, so sound and light can be lined up. The constructor builds the controls first and the
 * clock after them. Clock ticks drive onTick, the offset spin box moves the clock's sound delay
 * live, and releasing the volume slider rebuilds the source through restart. The destructor stops
 * the clock before any member is destroyed.
 */
#include "editor/dialogs/CalibrateSoundDialog.h"

#include "playback/DeviceSoundOutput.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace editor {

CalibrateSoundDialog::CalibrateSoundDialog(QWidget *parent, TextOf text, int offsetMs, int clickVolume,
                                           DevicePictures pictures, std::unique_ptr<playback::SoundOutput> output)
    : QDialog(parent), mOutput(output ? std::move(output) : std::make_unique<playback::DeviceSoundOutput>()),
      mPictures(std::move(pictures))
{
    setObjectName(QStringLiteral("CalibrateSoundDialog"));
    setWindowTitle(text("CalibrateTitle"));
    auto *layout = new QVBoxLayout(this);
    auto *help = named(new QLabel(text("CalibrateHelp")), "CalibrateHelp");
    help->setWordWrap(true);
    layout->addWidget(help);
    // The flash stands for the device's lights: all lit, then dark.
    mFlash = named(new QLabel, "CalibrateFlash");
    mFlash->setAccessibleName(text("AccessCalibrateFlash"));
    mFlash->setAlignment(Qt::AlignCenter);
    // Without a lit picture the flash panel gets a 160 by 160 minimum.
    mFlash->setMinimumSize(mPictures.lit.isNull() ? QSize(160, 160) : mPictures.lit.size());
    mFlash->setAutoFillBackground(true);
    layout->addWidget(mFlash, 1);
    // mLit starts true so that showFlash(false) passes its same-state check and paints the dark
    // state at once.
    mLit = true;
    showFlash(false);
    auto *form = new QFormLayout;
    mOffset = named(new QSpinBox, "SongOffset");
    mOffset->setRange(-500, 500);
    mOffset->setSuffix(QStringLiteral(" ms"));
    mOffset->setValue(offsetMs);
    mOffset->setAccessibleName(text("AccessSongOffset"));
    auto *offsetLabel = named(new QLabel(text("SoundOffset")), "SongOffsetLabel");
    offsetLabel->setBuddy(mOffset);
    form->addRow(offsetLabel, mOffset);
    mVolume = named(new QSlider(Qt::Horizontal), "ClickVolume");
    mVolume->setRange(0, 100);
    mVolume->setValue(clickVolume);
    mVolume->setAccessibleName(text("AccessClickVolume"));
    auto *volumeLabel = named(new QLabel(text("ClickVolume")), "ClickVolumeLabel");
    volumeLabel->setBuddy(mVolume);
    form->addRow(volumeLabel, mVolume);
    layout->addLayout(form);
    auto *buttons = named(new QDialogButtonBox(QDialogButtonBox::Close), "CalibrateButtons");
    // The Close button emits rejected, which is mapped to accept, so closing ends with the
    // Accepted result.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    layout->addWidget(buttons);

    // The clock plays through mOutput, which is declared before it and so outlives it.
    mClock = std::make_unique<playback::SongClock>(mOutput.get());
    mClock->setTickHandler([this] { onTick(); });
    // Offset changes reach the running clock directly, without a restart.
    connect(mOffset, &QSpinBox::valueChanged, this, [this](int ms) { mClock->setSoundDelayMs(ms); });
    // The volume is part of the source plan, so it takes effect only when the slider is released
    // and restart builds a new source.
    connect(mVolume, &QSlider::sliderReleased, this, &CalibrateSoundDialog::restart);
    restart();
}

CalibrateSoundDialog::~CalibrateSoundDialog()
{
    // Stopping first keeps the clock from using the source or calling onTick while members are
    // destroyed; mSource goes before mClock.
    mClock->stop();
}

int CalibrateSoundDialog::offsetMs() const { return mOffset->value(); }

int CalibrateSoundDialog::clickVolume() const { return mVolume->value(); }

void CalibrateSoundDialog::restart()
{
    playback::SourcePlan plan;
    plan.clock.loopFirstMs = 0;
    // One loop lasts 1000 ms with clicks at 0 and 500, so the clicks come twice a second.
    plan.clock.loopEndMs = 2 * ClickEveryMs;
    plan.clock.soundDelayMs = mOffset->value();
    plan.clicksMs = {0, ClickEveryMs};
    // The volume has a floor of 10%: a slider at 0 still clicks at 0.1, and a slider at 60 gives
    // 0.6.
    plan.clickVolume = float(std::max(mVolume->value(), 10)) / 100.0f;
    // The clock plan is copied before plan is moved into the source.
    const playback::ClockPlan clockPlan = plan.clock;
    // The clock is stopped before the old source is replaced, so it never holds a pointer to a
    // destroyed source.
    mClock->stop();
    mSource = std::make_unique<playback::SongSource>(std::move(plan));
    mClock->start(clockPlan, mSource.get());
}

void CalibrateSoundDialog::onTick()
{
    // Lit during the first FlashMs of each ClickEveryMs period while the clock is not waiting: at
    // 530 ms, 530 % 500 = 30 < 80 is lit, and at 590 ms the remainder 90 is dark.
    const bool lit = mClock->source() != playback::SongClock::Source::Waiting &&
                     mClock->timeMs() % ClickEveryMs < FlashMs;
    showFlash(lit);
}

void CalibrateSoundDialog::showFlash(bool lit)
{
    // onTick calls this on every tick, so only a change of state repaints.
    if (lit == mLit)
        return;
    mLit = lit;
    const QImage &picture = lit ? mPictures.lit : mPictures.dark;
    if (!picture.isNull()) {
        mFlash->setPixmap(QPixmap::fromImage(picture));
        return;
    }
    QPalette p = mFlash->palette();
    // Without pictures the plain panel turns white or black through its palette, which the
    // auto-filled background shows.
    p.setColor(QPalette::Window, lit ? QColor(255, 255, 255) : QColor(0, 0, 0));
    mFlash->setPalette(p);
}

} // namespace editor
