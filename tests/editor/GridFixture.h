/*
 * Gives each grid test a program folder of its own and drives the editor's grids with real mouse
 * clicks. SetUp copies the shipped data tree into the fixture's folder and writes the test profile
 * over it before any test calls startHere or openHere. openHere starts the editor there, opens a
 * written document through the open dialog and switches to the Tab2 page. The cell helpers take
 * column then row, while the model index takes row then column. Colour checks grab the viewport
 * and read painted pixels at cell centres, so they test what is drawn and not the model.
 */
#pragma once

#include "EditorFixture.h"

#include "TestHelpers.h"
#include "editor/grids/GridWidgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <array>

namespace editor_test {

// A program folder of its own: the shipped data with a profile whose element colours the
// tests choose (element 3 absent from the model, element 5 an on/off element lit red).
class GridFixtureBase : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The trailing slash matters: copyTree and writeProfile append names straight onto
        // programDir.
        programDir = dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
        copyTree(QStringLiteral(GLOW_DATA_DIR), programDir);
        // Written after the copy, so this profile lands on top of the copied tree.
        writeProfile(QStringLiteral("Motorola (All Models).eng"),
                     "[Elements]\nElement01=Keypad\nColor01=-1\nElement02=Display\nColor02=-1\n"
                     "Element03=Absent\nColor03=-2\nElement04=Side\nColor04=-1\n"
                     "Element05=Logo\nColor05=$0000FF\nElement06=Ring\nColor06=-1\n");
    }

    // The target is built as to plus the relative path, so to must end with a separator. Each
    // file's folder is made first because QFile::copy does not create folders.
    static void copyTree(const QString &from, const QString &to)
    {
        QDir().mkpath(to);
        QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = to + QDir(from).relativeFilePath(file);
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::copy(file, target);
        }
    }

    void writeProfile(const QString &name, const QByteArray &text) const
    {
        testing_support::writeAll(programDir + QStringLiteral("Profiles/") + name, text);
    }

    // Starts the editor with programDir as its program folder, so it sees the profile written in
    // SetUp.
    editor::TMForm &startHere(const QStringList &arguments = {}) { return start(arguments, programDir); }

    editor::TMForm &openHere(const model::TDocument &doc)
    {
        // Processing events after the page switch lets the grids lay out before any test reads
        // cell rectangles or clicks.
        startHere();
        openThroughDialog(writePat(QStringLiteral("show.pat"), doc));
        widget<QTabWidget>("PageControl1")->setCurrentWidget(widget<QWidget>("Tab2"));
        processEvents();
        return form();
    }

    model::TGlowshow &shown()
    {
        // Reads the current glowshow from the content behind the undo history. at() throws if
        // CurrentGlowshow is out of range.
        return contentBehindHistory().Glowshows.at(form().document().position().CurrentGlowshow);
    }

    QModelIndex cell(int column, int row) const { return editGrid()->model()->index(row, column); }

    void clickCell(int column, int row)
    {
        // The grid scrolls first so the cell's visual rectangle lies inside the viewport. A cell
        // out of sight would otherwise get a click that misses it.
        editor::EditGridView *grid = editGrid();
        grid->scrollTo(cell(column, row));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell(column, row)).center());
        processEvents();
    }

    void clickSlot(int row)
    {
        // Always clicks column 0 of the row, with no scrolling, so the row must already be in
        // view.
        QTableWidget *grid = slotGrid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 0)).center());
        processEvents();
    }

    void click(QAbstractButton *button)
    {
        // ASSERT_TRUE in a void helper returns only from the helper: a hidden button gets no
        // click, and the failure names it.
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        processEvents();
    }

    // The colour painted at the middle of a cell.
    QColor cellColour(int column, int row)
    {
        editor::EditGridView *grid = editGrid();
        // Grabbing renders the viewport as it is painted, including any range marks drawn over the
        // cell.
        const QImage image = grid->viewport()->grab().toImage();
        return image.pixelColor(grid->visualRect(cell(column, row)).center());
    }

    // True when the cell shows the 2 x 2 silver and white pattern.
    bool cellShowsPattern(int column, int row)
    {
        editor::EditGridView *grid = editGrid();
        const QImage image = grid->viewport()->grab().toImage();
        const QPoint c = grid->visualRect(cell(column, row)).center();
        // Both coordinates are rounded down to even, so the 2 x 2 sample lines up with a pattern
        // whose squares start on even pixels. For example, a centre at (17, 30) is sampled from
        // (16, 30) to (17, 31), with silver on one diagonal and white on the other.
        const int x = c.x() & ~1, y = c.y() & ~1;
        const QColor silver(192, 192, 192), white(255, 255, 255);
        return image.pixelColor(x, y) == silver && image.pixelColor(x + 1, y + 1) == silver &&
               image.pixelColor(x + 1, y) == white && image.pixelColor(x, y + 1) == white;
    }

    bool tabShown(QWidget *page) const
    {
        // Reports whether the page's tab is shown in PageControl2, not whether the page is
        // current.
        return widget<QTabWidget>("PageControl2")->isTabVisible(widget<QTabWidget>("PageControl2")->indexOf(page));
    }

    QString programDir;
};

inline std::vector<std::uint8_t> elementsOf(const model::TFrame &f)
{
    // Lists the element numbers in entry order, so tests can compare both order and count.
    std::vector<std::uint8_t> out;
    for (const model::TFrameEntry &e : f.Entries)
        out.push_back(e.Element);
    return out;
}

// Returns the three channels as an array, so one EXPECT_EQ compares a whole colour.
inline std::array<int, 3> colourOf(const model::TFrameEntry &e) { return {e.Red, e.Green, e.Blue}; }

} // namespace editor_test
