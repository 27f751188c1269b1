/*
 * Checks that language files in the program directory relabel the main window and both dialogs,
 * both at start and when the language changes while the editor runs. SetUp copies the shipped
 * profiles into a private program directory, writes three language files and one About file, and
 * stores "Alpha" as the language in the settings file. Each test then writes any extra files it
 * needs and calls startHere, which builds and shows the forms. chooseLanguage switches language
 * through the drop-down list. The tests check captions, the About text, what happens when a file
 * is missing, plain-text display, and that playback does not depend on the button's text.
 */
#include "EditorFixture.h"

#include "TestHelpers.h"
#include "editor/grids/GridWidgets.h"
#include "playback/TimerClock.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

namespace editor_test {
namespace {

// Language files written by the test: "Alpha" labels every key with its own name ("S1" ...),
// "Beta" with "B1" ... and no About file, "Mute" lacks the play and stop texts.
class LanguageTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The trailing slash lets relative paths such as "Languages/Alpha.lng" be appended
        // directly.
        programDir = dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
        // Walks every file under the shipped Profiles folder, subfolders included, and copies it
        // to the same relative path under programDir, so the editor reads its profiles from the
        // test's own directory.
        QDirIterator it(QStringLiteral(GLOW_DATA_DIR "/Profiles"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target =
                programDir + QStringLiteral("Profiles/") + QDir(QStringLiteral(GLOW_DATA_DIR "/Profiles")).relativeFilePath(file);
            // QFile::copy does not create folders, so each target's folder is made first.
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::copy(file, target);
        }
        writeLanguage(QStringLiteral("Alpha"), "eng", "S", {});
        // Only the "eng" extension gets an About file, so Alpha and Mute share it and Beta ("zzz")
        // has none. The CRLF after the first line checks that the About box drops the carriage
        // return, since aboutLines splits on '\n' alone.
        writeFile(QStringLiteral("Languages/About.eng"), "Alpha about\r\nsecond line\n");
        writeLanguage(QStringLiteral("Beta"), "zzz", "B", {});
        writeLanguage(QStringLiteral("Mute"), "eng", "M", {51, 57});
        // Alpha is therefore the language at start, unless a test overwrites this key before
        // startHere.
        writeSettings(QStringLiteral("Profile settings/Language"), QStringLiteral("Alpha"));
    }

    void writeFile(const QString &relative, const QByteArray &text) const
    {
        QDir().mkpath(QFileInfo(programDir + relative).absolutePath());
        testing_support::writeAll(programDir + relative, text);
    }

    // Builds the language text line by line. For example, prefix "S" and n = 11 give "s11=S11",
    // and dialog key 2 gives "d2=Sd2". Each number in `missing` leaves its sN key out entirely
    // instead of writing it empty.
    void writeLanguage(const QString &name, const char *ext, const char *prefix, std::vector<int> missing) const
    {
        QByteArray text = "[Language]\nExt=" + QByteArray(ext) + "\n[Strings]\n";
        for (int n = 1; n <= 57; ++n)
            if (std::find(missing.begin(), missing.end(), n) == missing.end())
                text += "s" + QByteArray::number(n) + "=" + prefix + QByteArray::number(n) + "\n";
        text += "[Dialogs]\n";
        for (int n = 1; n <= 5; ++n)
            text += "d" + QByteArray::number(n) + "=" + prefix + "d" + QByteArray::number(n) + "\n";
        writeFile(QStringLiteral("Languages/") + name + QStringLiteral(".lng"), text);
    }

    void writeSettings(const QString &key, const QString &value) const
    {
        // The QSettings object writes the file when it is destroyed at the end of this call, so
        // the value is on disk before startHere reads it.
        QSettings s(settingsFile, QSettings::IniFormat);
        s.setValue(key, value);
    }

    // Every call builds a new set of forms from the current files, so files and settings written
    // before the call are the ones read at start.
    editor::TMForm &startHere()
    {
        editor::EditorEnvironment environment;
        environment.programDir = programDir;
        environment.dialogs = &dialogs;
        environment.settingsFile = settingsFile;
        forms = editor::createForms(std::move(environment));
        forms.MForm->show();
        // Events are processed so the shown window has finished its start-up work before the
        // caller looks at any widget.
        processEvents();
        return *forms.MForm;
    }

    // Picks a language from the drop-down list as a mouse does.
    void chooseLanguage(const QString &name)
    {
        QComboBox *box = widget<QComboBox>("ComboBox1");
        const int target = box->findText(name);
        // A fatal assertion here returns only from this helper, and the calling test goes on after
        // it.
        ASSERT_GE(target, 0) << name.toStdString();
        // Opening the popup and clicking the item's centre sends the choice through the view, the
        // same way a mouse does, instead of setting the index directly.
        box->showPopup();
        processEvents();
        QAbstractItemView *list = box->view();
        const QModelIndex item = list->model()->index(target, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
        processEvents();
        // Confirms that the click landed on the intended row.
        ASSERT_EQ(box->currentIndex(), target);
    }

    // A widget that is not a page gives index -1, and tabText then returns an empty string.
    QString tabText(QTabWidget *pages, QWidget *page) const { return pages->tabText(pages->indexOf(page)); }

    QStringList aboutLines() const { return forms.AForm->Memo1->toPlainText().split(QLatin1Char('\n')); }

    QString programDir;
};

// One key can label several controls. For example, s3 names both the open action and its menu
// item, s8 names the About menu item and the About window title, and s51 names Button15 and the
// profile's play caption.
TEST_F(LanguageTest, EveryKeyReachesItsControls)
{
    editor::TMForm &f = startHere();
    ASSERT_EQ(widget<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Alpha"));
    // The shown texts are read when the array is built, that is, right after startHere.
    const struct {
        QString shown, expected;
    } cases[] = {
        {widget<QMenu>("File2")->title(), QStringLiteral("S1")},
        {action("AOpenFile")->text(), QStringLiteral("S3")},
        {action("Open1")->text(), QStringLiteral("S3")},
        {action("About1")->text(), QStringLiteral("S8")},
        {forms.AForm->windowTitle(), QStringLiteral("S8")},
        {tabText(widget<QTabWidget>("PageControl1"), widget<QWidget>("Tab1")), QStringLiteral("S9")},
        {widget<QLabel>("Label1")->text(), QStringLiteral("S11")},
        {widget<QCheckBox>("CheckBox2")->text(), QStringLiteral("S14")},
        {tabText(widget<QTabWidget>("PageControl2"), widget<QWidget>("TabSheet2")), QStringLiteral("S18")},
        {widget<QCheckBox>("CheckBox1")->text(), QStringLiteral("S25")},
        {widget<QCheckBox>("CheckBox4")->text(), QStringLiteral("S25")},
        {widget<QPushButton>("Button9")->text(), QStringLiteral("S30")},
        {widget<QPushButton>("Button1")->text(), QStringLiteral("S39")},
        {widget<QPushButton>("Button6")->text(), QStringLiteral("S45")},
        {widget<QPushButton>("Button13")->text(), QStringLiteral("S47")},
        {widget<QPushButton>("Button15")->text(), QStringLiteral("S51")},
        {QString::fromStdString(f.CurrentProfile.PlayCaption), QStringLiteral("S51")},
        {QString::fromStdString(f.CurrentProfile.StopCaption), QStringLiteral("S57")},
        {QString::fromStdString(f.CurrentProfile.RhythmSuffix), QStringLiteral("S43")},
        {forms.SForm->windowTitle(), QStringLiteral("Sd1")},
        {forms.SForm->Button2->text(), QStringLiteral("Sd4")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.shown, c.expected);
    EXPECT_EQ(aboutLines(), (QStringList{QStringLiteral("Alpha about"), QStringLiteral("second line")}));
}

// Mute has every key except 51 and 57, so captions such as Tab3's (s50) and Button7's (s46) still
// come through. Because its extension is "eng", About.eng exists and no error box appears.
TEST_F(LanguageTest, SwitchingLanguageRelabelsAllThreeWindows)
{
    startHere();
    chooseLanguage(QStringLiteral("Mute"));
    EXPECT_EQ(tabText(widget<QTabWidget>("PageControl1"), widget<QWidget>("Tab3")), QStringLiteral("M50"));
    EXPECT_EQ(widget<QPushButton>("Button7")->text(), QStringLiteral("M46"));
    EXPECT_EQ(forms.SForm->windowTitle(), QStringLiteral("Md1"));
    EXPECT_EQ(forms.SForm->Label1->text(), QStringLiteral("Md2"));
    EXPECT_EQ(forms.AForm->windowTitle(), QStringLiteral("M8"));
    EXPECT_TRUE(unexpectedModals.empty());
}

// Playback knows whether it plays; the button's text is only shown, so a language without the
// play and stop texts plays and stops like any other.
TEST_F(LanguageTest, LanguageWithoutPlayTextPlaysAndStopsLikeAnyOther)
{
    // Writing the key before startHere makes Mute the language from the very start.
    writeSettings(QStringLiteral("Profile settings/Language"), QStringLiteral("Mute"));
    startHere();
    openThroughDialog(writePat(QStringLiteral("show.pat"),
                               documentOf({normalGlowshow(1, {frame(100, {entry(1, 15, 0, 0)})})})));
    editor::TMForm &f = form();
    // With s51 and s57 absent, the button and both profile captions are empty strings rather than
    // key names.
    EXPECT_EQ(widget<QPushButton>("Button15")->text(), QString());
    EXPECT_EQ(f.CurrentProfile.PlayCaption, "");
    EXPECT_EQ(f.CurrentProfile.StopCaption, "");
    // On the preview page, row 0 of ListBox2 selects the only glowshow.
    widget<QTabWidget>("PageControl1")->setCurrentWidget(widget<QWidget>("Tab3"));
    processEvents();
    widget<QListWidget>("ListBox2")->setCurrentRow(0);
    QTest::mouseClick(widget<QPushButton>("Button15"), Qt::LeftButton);
    processEvents();
    // Tab1 is disabled while playback runs, which serves as the sign that playback has started.
    EXPECT_FALSE(widget<QWidget>("Tab1")->isEnabled()) << "playback starts";
    EXPECT_TRUE(f.previewClock().running());
    QTest::mouseClick(widget<QPushButton>("Button15"), Qt::LeftButton);
    processEvents();
    EXPECT_TRUE(widget<QWidget>("Tab1")->isEnabled()) << "and stops";
    EXPECT_FALSE(widget<QTimer>("Timer1")->isActive());

    // The same steps with play and stop texts do start it.
    chooseLanguage(QStringLiteral("Alpha"));
    QTest::mouseClick(widget<QPushButton>("Button15"), Qt::LeftButton);
    processEvents();
    EXPECT_FALSE(widget<QWidget>("Tab1")->isEnabled());
    EXPECT_EQ(widget<QPushButton>("Button15")->text(), QStringLiteral("S57"));
    QTest::mouseClick(widget<QPushButton>("Button15"), Qt::LeftButton);
    processEvents();
    EXPECT_TRUE(widget<QWidget>("Tab1")->isEnabled());
}

// Beta's extension "zzz" has no About file. The strings and dialog texts are applied before the
// error box, while the profile's element names and the About lines are left as they were.
TEST_F(LanguageTest, MissingAboutFileAppliesTextsButStopsBeforeElementNames)
{
    // Before start, an element-name file with the language's extension names row 0 of the slot
    // grid.
    writeFile(QStringLiteral("Profiles/Motorola (All Models).eng"), "[Elements]\nElement01=Keypad\n");
    startHere();
    ASSERT_EQ(slotGrid()->item(0, 0)->text(), QStringLiteral("Keypad"));
    // This file is written after start, with the extension Beta would use, so it would be read
    // only if loading went past the About file.
    writeFile(QStringLiteral("Profiles/Motorola (All Models).zzz"), "[Elements]\nElement01=Tasten\n");
    // The "Cannot open file" box would otherwise block the test, so it is accepted in advance and
    // recorded in modalsSeen.
    acceptNextMessageBox();
    chooseLanguage(QStringLiteral("Beta"));
    ASSERT_EQ(modalsSeen.size(), 1u);
    EXPECT_EQ(modalsSeen[0].text, QStringLiteral("Cannot open file ") + programDir + QStringLiteral("Languages/About.zzz"));
    EXPECT_EQ(tabText(widget<QTabWidget>("PageControl1"), widget<QWidget>("Tab1")), QStringLiteral("B9"));
    EXPECT_EQ(forms.SForm->Button3->text(), QStringLiteral("Bd5"));
    EXPECT_EQ(slotGrid()->item(0, 0)->text(), QStringLiteral("Keypad")) << "element names not re-read";
    EXPECT_EQ(aboutLines().value(0), QStringLiteral("Alpha about")) << "About box keeps its lines";
}

TEST_F(LanguageTest, FileAndProfileTextsAreShownAsPlainText)
{
    // Alpha.lng is replaced by a file that holds only s11, s48 and d2, each with markup-like text.
    writeFile(QStringLiteral("Languages/Alpha.lng"),
              "[Language]\nExt=eng\n[Strings]\ns11=<b>x</b>\ns48=<i>y</i>\n[Dialogs]\nd2=<u>z</u>\n");
    writeFile(QStringLiteral("Profiles/Motorola (All Models).eng"), "[Elements]\nElement02=<b>Logo</b>\n");
    startHere();
    openThroughDialog(writePat(QStringLiteral("show.pat"), documentOf({normalGlowshow(1, {frame(1, {entry(2, 1, 1, 1)})})})));
    widget<QTabWidget>("PageControl1")->setCurrentWidget(widget<QWidget>("Tab2"));
    processEvents();
    // Row 1 of the slot grid is the row that Element02 names, so clicking it puts that name into
    // ElName.
    QTest::mouseClick(slotGrid()->viewport(), Qt::LeftButton, {},
                      slotGrid()->visualItemRect(slotGrid()->item(1, 0)).center());
    processEvents();
    // Label1 takes s11 and SForm's Label1 takes d2 (the earlier tests show this). ElName takes the
    // element name.
    const QLabel *labels[] = {widget<QLabel>("Label1"), widget<QLabel>("Label14"), forms.SForm->Label1,
                              widget<QLabel>("ElName")};
    const QString texts[] = {QStringLiteral("<b>x</b>"), QStringLiteral("<i>y</i>"), QStringLiteral("<u>z</u>"),
                             QStringLiteral("<b>Logo</b>")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(labels[i]->text(), texts[i]) << labels[i]->objectName().toStdString();
        EXPECT_EQ(labels[i]->textFormat(), Qt::PlainText) << labels[i]->objectName().toStdString();
    }
    // The same element name is also listed, unchanged, as item 1 of ComboBox3.
    EXPECT_EQ(widget<QComboBox>("ComboBox3")->itemText(1), QStringLiteral("<b>Logo</b>"));
}

} // namespace
} // namespace editor_test
