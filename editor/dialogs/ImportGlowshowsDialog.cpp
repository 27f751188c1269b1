/*
 * Shows the glowshows read from another file as a checkable list and returns the ticked ones, with
 * Ids that clash renumbered. Every tick change runs refresh(). It works out the ticked rows, asks
 * model::assignFreeIds which Ids they would get, and relabels every line. It also shows a note
 * when the document cannot take that many and enables OK only while something is ticked and it
 * fits. chosen() repeats the same assignment on fresh copies, so what OK returns matches what the
 * lines promised.
 */
#include "editor/dialogs/ImportGlowshowsDialog.h"

#include "model/GlowshowImport.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace editor {

ImportGlowshowsDialog::ImportGlowshowsDialog(const model::TDocument &target, std::vector<model::TGlowshow> glowshows,
                                             LabelOf labelOf, Text text, QWidget *parent)
    : QDialog(parent), mTarget(target), mGlowshows(std::move(glowshows)), mLabelOf(std::move(labelOf)),
      mText(std::move(text)), mList(new QListWidget(this)), mNote(new QLabel(this)),
      mButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName("ImportGlowshowsDialog");
    mList->setObjectName("ImportGlowshowsList");
    mNote->setObjectName("ImportGlowshowsNote");
    mButtons->setObjectName("ImportGlowshowsButtons");
    setWindowTitle(mText("ImportGlowshowsTitle"));
    mNote->setWordWrap(true);
    // One line per glowshow in file order, so list row i always names mGlowshows[i]; the text is
    // filled in by refresh().
    for (std::size_t i = 0; i < mGlowshows.size(); ++i) {
        auto *item = new QListWidgetItem(mList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
    }
    auto *all = new QPushButton(mText("ImportSelectAll"));
    auto *none = new QPushButton(mText("ImportSelectNone"));
    all->setObjectName("ImportSelectAll");
    none->setObjectName("ImportSelectNone");
    connect(all, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { tickAll(false); });
    auto *choose = new QHBoxLayout;
    choose->addWidget(all);
    choose->addWidget(none);
    choose->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choose);
    layout->addWidget(mList, 1);
    layout->addWidget(mNote);
    layout->addWidget(mButtons);
    // Each tick the user toggles fires itemChanged, so the labels, the note and OK follow every
    // click.
    connect(mList, &QListWidget::itemChanged, this, &ImportGlowshowsDialog::refresh);
    connect(mButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(mButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Runs once here so the labels, note and OK state are right before the dialog is first shown.
    refresh();
}

void ImportGlowshowsDialog::tickAll(bool ticked)
{
    {
        // Blocking itemChanged stops refresh from running once per line; it runs once after the
        // block ends.
        const QSignalBlocker block(mList);
        for (int row = 0; row < mList->count(); ++row)
            mList->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    refresh();
}

void ImportGlowshowsDialog::fitLines()
{
    const int frame = 2 * mList->frameWidth();
    const int scrollBar = mList->verticalScrollBar()->sizeHint().width();
    // Longest line, plus both frame edges, plus room for a scroll bar, which appears beyond 16
    // lines; the width only ever grows, so unticking a renumbered line does not make the dialog
    // narrower.
    const int width = mList->sizeHintForColumn(0) + frame + scrollBar;
    if (width > mList->minimumWidth())
        mList->setMinimumWidth(width);
    // Up to a screenful of lines at once; more scroll.
    const int rows = std::clamp(mList->count(), 4, 16);
    // For example, 2 lines still get the height of 4 rows and 30 lines get 16 rows and scroll; the
    // max keeps each row at least one pixel.
    mList->setMinimumHeight(rows * std::max(mList->sizeHintForRow(0), 1) + frame);
}

std::vector<std::size_t> ImportGlowshowsDialog::ticked() const
{
    std::vector<std::size_t> rows;
    for (int row = 0; row < mList->count(); ++row)
        if (mList->item(row)->checkState() == Qt::Checked)
            rows.push_back(std::size_t(row));
    return rows;
}

std::vector<model::TGlowshow> ImportGlowshowsDialog::chosen() const
{
    std::vector<model::TGlowshow> glowshows;
    for (const std::size_t row : ticked())
        glowshows.push_back(mGlowshows[row]);
    // The Ids change in these copies only; mGlowshows stays as read, so calling chosen() again
    // gives the same result.
    model::assignFreeIds(mTarget, glowshows);
    return glowshows;
}

void ImportGlowshowsDialog::refresh()
{
    const std::vector<std::size_t> rows = ticked();
    std::vector<model::TGlowshow> glowshows;
    for (const std::size_t row : rows)
        glowshows.push_back(mGlowshows[row]);
    // The changes index into the ticked subset, so rows[change.glowshow] below maps each one back
    // to its list row.
    const std::vector<model::IdChange> changes = model::assignFreeIds(mTarget, glowshows);
    // Setting an item's text is a change of the item too.
    const QSignalBlocker block(mList);
    // Every line first gets its plain label back, so a line that was unticked since the last
    // refresh drops its new-Id text.
    for (int row = 0; row < mList->count(); ++row)
        mList->item(row)->setText(mLabelOf(mGlowshows[std::size_t(row)]));
    for (const model::IdChange &change : changes) {
        QListWidgetItem *item = mList->item(int(rows[change.glowshow]));
        // Joins the file's label with the label of the renumbered copy, so the line shows both the
        // old Id and the new one.
        item->setText(mText("ImportNewId").arg(item->text(), mLabelOf(glowshows[change.glowshow])));
    }
    const bool fits = model::glowshowsFit(mTarget, rows.size());
    mNote->setText(fits ? QString()
                        : mText("ImportTooManyGlowshows").arg(model::MaxCount - int(mTarget.Glowshows.size())));
    mNote->setVisible(!fits);
    // With nothing ticked the import would fit but OK stays disabled, since it would import
    // nothing.
    mButtons->button(QDialogButtonBox::Ok)->setEnabled(fits && !rows.empty());
    fitLines();
}

} // namespace editor
