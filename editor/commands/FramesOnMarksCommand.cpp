// Edit > Frames on marks...: the selected frames start on consecutive marks of a track, as one
// step; when that cannot be done, the dialog says why and stays open.
#include "editor/commands/TimelineCommands.h"

#include "editor/commands/CommandHost.h"
#include "editor/document/EditorDocument.h"
#include "editor/widgets/ControlText.h"
#include "model/Timing.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace editor {

namespace {

// Maps a timing problem to the key of its message text; None maps to an empty key.
const char *problemKey(model::TimingProblem problem)
{
    switch (problem) {
    case model::TimingProblem::NotNormal:
        return "TimingNotNormal";
    case model::TimingProblem::BadRange:
        return "TimingBadRange";
    case model::TimingProblem::NoMark:
        return "TimingNoMark";
    case model::TimingProblem::TooManyFrames:
        return "TimingTooManyFrames";
    case model::TimingProblem::Unchanged:
        return "TimingUnchanged";
    case model::TimingProblem::None:
        break;
    }
    return "";
}

} // namespace

void TimelineCommands::framesOnMarks()
{
    const auto r = selection();
    const int glowshow = mForm.position().CurrentGlowshow;
    const model::TGlowshow *g = mForm.content().glowshow(glowshow);
    // Without a selection, a glowshow or at least one mark track, no dialog opens.
    if (!r || !g || g->Song.Marks.empty())
        return;
    QDialog dialog(mForm.hostWidget());
    dialog.setObjectName(QStringLiteral("FramesOnMarksDialog"));
    // The title is the step name with its "..." removed.
    dialog.setWindowTitle(stepName(AFramesOnMarks).remove(QStringLiteral("...")));
    auto *form = new QFormLayout(&dialog);
    auto *track = new QComboBox;
    track->setObjectName(QStringLiteral("MarksTrack"));
    for (const model::MarkTrack &t : g->Song.Marks)
        track->addItem(QString::fromStdString(t.Name));
    // The track named "Beats" is preselected; when there is none, the negative result is raised to
    // 0, the first track.
    track->setCurrentIndex(std::max(model::markTrackNamed(g->Song, "Beats"), 0));
    auto *every = new QSpinBox;
    every->setObjectName(QStringLiteral("MarksEvery"));
    every->setRange(1, 1000);
    auto *newFrames = new QSpinBox;
    newFrames->setObjectName(QStringLiteral("MarksNewFrames"));
    // New frames are capped by the room left below MaxCount, so with 10 columns free the most is
    // 10.
    newFrames->setRange(0, model::MaxCount - model::columnCount(*g));
    auto *problem = new QLabel;
    problem->setObjectName(QStringLiteral("MarksProblem"));
    problem->setWordWrap(true);
    const std::pair<const char *, QWidget *> rows[] = {
        {"MarksTrackLabel", track}, {"MarksEveryLabel", every}, {"MarksNewFramesLabel", newFrames}};
    for (const auto &[key, field] : rows) {
        auto *label = new QLabel(mForm.uiText(key));
        label->setBuddy(field);
        // The accessible name is the label text without its mnemonic '&' or ':', so "&Track:"
        // gives "Track".
        field->setAccessibleName(QString(label->text()).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
        form->addRow(label, field);
    }
    form->addRow(problem);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("MarksOk"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    // Set only by the OK handler, and only when the timing edit succeeds.
    std::optional<model::SpliceColumns> edit;
    // OK is not wired to accept: this handler checks the request first and, on a problem, shows
    // its text and keeps the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // The glowshow is read again at OK time; if it is gone or the chosen track index is out of
        // range, the dialog is rejected.
        const model::TGlowshow *now = mForm.content().glowshow(glowshow);
        const std::size_t chosen = std::size_t(track->currentIndex());
        if (!now || chosen >= now->Song.Marks.size()) {
            dialog.reject();
            return;
        }
        const std::vector<std::int32_t> marks =
            model::glowshowTimes(now->Song.Marks[chosen].TimesMs, now->Song.OffsetMs);
        model::TimingEdit timing = model::framesOnMarks(mForm.content(), glowshow, r->firstColumn, r->lastColumn,
                                                        marks, every->value(), newFrames->value());
        if (!timing.edit) {
            problem->setText(mForm.uiText(problemKey(timing.problem)));
            return;
        }
        edit = std::move(timing.edit);
        dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted || !edit)
        return;
    // The shown range grows by the new frames, so a selection of columns 3 to 5 with 2 new frames
    // shows 3 to 7, across elements 1 to 6.
    apply(std::move(edit), AFramesOnMarks, {r->firstColumn, r->lastColumn + newFrames->value(), 1, 6});
}

} // namespace editor
