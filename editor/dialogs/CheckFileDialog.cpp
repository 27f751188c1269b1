/*
 * Shows check findings in a dialog, one tree row per finding, in the same order as a copy of the
 * findings that it keeps. `showFindings` fills that copy and the rows together, then sets the
 * summary line and the Show button. `chooseCurrent` is reached from Show or from activating a row.
 * It maps the current row's index into the copy and emits that finding. The constructor only
 * builds widgets and connections, so nothing can be chosen until `showFindings` has run.
 */
#include "editor/dialogs/CheckFileDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace editor {

CheckFileDialog::CheckFileDialog(const TextLookup &text, QWidget *parent)
    : QDialog(parent), mText(text), mSummary(new QLabel), mList(new QTreeWidget)
{
    setObjectName(QStringLiteral("CheckFileDialog"));
    setWindowTitle(mText("CheckTitle"));
    mSummary->setObjectName(QStringLiteral("CheckSummary"));
    mList->setObjectName(QStringLiteral("CheckList"));
    mList->setRootIsDecorated(false);
    mList->setHeaderLabels({mText("CheckColumnKind"), mText("CheckColumnGlowshow"), mText("CheckColumnPlace"),
                            mText("CheckColumnFinding")});
    mList->header()->setStretchLastSection(true);

    auto *buttons = new QDialogButtonBox;
    mShow = buttons->addButton(mText("CheckShow"), QDialogButtonBox::ActionRole);
    mShow->setObjectName(QStringLiteral("CheckShow"));
    QPushButton *close = buttons->addButton(mText("CheckClose"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("CheckClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(mShow, &QPushButton::clicked, this, &CheckFileDialog::chooseCurrent);
    connect(mList, &QTreeWidget::itemActivated, this, &CheckFileDialog::chooseCurrent);
    // Show is enabled only while some row is current; the item pointer converts to false when
    // there is none.
    connect(mList, &QTreeWidget::currentItemChanged, this, [this] { mShow->setEnabled(mList->currentItem()); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mSummary);
    layout->addWidget(mList);
    layout->addWidget(buttons);
    resize(640, 320);
}

void CheckFileDialog::showFindings(const std::vector<model::Finding> &findings, const QStringList &glowshowLabels)
{
    mFindings = findings;
    mList->clear();
    int errors = 0;
    for (const model::Finding &f : mFindings) {
        const bool error = f.severity == model::Severity::Error;
        errors += error ? 1 : 0;
        auto *row = new QTreeWidgetItem(mList);
        row->setText(0, mText(error ? "CheckError" : "CheckNote"));
        // `QStringList::value` gives an empty string for an index outside the labels, so a finding
        // with a bad glowshow index gets an empty cell instead of an out-of-range read.
        row->setText(1, glowshowLabels.value(f.glowshow));
        row->setText(2, findingPlace(f, mText));
        row->setText(3, findingText(f, mText));
    }
    // Every finding that is not an Error counts as a note: for example, 5 findings with 2 errors
    // give the summary the arguments 2 and 3, in that order.
    const int notes = int(mFindings.size()) - errors;
    mSummary->setText(mFindings.empty() ? mText("CheckClean") : mText("CheckSummary").arg(errors).arg(notes));
    // `topLevelItem(0)` is null on an empty list, so no row becomes current, and the next line
    // disables Show as well.
    mList->setCurrentItem(mList->topLevelItem(0));
    mShow->setEnabled(!mFindings.empty());
    // The last column stretches, as set in the constructor, so only the columns before it are
    // fitted to their contents.
    for (int column = 0; column < mList->columnCount() - 1; ++column)
        mList->resizeColumnToContents(column);
}

void CheckFileDialog::chooseCurrent()
{
    // `indexOfTopLevelItem` gives -1 when there is no current item, and the bounds test below
    // rejects that.
    const int row = mList->indexOfTopLevelItem(mList->currentItem());
    // The list and the findings are filled together; a stale row names nothing.
    if (row >= 0 && std::size_t(row) < mFindings.size())
        emit findingChosen(mFindings[std::size_t(row)]);
}

} // namespace editor
