/*
 * Drives the editor window's file commands through EditorFixture and checks both the document
 * model and the widgets afterwards. Open, Save, Save As and New run through queued dialog answers.
 * Saved bytes are compared with hex byte lists, so a round trip must give back its input exactly.
 * Error paths expect one message box whose text is built by naming, and must leave the loaded
 * document and its file name as they were. The add-glowshow tests queue a type-dialog answer
 * before triggering the action. The trailer tests check how the trailer check box and text fields
 * map to the bytes after the frames.
 */
#include "EditorFixture.h"

#include "TestHelpers.h"
#include "model/GlowFile.h"

#include <QAction>
#include <QCheckBox>
#include <tuple>
#include <QComboBox>
#include <QSpinBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QMessageBox>

#include <unistd.h>

namespace editor_test {
namespace {

using testing_support::fromHex;

class FileCommandsTest : public EditorFixture {
protected:
    // Opens a file and expects an error box; returns its text.
    // An error box's text: the run-time's text, then the file's full path.
    static QString naming(const char *text, const QString &file)
    {
        // The expected box text is the message, a newline, then the absolute path with native
        // separators. For "File not found" and absent.pat, that is the message line followed by
        // the test folder's full path ending in absent.pat.
        return QString::fromLatin1(text) + QLatin1Char('\n') +
               QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    }

    // Queues one acceptance first so the box cannot block, then requires the count of seen modals
    // to grow by exactly one. Any other count is a failure and returns an empty string, which also
    // fails the caller's comparison.
    QString openExpectingError(const QString &path)
    {
        acceptNextMessageBox();
        const std::size_t before = modalsSeen.size();
        openThroughDialog(path);
        if (modalsSeen.size() != before + 1) {
            ADD_FAILURE() << "no error box for " << path.toStdString();
            return {};
        }
        return modalsSeen.back().text;
    }

    void expectNoStrayBoxes()
    {
        // Reports each entry of unexpectedModals as its own failure, naming the box's class and
        // text. One call at the end of a test therefore catches any box recorded there during the
        // test.
        for (const ModalSeen &m : unexpectedModals)
            ADD_FAILURE() << "unexpected " << m.className.toStdString() << ": " << m.text.toStdString();
    }

    bool tabShown(QWidget *page) const
    {
        // A page counts as shown when its tab in PageControl1 is visible; the tests below expect
        // the edit page Tab2 to be hidden until a document is loaded.
        return widget<QTabWidget>("PageControl1")->isTabVisible(widget<QTabWidget>("PageControl1")->indexOf(page));
    }
};

// A named hex byte list. The name labels failures and forms the file names; the hex is turned into
// bytes by fromHex.
struct WorkedExample {
    const char *name;
    const char *hex;
};

// Three complete files used across the tests. The second is read field by field below. The third
// holds a rhythm channel, which the start-up test uses to show that its second argument was not
// read.
const WorkedExample workedExamples[] = {
    {"OneNormalFrame", "01 01 00 0C 01  00 06 01 00 00 01 02  01 F4 01  01 0F 80"},
    {"RepeatingWithTrailer", "01 01 00 0F 01  00 09 01 00 00 01 02  01 F4 01  01 0F 80  0B B8 00  02 38 59  00"},
    {"RhythmChannel", "01 01 00 12 01  00 0C 01 00 00 01 01  02 02 03 E8 00 C8  0F 00 64  00 FF 00"},
};

// Each example is written, opened, saved under a new name and compared as spaced hex text, so a
// mismatch prints both byte lists. The file name must follow the Save As target.
TEST_F(FileCommandsTest, WorkedExamplesOpenedAndSavedAsAreByteIdentical)
{
    start();
    for (const WorkedExample &example : workedExamples) {
        SCOPED_TRACE(example.name);
        const QByteArray bytes = fromHex(example.hex);
        const QString in = writeBytes(QString::fromLatin1(example.name) + ".pat", bytes);
        const QString out = path(QString::fromLatin1(example.name) + "-saved.pat");
        openThroughDialog(in);
        ASSERT_TRUE(form().document().isLoaded());
        saveAsThroughDialog(out);
        EXPECT_EQ(fileBytes(out).toHex(' '), bytes.toHex(' '));
        EXPECT_EQ(form().Document.GlowFile.FileName, out.toStdString());
    }
    // Checked once after the loop, since a box in any iteration stays recorded.
    expectNoStrayBoxes();
}

// Example two must decode into one repeating glowshow with a 3000 repeat duration, and one 500
// frame with a single entry. Its trailer's first text is Hi; the second text is empty, so Memo1
// shows nothing.
TEST_F(FileCommandsTest, WorkedExampleTwoReadsIntoTheDescribedDocument)
{
    start();
    openThroughDialog(writeBytes("two.pat", fromHex(workedExamples[1].hex)));
    const model::TDocument &d = form().Document;
    ASSERT_EQ(d.Glowshows.size(), 1u);
    const model::TGlowshow &g = d.Glowshows[0];
    EXPECT_EQ(g.Repeating, 1);
    EXPECT_EQ(g.RepeatDuration, 3000);
    ASSERT_EQ(g.Frames.size(), 1u);
    EXPECT_EQ(g.Frames[0].Duration, 500);
    EXPECT_EQ(g.Frames[0].Entries, (model::FrameEntries{entry(1, 15, 8, 0)}));
    EXPECT_EQ(d.HasTrailer, 1);
    EXPECT_EQ(d.TrailerText1, "Hi");
    EXPECT_TRUE(widget<QCheckBox>("CheckBox3")->isChecked());
    EXPECT_EQ(widget<QLineEdit>("Edit1")->text(), "Hi");
    EXPECT_EQ(widget<QPlainTextEdit>("Memo1")->toPlainText(), "");
}

// Without a file argument no document is loaded. The setup and preview tabs stay visible, the edit
// page Tab2 is hidden, and of the listed actions only Open is enabled.
TEST_F(FileCommandsTest, StartWithoutArgumentShowsOnlySetupAndPreviewTabs)
{
    editor::TMForm &f = start();
    EXPECT_FALSE(f.document().isLoaded());
    EXPECT_TRUE(tabShown(widget<QWidget>("Tab1")));
    EXPECT_FALSE(tabShown(widget<QWidget>("Tab2")));
    EXPECT_TRUE(tabShown(widget<QWidget>("Tab3")));
    EXPECT_EQ(widget<QTabWidget>("PageControl1")->currentWidget(), widget<QWidget>("Tab1"));
    EXPECT_TRUE(action("AOpenFile")->isEnabled());
    EXPECT_FALSE(action("ASave")->isEnabled());
    EXPECT_FALSE(action("ASaveAs")->isEnabled());
    EXPECT_FALSE(action("AAddNewGlow")->isEnabled());
    EXPECT_FALSE(action("ADelGlow")->isEnabled());
    EXPECT_FALSE(action("AGlowCopy")->isEnabled());
    expectNoStrayBoxes();
}

TEST_F(FileCommandsTest, StartWithFileArgumentOpensItOnEditPageAndIgnoresSecondArgument)
{
    const QString first = writeBytes("first.pat", fromHex(workedExamples[1].hex));
    const QString second = writeBytes("second.pat", fromHex(workedExamples[2].hex));
    // Only the first argument is opened. The second holds the rhythm example, so a normal glowshow
    // kind shows it was ignored.
    editor::TMForm &f = start({first, second});
    expectNoStrayBoxes();
    ASSERT_TRUE(f.document().isLoaded());
    EXPECT_EQ(f.Document.GlowFile.FileName, first.toStdString());
    ASSERT_EQ(f.Document.Glowshows.size(), 1u);
    EXPECT_EQ(f.Document.Glowshows[0].Kind, model::KindNormal);
    EXPECT_TRUE(tabShown(widget<QWidget>("Tab2")));
    EXPECT_EQ(widget<QTabWidget>("PageControl1")->currentWidget(), widget<QWidget>("Tab2"));
    EXPECT_TRUE(action("ASave")->isEnabled());
    EXPECT_TRUE(action("ASaveAs")->isEnabled());
    EXPECT_TRUE(action("AAddNewGlow")->isEnabled());
    EXPECT_EQ(widget<QListWidget>("ListBox1")->count(), 1);
    EXPECT_EQ(widget<QListWidget>("ListBox1")->currentRow(), 0);

    // The trailer controls show the file's notes, and the trailer is kept.
    EXPECT_TRUE(widget<QCheckBox>("CheckBox3")->isChecked());
    // The file is overwritten with other bytes, so the comparison after Save only passes if Save
    // rewrote it wholly from the loaded document, trailer included.
    testing_support::writeAll(first, QByteArray("overwritten by Save"));
    trigger(action("ASave"));
    EXPECT_EQ(fileBytes(first).toHex(' '), fromHex(workedExamples[1].hex).toHex(' '));
}

TEST_F(FileCommandsTest, StartWithMissingFileReportsItAndStaysWithoutDocument)
{
    // The box appears during start, so its answer must be queued before start is called.
    acceptNextMessageBox();
    editor::TMForm &f = start({path("absent.pat")});
    ASSERT_EQ(modalsSeen.size(), 1u);
    EXPECT_EQ(modalsSeen[0].text, naming("File not found", path("absent.pat")));
    EXPECT_FALSE(f.document().isLoaded());
    EXPECT_FALSE(action("ASave")->isEnabled());
    EXPECT_TRUE(f.Document.GlowFile.FileName.empty());
}

TEST_F(FileCommandsTest, OpenOfMissingFileReportsFileNotFoundAndKeepsDocument)
{
    start();
    const QString good = writeBytes("good.pat", fromHex(workedExamples[0].hex));
    openThroughDialog(good);
    // A full copy of the document is kept so the failed open can be checked to change none of it,
    // not just its name.
    const model::TDocument before = form().Document;

    EXPECT_EQ(openExpectingError(path("missing.pat")), naming("File not found", path("missing.pat")));
    EXPECT_EQ(form().Document, before);
    EXPECT_EQ(form().Document.GlowFile.FileName, good.toStdString());
    EXPECT_EQ(widget<QListWidget>("ListBox1")->count(), 1);
}

TEST_F(FileCommandsTest, OpenOfFileNotStartingWith257NamesItAndSaveLeavesItAlone)
{
    start();
    const QString good = writeBytes("good.pat", fromHex(workedExamples[0].hex));
    openThroughDialog(good);
    // Its first two bytes, 01 02, differ from the 01 01 (257) that each worked example begins
    // with.
    const QByteArray foreign = fromHex("01 02 00 00 00 47 50 41 54");
    const QString other = writeBytes("gimp.pat", foreign);

    const QString message = openExpectingError(other);
    // Only the path is required in the message; this test fixes no reason text for this case.
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(other))) << message.toStdString();
    EXPECT_EQ(form().Document.GlowFile.FileName, good.toStdString());

    // Save must still write to good.pat, the last file that loaded, and the rejected file has to
    // keep its exact bytes.
    trigger(action("ASave"));
    EXPECT_EQ(fileBytes(other), foreign);
    EXPECT_EQ(fileBytes(good).toHex(' '), fromHex(workedExamples[0].hex).toHex(' '));
}

TEST_F(FileCommandsTest, OpenOfTruncatedFileOrFolderReportsTheRunTimeErrorAndKeepsDocument)
{
    start();
    const QString good = writeBytes("good.pat", fromHex(workedExamples[0].hex));
    openThroughDialog(good);
    const model::TDocument before = form().Document;
    // These are the first eight bytes of worked example zero, so reading runs out partway through
    // the file.
    const QString truncated = writeBytes("short.pat", fromHex("01 01 00 0C 01 00 06 01"));
    EXPECT_EQ(openExpectingError(truncated), naming("Read beyond end of file", truncated));
    // A folder with a .pat name must fail with the access-denied text instead of being read.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.pat"));
    EXPECT_EQ(openExpectingError(path("folder.pat")), naming("File access denied", path("folder.pat")));
    EXPECT_EQ(form().Document, before);
}

TEST_F(FileCommandsTest, CancelledOpenChangesNothing)
{
    start();
    // No open name is queued, so the dialog call is counted and returns as if cancelled.
    trigger(action("AOpenFile"));
    EXPECT_EQ(dialogs.openCalls, 1);
    EXPECT_FALSE(form().document().isLoaded());
    EXPECT_FALSE(action("ASave")->isEnabled());
    expectNoStrayBoxes();
}

TEST_F(FileCommandsTest, SaveAsCancelledKeepsNameAndConfirmedRedirectsLaterSaves)
{
    const QString original = writeBytes("original.pat", fromHex(workedExamples[0].hex));
    // Starts with an empty document named unused.pat, which the open then replaces, so the name
    // checks below can only match the opened file.
    startWith(documentOf({}), "unused.pat");
    openThroughDialog(original);

    trigger(action("ASaveAs")); // no name queued: cancelled
    EXPECT_EQ(dialogs.saveCalls, 1);
    EXPECT_EQ(form().Document.GlowFile.FileName, original.toStdString());

    const QString renamed = path("renamed.pat");
    saveAsThroughDialog(renamed);
    EXPECT_EQ(form().Document.GlowFile.FileName, renamed.toStdString());
    ASSERT_TRUE(QFile::exists(renamed));

    // The content is changed directly so the next Save has a new value to write. 1000 is 0x03E8,
    // so bytes 12 and 13 of the saved file must show it high byte first.
    contentBehindHistory().Glowshows[0].Frames[0].Duration = 1000;
    trigger(action("ASave"));
    // Save on a named document asks for no name: the count stays at the cancelled call plus the
    // confirmed Save As.
    EXPECT_EQ(dialogs.saveCalls, 2);
    EXPECT_EQ(fileBytes(renamed).mid(12, 2), fromHex("03 E8"));
    // The file opened first must keep its bytes, showing that later saves go only to the new name.
    EXPECT_EQ(fileBytes(original).toHex(' '), fromHex(workedExamples[0].hex).toHex(' '));
    expectNoStrayBoxes();
}

TEST_F(FileCommandsTest, SaveAsOntoFolderReportsAccessDeniedAndKeepsName)
{
    const QString original = writeBytes("original.pat", fromHex(workedExamples[0].hex));
    start();
    openThroughDialog(original);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.pat"));
    acceptNextMessageBox();
    // The save dialog returns the folder's path. Writing there fails, an error box names the
    // folder, and the document keeps the name it had.
    saveAsThroughDialog(path("folder.pat"));
    ASSERT_EQ(modalsSeen.size(), 1u);
    EXPECT_EQ(modalsSeen[0].text, naming("File access denied", path("folder.pat")));
    EXPECT_EQ(form().Document.GlowFile.FileName, original.toStdString());
}

TEST_F(FileCommandsTest, SaveOntoReadOnlyFileReportsAccessDeniedAndLeavesIt)
{
    // The superuser can write into a folder without write permission, so the denied save would not
    // happen.
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    const QString target = writeBytes("locked.pat", fromHex(workedExamples[0].hex));
    // The test folder loses its write permission before start, while the file keeps its own
    // permissions.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    start();
    openThroughDialog(target);
    contentBehindHistory().Glowshows[0].Frames[0].Duration = 1000;
    acceptNextMessageBox();
    trigger(action("ASave"));
    // Write permission is given back before any assertion, because a failing ASSERT returns at
    // once and would leave the folder unwritable.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(modalsSeen.size(), 1u);
    EXPECT_EQ(modalsSeen[0].text, naming("File access denied", target));
    EXPECT_EQ(fileBytes(target).toHex(' '), fromHex(workedExamples[0].hex).toHex(' '));
}

TEST_F(FileCommandsTest, AddingThroughTypeDialogAppendsChosenKindOrNothingOnCancel)
{
    struct Case {
        const char *name;
        int button;
        bool adds;
        std::uint8_t kind;
    };
    // Button 1 adds a normal glowshow, button 2 a rhythm one, and button 3 cancels. Each case
    // restarts the editor so the cases do not add up.
    const Case cases[] = {
        {"Normal", 1, true, model::KindNormal}, {"Clublight", 2, true, model::KindRhythm}, {"Cancel", 3, false, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startWith(documentOf({normalGlowshow(10, {frame(100, {entry(1, 1, 2, 3)})})}));
        widget<QListWidget>("ListBox1")->setCurrentRow(0);
        const model::TGlowshow first = form().Document.Glowshows[0];
        answerGlowshowType(c.button);
        trigger(action("AAddNewGlow"));
        // The type dialog is the one modal expected in each case.
        ASSERT_EQ(modalsSeen.size(), 1u);
        const model::TDocument &d = form().Document;
        ASSERT_EQ(d.Glowshows.size(), c.adds ? 2u : 1u);
        // The header's glowshow count must match the list size after both adding and cancelling.
        EXPECT_EQ(d.GlowFile.GlowshowCount, d.Glowshows.size());
        EXPECT_EQ(d.Glowshows[0], first);
        EXPECT_EQ(widget<QListWidget>("ListBox1")->count(), int(d.Glowshows.size()));
        EXPECT_EQ(widget<QListWidget>("ListBox1")->currentRow(), 0);
        if (c.adds) {
            EXPECT_EQ(d.Glowshows[1].Kind, c.kind);
            EXPECT_EQ(d.Glowshows[1].Id, 1);
        }
        // Cleared so the next case's size check counts only its own type dialog.
        modalsSeen.clear();
        expectNoStrayBoxes();
    }
}

TEST_F(FileCommandsTest, AddingIsDisabledAtTheLargestGlowshowCount)
{
    // 254 glowshows leave room for exactly one more; at 255 the add action must turn off.
    std::vector<model::TGlowshow> many(254, normalGlowshow(1, {frame(10, {})}));
    startWith(documentOf(many));
    ASSERT_TRUE(action("AAddNewGlow")->isEnabled());
    answerGlowshowType(1);
    trigger(action("AAddNewGlow"));
    ASSERT_EQ(form().Document.Glowshows.size(), 255u);
    EXPECT_FALSE(action("AAddNewGlow")->isEnabled());
    trigger(action("AAddNewGlow")); // would hang on the dialog if it ran
    EXPECT_EQ(form().Document.Glowshows.size(), 255u);
    expectNoStrayBoxes();
}

// After New, nothing of the last file's glowshow stays in its property fields; a glowshow
// chosen again shows its own values.
TEST_F(FileCommandsTest, NewFileLeavesThePropertyFieldsEmpty)
{
    // Seven frames and a 2000 repeat give values unlike a fresh glowshow's, so fields left over
    // after New would show.
    model::TGlowshow repeating = normalGlowshow(10, std::vector<model::TFrame>(7, frame(100, {entry(1, 1, 2, 3)})));
    repeating.Repeating = 1;
    repeating.RepeatDuration = 2000;
    startWith(documentOf({repeating}));
    // Reads the frame count, the repeat duration, the repeating box and whether ComboBox4 has any
    // selection; spin box texts are trimmed before comparing.
    const auto shown = [this] {
        return std::tuple{widget<QSpinBox>("SpinEdit5")->text().trimmed(), widget<QSpinBox>("SpinEdit1")->text().trimmed(),
                          widget<QCheckBox>("CheckBox1")->isChecked(), widget<QComboBox>("ComboBox4")->currentIndex() >= 0};
    };
    EXPECT_EQ(shown(), std::tuple(QStringLiteral("7"), QStringLiteral("2000"), true, true));
    trigger(action("ANewFile"));
    // After New, all four reads must be empty, unticked or without selection.
    EXPECT_EQ(shown(), std::tuple(QString(), QString(), false, false));
    answerGlowshowType(1);
    trigger(action("AAddNewGlow"));
    EXPECT_EQ(std::get<0>(shown()), QStringLiteral("1")) << "a new glowshow shows its one frame";
}

TEST_F(FileCommandsTest, NewFileGivesEmptyUsableDocumentAndSaveWithoutNameAsksForOne)
{
    startWith(documentOf({normalGlowshow(10, {frame(100, {entry(1, 1, 2, 3)})})}));
    // Ticking the trailer and typing into it changes the document, so New asks what to do with the
    // changes; Discard is queued as that box's answer.
    widget<QCheckBox>("CheckBox3")->click();
    widget<QLineEdit>("Edit1")->setText("old");
    answerMessageBox(QMessageBox::Discard);
    trigger(action("ANewFile"));
    const model::TDocument &d = form().Document;
    EXPECT_TRUE(d.Glowshows.empty());
    EXPECT_TRUE(d.GlowFile.FileName.empty());
    EXPECT_EQ(d.HasTrailer, 0);
    EXPECT_EQ(widget<QListWidget>("ListBox1")->count(), 0);
    // Save is enabled for the empty unnamed document, unlike the state with no document at all.
    EXPECT_TRUE(action("ASave")->isEnabled());
    EXPECT_TRUE(action("AAddNewGlow")->isEnabled());
    EXPECT_FALSE(widget<QCheckBox>("CheckBox3")->isChecked());

    answerGlowshowType(1);
    trigger(action("AAddNewGlow"));
    ASSERT_EQ(form().Document.Glowshows.size(), 1u);

    const QString target = path("new.pat");
    // The document has no name, so Save must open the save dialog and take this queued name.
    dialogs.saveNames.append(target);
    trigger(action("ASave"));
    EXPECT_EQ(dialogs.saveCalls, 1);
    EXPECT_EQ(form().Document.GlowFile.FileName, target.toStdString());
    model::TDocument read;
    const QByteArray bytes = fileBytes(target);
    // The saved file is checked by decoding it again, since this document has no fixed byte list
    // to compare against.
    ASSERT_TRUE(
        model::DecodeGlowFile(read, reinterpret_cast<const std::uint8_t *>(bytes.data()), std::size_t(bytes.size())));
    ASSERT_EQ(read.Glowshows.size(), 1u);
    EXPECT_EQ(read.Glowshows[0].Kind, model::KindNormal);
    expectNoStrayBoxes();
}

TEST_F(FileCommandsTest, UntickedTrailerIsNotSavedAndTickingAgainSavesTheTexts)
{
    startWith(documentOf({normalGlowshow(1, {frame(500, {entry(1, 15, 8, 0)})})}));
    const QString out = path("out.pat");
    // Ticking the trailer and typing Hi into the emptied field sets the first text; the second
    // stays empty.
    widget<QCheckBox>("CheckBox3")->click();
    ASSERT_TRUE(widget<QCheckBox>("CheckBox3")->isChecked());
    widget<QLineEdit>("Edit1")->clear();
    QTest::keyClicks(widget<QLineEdit>("Edit1"), "Hi");
    saveAsThroughDialog(out);
    // The expected bytes are worked example zero followed by four trailer bytes, the same tail
    // that worked example one ends with.
    EXPECT_EQ(fileBytes(out).toHex(' '),
              fromHex("01 01 00 0C 01 00 06 01 00 00 01 02 01 F4 01 01 0F 80 02 38 59 00").toHex(' '));

    // Unticking drops the trailer from the next Save, which must give worked example zero exactly.
    // Edit1 still keeps its text.
    widget<QCheckBox>("CheckBox3")->click();
    trigger(action("ASave"));
    EXPECT_EQ(fileBytes(out).toHex(' '), fromHex(workedExamples[0].hex).toHex(' '));
    EXPECT_EQ(widget<QLineEdit>("Edit1")->text(), "Hi");
}

TEST_F(FileCommandsTest, TrailerTextsRefuseMoreThan255Characters)
{
    start();
    openThroughDialog(writeBytes("one.pat", fromHex(workedExamples[0].hex)));
    widget<QCheckBox>("CheckBox3")->click();
    // The field starts full at 255 characters, so the two typed characters must be refused.
    widget<QLineEdit>("Edit1")->setText(QString(255, QLatin1Char('a')));
    QTest::keyClicks(widget<QLineEdit>("Edit1"), "bc");
    EXPECT_EQ(form().Document.TrailerText1.size(), 255u);
    EXPECT_LE(widget<QLineEdit>("Edit1")->text().size(), 255);

    // The memo is filled to 255 and the cursor moved to the end, so the typed x would be the 256th
    // character.
    widget<QPlainTextEdit>("Memo1")->setPlainText(QString(255, QLatin1Char('m')));
    widget<QPlainTextEdit>("Memo1")->moveCursor(QTextCursor::End);
    QTest::keyClicks(widget<QPlainTextEdit>("Memo1"), "x");
    EXPECT_EQ(form().Document.TrailerText2.size(), 255u);

    const QString out = path("long.pat");
    saveAsThroughDialog(out);
    const QByteArray bytes = fileBytes(out);
    // Example zero is 18 bytes, and each text adds a length byte and 255 codes, so the two lengths
    // sit at offsets 18 and 18 + 256.
    ASSERT_EQ(bytes.size(), 18 + 1 + 255 + 1 + 255);
    EXPECT_EQ(quint8(bytes[18]), 255);
    EXPECT_EQ(quint8(bytes[18 + 256]), 255);
}

TEST_F(FileCommandsTest, TrailerBytesOfEveryCodeSurviveOpenAndSave)
{
    // Text 1 holds codes below 0x10 and the high half (including codes the ANSI page leaves
    // undefined); text 2 holds a line break pair.
    QByteArray text1;
    // These codes cover both ends of the byte range, including those that wrap when 16 is
    // subtracted.
    for (int code : {0x01, 0x05, 0x0F, 0x41, 0x7F, 0x80, 0x81, 0x8D, 0x8F, 0x90, 0x9D, 0xA0, 0xC0, 0xFF})
        text1.append(char(code));
    const QByteArray text2("ab\r\ncd");
    QByteArray bytes = fromHex(workedExamples[0].hex);
    for (const QByteArray &t : {text1, text2}) {
        // Each text is stored as its length byte followed by each code lowered by 16 modulo 256:
        // 0x01 becomes 0xF1 and 0x41 becomes 0x31.
        bytes.append(char(t.size()));
        for (char c : t)
            bytes.append(char(quint8(c) - 16));
    }
    start();
    const QString in = writeBytes("trailer.pat", bytes);
    openThroughDialog(in);
    EXPECT_EQ(form().Document.TrailerText1, text1.toStdString());
    EXPECT_EQ(form().Document.TrailerText2, text2.toStdString());
    EXPECT_TRUE(widget<QCheckBox>("CheckBox3")->isChecked());
    const QString out = path("trailer-saved.pat");
    saveAsThroughDialog(out);
    // Saving must give back exactly the bytes that were read, so no code may be altered or
    // dropped.
    EXPECT_EQ(fileBytes(out).toHex(' '), bytes.toHex(' '));
    expectNoStrayBoxes();
}

} // namespace
} // namespace editor_test
