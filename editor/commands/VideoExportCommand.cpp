// File > Export video...: the chosen glowshow with its song, written in a worker thread while a
// progress dialog can cancel it; a cancelled or failed export leaves no file.
#include "editor/commands/TransferCommands.h"

#include "audio/api/AudioError.h"
#include "editor/commands/CommandHost.h"
#include "editor/document/EditorDocument.h"
#include "editor/widgets/ControlText.h"
#include "editor/widgets/ErrorBox.h"
#include "editor/widgets/FileDialogs.h"
#include "export/VideoExport.h"
#include "playback/SongStore.h"
#include "preview/QtDrawingSurface.h"
#include "profiles/Profile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QProgressDialog>

#include <atomic>
#include <thread>

namespace editor {

namespace {

// One export: what it draws is copied, so the window may change meanwhile.
class VideoExportJob : public QObject {
public:
    // Glowshow, profile and images are taken by value so the worker reads its own copies while the
    // window goes on changing.
    VideoExportJob(QObject *parent, audio::SoundApi &sound, model::TGlowshow glowshow, QString label, QString fileName,
                   ExportSetup setup, profiles::TProfile profile, preview::ImageList images)
        : QObject(parent), mSound(sound), mGlowshow(std::move(glowshow)), mLabel(std::move(label)),
          mFileName(std::move(fileName)), mSetup(std::move(setup)), mProfile(std::move(profile)),
          mImages(std::move(images))
    {
        // The setup's pointers are turned to the job's own profile and images, which live as long
        // as the worker.
        mSetup.profile = &mProfile;
        mSetup.images = &mImages;
    }
    ~VideoExportJob() override
    {
        // Raising the flag first lets the exporter stop at its next check, so the join does not
        // wait for a whole file.
        mCancel = true;
        if (mWorker.joinable())
            mWorker.join();
    }

    // `done` hears "" when the file is written, else why not; `progress` 0..1.
    void start(std::function<void(double)> progress, std::function<void(bool cancelled, QString problem)> done)
    {
        // The QPointer lets the finished worker see whether the job was deleted before its result
        // arrives.
        QPointer<VideoExportJob> self(this);
        mWorker = std::thread([this, self, progress = std::move(progress), done = std::move(done)] {
            // The reporter shares the job's cancel flag, which is how cancel() reaches the running
            // exporter.
            JobProgress reporter(self, mCancel, progress);
            QString problem;
            bool cancelled = false;
            try {
                exportVideo(mSound, mGlowshow, mLabel, mFileName, mSetup, VideoOptions{}, reporter);
            } catch (const audio::Cancelled &) {
                // Cancellation is kept apart from failure so done can show a status line instead
                // of an error box.
                cancelled = true;
            } catch (const std::exception &e) {
                problem = QString::fromUtf8(e.what());
            }
            // The result is queued to the job's thread, so done runs in the GUI thread; the self
            // check drops it if the job was destroyed meanwhile.
            QMetaObject::invokeMethod(
                self.data(),
                [self, done, cancelled, problem] {
                    if (self)
                        done(cancelled, problem);
                },
                Qt::QueuedConnection);
        });
    }
    void cancel() { mCancel = true; }

private:
    class JobProgress : public audio::Progress {
    public:
        JobProgress(QPointer<VideoExportJob> job, const std::atomic<bool> &cancel, std::function<void(double)> tell)
            : mJob(std::move(job)), mCancel(cancel), mTell(std::move(tell)) {}
        void report(double fraction) override
        {
            // The fraction is clamped and truncated to whole percent, and only a change is posted:
            // 0.4567 posts 45, and a following 0.459 posts nothing.
            const int percent = int(std::clamp(fraction, 0.0, 1.0) * 100);
            if (percent == mShown)
                return;
            mShown = percent;
            // Copies are captured so the queued call never touches the reporter, which lives on
            // the worker's stack.
            QPointer<VideoExportJob> job = mJob;
            std::function<void(double)> tell = mTell;
            QMetaObject::invokeMethod(
                job.data(),
                [job, tell, percent] {
                    if (job)
                        tell(percent / 100.0);
                },
                Qt::QueuedConnection);
        }
        bool cancelled() const override { return mCancel.load(); }

    private:
        QPointer<VideoExportJob> mJob;
        // Refers to the job's flag; it stays valid because the job's destructor joins the worker
        // before the flag is destroyed.
        const std::atomic<bool> &mCancel;
        std::function<void(double)> mTell;
        // Starts at -1 so the first report, even of 0%, is posted.
        int mShown = -1;
    };

    audio::SoundApi &mSound;
    const model::TGlowshow mGlowshow;
    const QString mLabel, mFileName;
    ExportSetup mSetup;
    const profiles::TProfile mProfile;
    const preview::ImageList mImages;
    std::atomic<bool> mCancel{false};
    std::thread mWorker;
};

} // namespace

void TransferCommands::exportVideo()
{
    const int row = mForm.chosenGlowshow();
    const model::TGlowshow *g = mForm.content().glowshow(row);
    // Only one video export runs at a time: while mVideoJob is set, the command does nothing.
    if (!g || mVideoJob)
        return;
    const QString label = mForm.glowshowLabel(row);
    // Any kind other than normal is refused with a status line naming the glowshow.
    if (g->Kind != model::KindNormal) {
        mForm.showStatus(mForm.uiText("ExportRhythmVideo").arg(label));
        return;
    }
    QString why;
    audio::SoundApi *sound = mForm.songStore().api(&why);
    if (!sound) {
        mForm.showStatus(why);
        return;
    }
    const QString document = QString::fromStdString(mForm.content().GlowFile.FileName);
    // The suggested name joins the document's base name, or "glowshow" when there is no file name,
    // with the Id as at least two upper-case hex digits: document show.glow with Id 10 gives
    // show-0A.mp4.
    const QString base = document.isEmpty() ? QStringLiteral("glowshow") : QFileInfo(document).completeBaseName();
    const QString suggested =
        QStringLiteral("%1-%2.mp4").arg(base, QStringLiteral("%1").arg(g->Id, 2, 16, QLatin1Char('0')).toUpper());
    const QString fileName = mForm.fileDialogs().exportFileName(
        mForm.hostWidget(), {mForm.uiText("Mp4Filter"), mForm.uiText("WebmFilter")}, suggested, QString());
    if (fileName.isEmpty())
        return;

    // The worker reads its texts from a copy: the language may not be asked from its thread.
    QHash<QString, QString> texts;
    // Only these three keys are copied; any other key the exporter asks for gets an empty string
    // from QHash::value.
    for (const char *key : {"ExportNotVideo", "ExportRhythmAnimation", "ExportNoFrames"})
        texts.insert(QLatin1String(key), mForm.uiText(key));
    ExportSetup setup = exportSetup();
    // As the command line's --export does by default: full speed, the glowshow's own repeat.
    setup.speed = exporting::speedOfPercent(100);
    setup.loopSwitch = false;
    setup.text = [texts](std::string_view key) {
        return texts.value(QString::fromLatin1(key.data(), qsizetype(key.size())));
    };
    // The job is a child of this object, so it is deleted with it at the latest, and its
    // destructor waits for the worker.
    auto *job = new VideoExportJob(this, *sound, *g, label, fileName, std::move(setup), mForm.profile(),
                                   mForm.deviceImages());
    mVideoJob = job;

    auto *dialog = new QProgressDialog(mForm.uiText("ExportingVideo").arg(label, QFileInfo(fileName).fileName()),
                                       mForm.uiText("CancelExport"), 0, 100, mForm.hostWidget());
    dialog->setObjectName(QStringLiteral("VideoExportProgress"));
    dialog->setAccessibleName(mForm.uiText("ExportingVideo").arg(label, QFileInfo(fileName).fileName()));
    dialog->setWindowTitle(stepName(mForm.command("AExportVideo")).remove(QStringLiteral("...")));
    // Not modal: the export works on copies, so the window stays usable meanwhile.
    dialog->setWindowModality(Qt::NonModal);
    // Auto close and auto reset are off so the dialog stays, even at 100%, until done removes it.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    // A zero minimum duration shows the dialog at once rather than after the usual delay.
    dialog->setMinimumDuration(0);
    dialog->setValue(0);
    // Cancel only raises the flag; the dialog and the job are removed when the worker reports back
    // through done.
    connect(dialog, &QProgressDialog::canceled, job, &VideoExportJob::cancel);
    QPointer<QProgressDialog> shown(dialog);
    const auto progress = [shown](double fraction) {
        // Progress that arrives after a cancel is ignored, so the bar stops moving.
        if (shown && !shown->wasCanceled())
            shown->setValue(int(fraction * 100));
    };
    // Runs once, in the GUI thread, and clears mVideoJob so a new export can start; the job is
    // deleted after this returns, and its destructor joins the already finished worker.
    const auto done = [this, shown, job, label, fileName](bool cancelled, const QString &problem) {
        if (shown)
            shown->deleteLater();
        job->deleteLater();
        mVideoJob = nullptr;
        const QString shownName = QDir::toNativeSeparators(fileName);
        if (cancelled) {
            mForm.showStatus(mForm.uiText("VideoExportCancelled").arg(shownName));
        } else if (!problem.isEmpty()) {
            // Every error names the file it is about.
            const bool named = problem.contains(QFileInfo(fileName).fileName());
            showErrorBox(mForm.hostWidget(), named ? problem : shownName + QStringLiteral(": ") + problem);
        } else {
            mForm.showStatus(mForm.uiText("ExportDone").arg(label, shownName));
        }
    };
    dialog->show();
    job->start(progress, done);
}

} // namespace editor
