// The window as a place to work: resizing, the device view beside the grid, the preview's
// first frame, loop and frame count, files by drop and from the recent list, and the lists
// after a change of language.
#include "GridFixture.h"

#include "model/Edits.h"
#include "editor/widgets/DXDraw.h"
#include "playback/Playback.h"
#include "playback/TimerClock.h"
#include "preview/QtDrawingSurface.h"
#include "settings/SettingsStore.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include <array>
#include <functional>

namespace editor_test {
namespace {

// A point inside element 1's rectangle (52, 268)-(205, 400) of the shipped skin, opacity 110.
const QPoint InElement1(128, 334);
// The alpha of element 1 out of 255, used by blended to predict pixels.
constexpr int Element1Opacity = 110;

// What the surface shows when `colour` is laid over `under` at the element's opacity.
QColor blended(std::array<int, 3> colour, QColor under)
{
    // Each 0..15 channel is scaled to 0..255 by 17, weighted by the opacity, and the rest is taken
    // from the pixel below; the +127 rounds to nearest. For example, red 15 over black gives
    // (15*17*110 + 127) / 255 = 28177 / 255 = 110.
    auto mix = [](int c, int old) { return (c * 17 * Element1Opacity + old * (255 - Element1Opacity) + 127) / 255; };
    return QColor(mix(colour[0], under.red()), mix(colour[1], under.green()), mix(colour[2], under.blue()));
}

// Adds window-level helpers to the grid fixture: sampling the live and preview surfaces at one
// point, ticking the preview timer by hand, and dragging files onto a widget.
class WindowTest : public GridFixtureBase {
protected:
    // Three frames of element 1: red, green, none; then a rhythm glowshow.
    model::TDocument threeFrames() const
    {
        // Frames of 100, 200 and 300 ms, the last one empty, so clicking the third column shows
        // the bare skin; glowshow 2 is of the rhythm kind.
        return documentOf(
            {normalGlowshow(1, {frame(100, {entry(1, 15, 0, 0)}), frame(200, {entry(1, 0, 15, 0)}), frame(300, {})}),
             rhythmGlowshow(2, 1, {channel(1, 0, 0, {model::TClubStep{15, 15, 15, 0}})})});
    }

    // Reads the front buffer, which holds what the surface last presented, not a frame still being
    // drawn.
    QColor live() const { return form().liveSurface().frontBuffer().pixelColor(InElement1); }
    QColor previewed() const { return form().previewSurface().frontBuffer().pixelColor(InElement1); }
    // One tick of the preview's frame timer, as its timer event would bring it.
    void tickPreview() const
    {
        QTimer *timer = widget<QTimer>("Timer1");
        // A timer event carrying the timer's own id, sent directly, makes exactly one tick run at
        // once instead of waiting for the interval.
        QTimerEvent tick(timer->timerId());
        QCoreApplication::sendEvent(timer, &tick);
    }
    bool previewPlaying() const { return form().previewClock().running(); }

    static QMimeData *filesData(const QStringList &files)
    {
        // The caller owns the returned data; drop wraps it in a unique_ptr.
        auto *data = new QMimeData;
        QList<QUrl> urls;
        for (const QString &f : files)
            urls << QUrl::fromLocalFile(f);
        data->setUrls(urls);
        return data;
    }

    // Drags the files over the window and drops them; true when the window took the drag.
    bool drop(const QStringList &files, QWidget *target = nullptr)
    {
        QWidget *on = target ? target : &form();
        // The same mime data must stay alive across both the enter and the drop event, and is
        // freed when drop returns.
        std::unique_ptr<QMimeData> data(filesData(files));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(on, &enter);
        // As with a real drag, a widget that refuses the enter never receives the drop.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(on, &dropped);
        // Lets any work queued by the drop handler run before the caller checks the document.
        processEvents();
        return dropped.isAccepted();
    }
};

TEST_F(WindowTest, WindowKeepsItsDesignedSizeAsLeastAndGivesMoreRoomToTheGrid)
{
    // Two hundred frames give more columns than fit at any width tried, so the visible column
    // count measures the grid's width.
    openHere(documentOf({normalGlowshow(1, std::vector<model::TFrame>(200, frame(100, {entry(1, 15, 0, 0)})))}));
    editor::TMForm &f = form();
    const QSize designed = f.centralWidget()->size();
    ASSERT_EQ(designed, QSize(669, 485));
    const int columnsAtDesign = editGrid()->viewport()->width() / editor::GridColumnWidth;
    const int listAtDesign = widget<QListWidget>("ListBox1")->height();
    const int gridAtDesign = editGrid()->height();

    // Asked for less than the designed size, the central widget must stay at 669x485.
    f.resize(300, 200);
    processEvents();
    EXPECT_EQ(f.centralWidget()->size(), designed) << "never smaller than designed";

    f.resize(1920, 1080);
    processEvents();
    // At 1920x1080 the grid must show more than twice the columns it showed at the designed size.
    EXPECT_GT(editGrid()->viewport()->width() / editor::GridColumnWidth, 2 * columnsAtDesign);
    EXPECT_EQ(frameGrid()->width(), editGrid()->width()) << "the frame numbers widen with the grid";
    EXPECT_EQ(widget<QListWidget>("ListBox1")->height(), listAtDesign) << "the height to spare goes to the grid";
    EXPECT_GT(editGrid()->height(), gridAtDesign + 400);
    // The device skin is drawn at 257x425 pixels, its 1x size.
    EXPECT_EQ(widget<editor::DXDraw>("LiveView")->pictureRect().size(), QSize(257, 425))
        << "the device view at 1x beside the grid";

    widget<QTabWidget>("PageControl1")->setCurrentWidget(widget<QWidget>("Tab3"));
    widget<QListWidget>("ListBox2")->setCurrentRow(0);
    processEvents();
    // The larger preview area must scale the same skin by a whole factor, here 2.
    EXPECT_EQ(widget<editor::DXDraw>("DXDraw")->pictureRect().size(), QSize(2 * 257, 2 * 425))
        << "the preview grows by whole multiples";
}

TEST_F(WindowTest, SizeAndPositionComeBackOnTheNextStart)
{
    startHere();
    form().resize(1000, 720);
    processEvents();
    const QSize size = form().size();
    form().close();
    // A second start reads the same settings file, so the size saved on close must come back.
    startHere();
    EXPECT_EQ(form().size(), size);
    EXPECT_FALSE(settings::readWindowGeometry(settings::SettingsStore(settingsFile)).isEmpty());
}

TEST_F(WindowTest, DeviceViewShowsTheCurrentColumnAndEveryColourChange)
{
    openHere(threeFrames());
    processEvents();
    ASSERT_TRUE(widget<editor::DXDraw>("LiveView")->isVisible());
    // The third column has no entries, so its colour is the skin alone; every later colour is
    // predicted as a blend over it.
    clickCell(2, 0);
    processEvents();
    const QColor bare = live();

    const struct {
        const char *step;
        std::function<void()> act;
        int column;
    } steps[] = {
        {"first column clicked", [&] { clickCell(0, 0); }, 0},
        {"second column clicked", [&] { clickCell(1, 0); }, 1},
        {"red raised on the second column",
         [&] { widget<QSlider>("TrackBar1")->setValue(widget<QSlider>("TrackBar1")->value() - 9); }, 1},
        {"cell toggled off by the right button",
         [&] {
             // The right button is pressed and released at the centre of the second column's first
             // cell.
             const QPoint at = editGrid()->visualRect(cell(1, 0)).center();
             QTest::mousePress(editGrid()->viewport(), Qt::RightButton, {}, at);
             QTest::mouseRelease(editGrid()->viewport(), Qt::RightButton, {}, at);
         },
         1},
        {"back to the first column by key", [&] { QTest::keyClick(editGrid(), Qt::Key_Left); }, 0},
    };
    for (const auto &s : steps) {
        s.act();
        processEvents();
        // The expected colour comes from the model's entry at that column, so each step is checked
        // against whatever the edit actually stored.
        const model::TFrameEntry &e = shown().Frames.at(std::size_t(s.column)).Entries[0];
        EXPECT_EQ(live(), blended(colourOf(e), bare)) << s.step;
    }
}

TEST_F(WindowTest, DeviceViewHiddenForRhythmAndWithoutGlowshow)
{
    openHere(threeFrames());
    editor::TMForm &f = form();
    const struct {
        int row;
        bool visible;
    } cases[] = {{1, false}, {0, true}};
    for (const auto &c : cases) {
        widget<QListWidget>("ListBox1")->setCurrentRow(c.row);
        processEvents();
        EXPECT_EQ(widget<editor::DXDraw>("LiveView")->isVisible(), c.visible) << "glowshow " << c.row;
    }
    // A copy is kept so the test can check that ANewFile really replaced the document.
    const model::TDocument before = f.Document;
    trigger(action("ANewFile"));
    processEvents();
    EXPECT_FALSE(widget<editor::DXDraw>("LiveView")->isVisible()) << "a new document without glowshows";
    EXPECT_NE(f.Document, before);
}

TEST_F(WindowTest, PreviewShowsTheFirstFrameOnChoiceAndLoopsUntilStopped)
{
    openHere(threeFrames());
    clickCell(2, 0);
    processEvents();
    const QColor bare = live();
    widget<QTabWidget>("PageControl1")->setCurrentWidget(widget<QWidget>("Tab3"));
    widget<QListWidget>("ListBox2")->setCurrentRow(0);
    processEvents();
    EXPECT_TRUE(widget<editor::DXDraw>("DXDraw")->isVisible());
    // Choosing the glowshow in the preview list draws frame 1 (red) before any tick.
    EXPECT_EQ(previewed(), blended({15, 0, 0}, bare)) << "first frame at once";

    const struct {
        bool loop;
        int ticks;
        bool playing;
        QString indicator;
    } cases[] = {
        {false, 1, true, QStringLiteral("frame 1 / 3")},
        {false, 3, true, QStringLiteral("frame 3 / 3")},
        {false, 4, false, QString()},
        {true, 4, true, QStringLiteral("frame 1 / 3")},
        {true, 8, true, QStringLiteral("frame 2 / 3")},
    };
    // With 3 frames, k ticks show frame ((k-1) mod 3) + 1 while looping, so 4 ticks show frame 1
    // and 8 show frame 2; without the loop, the fourth tick ends playback and hides the indicator.
    for (const auto &c : cases) {
        widget<QCheckBox>("CheckBox4")->setChecked(c.loop);
        // Button15 toggles play and stop; each case starts stopped, either because playback ended
        // by itself or because of the stop click below.
        widget<QPushButton>("Button15")->click();
        for (int t = 0; t < c.ticks; ++t)
            tickPreview();
        const std::string what = (c.loop ? "loop, " : "once, ") + std::to_string(c.ticks) + " ticks";
        EXPECT_EQ(previewPlaying(), c.playing) << what;
        EXPECT_EQ(widget<QLabel>("FrameIndicator")->isVisible(), c.playing) << what;
        if (c.playing) {
            EXPECT_EQ(widget<QLabel>("FrameIndicator")->text(), c.indicator) << what;
            widget<QPushButton>("Button15")->click();
            EXPECT_FALSE(previewPlaying()) << "Stop ends a loop: " << what;
            EXPECT_FALSE(widget<QLabel>("FrameIndicator")->isVisible()) << what;
        }
    }
}

TEST_F(WindowTest, OnlyASinglePatFileDropOpens)
{
    startHere();
    // The upper-case .PAT extension must be accepted as well.
    const QString pat = writePat(QStringLiteral("dropped.PAT"), threeFrames());
    const QString text = writeBytes(QStringLiteral("notes.txt"), QByteArray("x"));
    const QString other = writePat(QStringLiteral("other.pat"), documentOf({normalGlowshow(5, {})}));
    const struct {
        const char *what;
        QStringList files;
        // A null target drops onto the window itself; a drop on the Edit1 line edit must open the
        // file rather than paste its path.
        QWidget *target;
        bool opens;
    } cases[] = {
        {"a .txt file", {text}, nullptr, false},
        {"two .pat files", {pat, other}, nullptr, false},
        {"a folder", {dir.path()}, nullptr, false},
        {"one .pat file", {pat}, nullptr, true},
        {"one .pat file on the trailer text", {other}, widget<QLineEdit>("Edit1"), true},
    };
    for (const auto &c : cases) {
        // The document and the Edit1 text are kept so that refused drops can be shown to change
        // nothing.
        const model::TDocument before = form().Document;
        const QString edit1 = widget<QLineEdit>("Edit1")->text();
        EXPECT_EQ(drop(c.files, c.target), c.opens) << c.what;
        if (c.opens) {
            EXPECT_EQ(QString::fromStdString(form().Document.GlowFile.FileName),
                      QFileInfo(c.files[0]).absoluteFilePath())
                << c.what;
            // A file opened by drop goes to the front of the recent list.
            EXPECT_EQ(form().recentFiles().value(0), QFileInfo(c.files[0]).absoluteFilePath()) << c.what;
        } else {
            EXPECT_EQ(form().Document, before) << c.what;
        }
        // After a drop, Edit1 may be emptied (when a file opens) or left as it was, but a path
        // must never be pasted into it.
        EXPECT_TRUE(widget<QLineEdit>("Edit1")->text().isEmpty() || widget<QLineEdit>("Edit1")->text() == edit1)
            << "no path pasted: " << c.what;
    }
    EXPECT_TRUE(unexpectedModals.empty());
}

TEST_F(WindowTest, RecentFilesKeepTheLatestFirstAndDropMissingOnesWithAMessage)
{
    startHere();
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        // Glowshow ids 1, 2 and 3 make the three files differ; reopening f0 afterwards moves it to
        // the front, giving f0, f2, f1.
        files << writePat(QStringLiteral("f%1.pat").arg(i), documentOf({normalGlowshow(std::uint8_t(i + 1), {})}));
        openThroughDialog(files.last());
    }
    openThroughDialog(files[0]);
    EXPECT_EQ(form().recentFiles(), (QStringList{files[0], files[2], files[1]}));
    EXPECT_EQ(widget<QMenu>("RecentFiles1")->actions().size(), 3);
    EXPECT_TRUE(action("ARecentFiles")->isEnabled());

    startHere();
    ASSERT_EQ(form().recentFiles(), (QStringList{files[0], files[2], files[1]})) << "kept in the settings";
    // f2 is now the second entry; triggering it must show exactly one message naming the path,
    // drop it from the list and leave no document loaded.
    ASSERT_TRUE(QFile::remove(files[2]));
    acceptNextMessageBox();
    widget<QMenu>("RecentFiles1")->actions().at(1)->trigger();
    processEvents();
    ASSERT_EQ(modalsSeen.size(), 1u);
    EXPECT_TRUE(modalsSeen[0].text.contains(QDir::toNativeSeparators(files[2]))) << modalsSeen[0].text.toStdString();
    EXPECT_EQ(form().recentFiles(), (QStringList{files[0], files[1]}));
    EXPECT_FALSE(form().document().isLoaded());

    // After f2 was removed, the second entry is f1; opening it moves it first.
    widget<QMenu>("RecentFiles1")->actions().at(1)->trigger();
    processEvents();
    EXPECT_EQ(QString::fromStdString(form().Document.GlowFile.FileName), files[1]);
    EXPECT_EQ(form().recentFiles(), (QStringList{files[1], files[0]}));
}

// The commands that need a document, or room for one more glowshow, follow the document
// whichever way it changed: opened, a glowshow removed, the removal undone.
TEST_F(WindowTest, CommandsAreOfferedAsTheDocumentAllows)
{
    // A document with glowshow ids 1 to 255, which the cases below treat as having no room for
    // another glowshow.
    std::vector<model::TGlowshow> all;
    for (int id = 1; id <= 255; ++id)
        all.push_back(normalGlowshow(std::uint8_t(id), {}));
    const QString full = writePat(QStringLiteral("full.pat"), documentOf(all));
    // The order of these names matches the order of each case's offered array.
    const char *commands[] = {"ASave",           "AAddNewGlow", "AGlowCopy",        "AImportGlowshows",
                              "AImportAnimation", "ACheckFile",  "AExportStoryboard"};
    const struct {
        const char *state;
        std::function<void()> reach;
        std::array<bool, 7> offered;
    } cases[] = {
        {"nothing open", [&] { start(); }, {false, false, false, false, false, false, false}},
        {"room", [&] { openThroughDialog(writePat(QStringLiteral("two.pat"), threeFrames())); },
         {true, true, true, true, true, true, true}},
        {"full", [&] { openThroughDialog(full); }, {true, false, false, false, false, true, true}},
        {"one removed", [&] { form().document().push(model::removeGlowshow(0), QStringLiteral("remove")); },
         {true, true, true, true, true, true, true}},
        {"removal undone", [&] { trigger(action("AUndo")); }, {true, false, false, false, false, true, true}},
    };
    for (const auto &c : cases) {
        c.reach();
        for (std::size_t i = 0; i < std::size(commands); ++i)
            EXPECT_EQ(action(commands[i])->isEnabled(), c.offered[i]) << c.state << ": " << commands[i];
    }
    EXPECT_TRUE(unexpectedModals.empty());
}

TEST_F(WindowTest, CutElementNamesShowWholeInTheirTooltip)
{
    // The second element's name is too long for its cell; only a cut name gets a tooltip, so the
    // short first name has none.
    writeProfile(QStringLiteral("Motorola (All Models).eng"),
                 "[Elements]\nElement01=Keypad\nElement02=Display backlight of the outer screen, left half\n");
    startHere();
    EXPECT_TRUE(slotGrid()->item(0, 0)->toolTip().isEmpty());
    EXPECT_EQ(slotGrid()->item(1, 0)->toolTip(), QStringLiteral("Display backlight of the outer screen, left half"));
}

using WindowLanguageTest = EditorFixture;

TEST_F(WindowLanguageTest, ChoosingALanguageRenamesTheGlowshowsInEveryList)
{
    editor::TMForm &f = startWith(documentOf(
        {normalGlowshow(1, {frame(100, {})}), normalGlowshow(2, {frame(100, {})}), rhythmGlowshow(3, 1, {})}));
    widget<QListWidget>("ListBox1")->setCurrentRow(1);
    processEvents();
    ASSERT_EQ(widget<QListWidget>("ListBox1")->item(0)->text(), QStringLiteral("(01) Incoming call"));
    // The combo's index is kept to check that the rename does not move the selection.
    const int combo = widget<QComboBox>("ComboBox4")->currentIndex();

    widget<QComboBox>("ComboBox1")
        ->setCurrentIndex(widget<QComboBox>("ComboBox1")->findText(QStringLiteral("Russian")));
    // setCurrentIndex does not emit activated, which only user interaction sends, so the signal is
    // emitted here to act as the user's choice.
    emit widget<QComboBox>("ComboBox1")->activated(widget<QComboBox>("ComboBox1")->currentIndex());
    processEvents();
    ASSERT_EQ(f.CurrentProfile.Language, "Russian");
    const struct {
        QString shown;
        QString expected;
    } lines[] = {
        {widget<QListWidget>("ListBox1")->item(0)->text(), QStringLiteral("(01) Входящий вызов")},
        {widget<QListWidget>("ListBox1")->item(2)->text().section(QLatin1Char(' '), -1), QStringLiteral("[Ритм]")},
        {widget<QListWidget>("ListBox2")->item(0)->text(), QStringLiteral("(01) Входящий вызов")},
        {widget<QComboBox>("ComboBox4")->itemText(0), QStringLiteral("(01) Входящий вызов")},
    };
    for (const auto &l : lines)
        EXPECT_EQ(l.shown, l.expected);
    // The lists are refilled with new names, but the chosen row must stay.
    EXPECT_EQ(widget<QListWidget>("ListBox1")->currentRow(), 1) << "the selected line stays";
    EXPECT_EQ(widget<QComboBox>("ComboBox4")->currentIndex(), combo);
}


// What a new user looks for first: the shortcuts the menus show, and a repeating glowshow that
// repeats in the preview.
TEST_F(WindowTest, MenusShowTheUsualShortcutsAndThePreviewRepeatsWhatRepeats)
{
    model::TDocument doc = threeFrames();
    doc.Glowshows.push_back(normalGlowshow(3, {frame(100, {entry(1, 15, 0, 0)})}));
    // Repeating with a repeat duration of 1000 makes this glowshow repeat.
    doc.Glowshows.back().Repeating = 1;
    doc.Glowshows.back().RepeatDuration = 1000;
    // The document is rebuilt from the glowshows so that documentOf assembles it again with the
    // new one included.
    openHere(documentOf(doc.Glowshows));

    const struct {
        const char *action;
        const char *shown;
    } shortcuts[] = {{"ASaveAs", "Ctrl+Shift+S"}, {"APreviousPage", "Ctrl+Shift+Tab"}, {"ANextPage", "Ctrl+Tab"}};
    // toString gives the portable form, so the expected text is the same on every platform.
    for (const auto &s : shortcuts)
        EXPECT_EQ(action(s.action)->shortcut().toString().toStdString(), s.shown) << s.action;

    widget<QTabWidget>("PageControl1")->setCurrentWidget(widget<QWidget>("Tab3"));
    const struct {
        int row;
        bool ticked;
    } choices[] = {{1, true}, {0, false}, {1, true}};
    // Row 1 of the preview list is expected to be the repeating glowshow: choosing it ticks the
    // loop box, choosing row 0 clears it, and going back ticks it again.
    for (const auto &c : choices) {
        widget<QListWidget>("ListBox2")->setCurrentRow(c.row);
        processEvents();
        EXPECT_EQ(widget<QCheckBox>("CheckBox4")->isChecked(), c.ticked) << "glowshow " << c.row;
    }
}

} // namespace
} // namespace editor_test
