/*
 * Checks that the check dialog fills its CheckList tree with one row per finding (severity,
 * glowshow name, place, message) and writes a count summary. It also checks that choosing a row
 * and pressing CheckShow emits findingChosen once with that finding, and that an empty result
 * shows the "clean" text and disables CheckShow. All texts come from the english lookup passed to
 * the dialog.
 */
#include "editor/dialogs/CheckFileDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

QString english(std::string_view key)
{
    // Maps each text key the dialog uses to a short English text with %1 and %2 placeholders; any
    // key not in the map returns an empty QString.
    const std::map<std::string_view, QString> texts = {{"CheckClean", "clean"},
                                                       {"CheckSummary", "%1 errors, %2 notes"},
                                                       {"CheckError", "E"},
                                                       {"CheckNote", "N"},
                                                       {"CheckFrame", "frame %1"},
                                                       {"CheckChannel", "channel %1"},
                                                       {"CheckNoFrames", "no frames"},
                                                       {"CheckBandReversed", "band %1 < %2"}};
    const auto it = texts.find(key);
    return it == texts.end() ? QString() : it->second;
}

} // namespace

TEST(CheckFileDialog, ListsTheFindingsAndReportsTheChosenOne)
{
    editor::CheckFileDialog dialog(english);
    const model::Finding noFrames{model::Problem::NoFrames, model::Severity::Note, 0, -1, -1, 0, 0, 0};
    const model::Finding band{model::Problem::BandReversed, model::Severity::Error, 1, -1, 2, 3, 9, 10};
    // The second list gives the glowshow names shown in each row.
    dialog.showFindings({noFrames, band}, {"(01) one", "(02) two"});
    dialog.show();

    auto *list = dialog.findChild<QTreeWidget *>("CheckList");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    const QTreeWidgetItem *row = list->topLevelItem(1);
    // The band finding's row must read severity, glowshow name, channel and message, in that
    // column order.
    EXPECT_EQ(QStringList({row->text(0), row->text(1), row->text(2), row->text(3)}),
              QStringList({"E", "(02) two", "channel 3", "band 9 < 10"}));
    // One Error and one Note in the findings give counts of 1 and 1.
    EXPECT_EQ(dialog.findChild<QLabel *>("CheckSummary")->text(), "1 errors, 1 notes");

    QSignalSpy chosen(&dialog, &editor::CheckFileDialog::findingChosen);
    list->setCurrentItem(list->topLevelItem(1));
    // Pressing Show with the second row current must emit findingChosen exactly once, carrying the
    // band finding unchanged.
    QTest::mouseClick(dialog.findChild<QPushButton *>("CheckShow"), Qt::LeftButton);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].value<model::Finding>(), band);

    // Showing an empty list replaces the earlier findings, so the summary turns to "clean" and
    // Show is disabled because no finding is left to choose.
    dialog.showFindings({}, {});
    EXPECT_EQ(dialog.findChild<QLabel *>("CheckSummary")->text(), "clean");
    EXPECT_FALSE(dialog.findChild<QPushButton *>("CheckShow")->isEnabled());
}
