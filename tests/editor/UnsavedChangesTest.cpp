// Nothing is lost by closing, opening or starting anew: the question, its answers, and the
// recovery copy that outlives a killed editor.
#include "ChildProcess.h"
#include "GridFixture.h"

#include "files/Recovery.h"
#include "model/GlowFile.h"

#include <QDirIterator>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace editor_test {
namespace {

// Encodes the document the way a save writes it, so the result can be compared byte for byte with
// fileBytes of a saved file.
QByteArray encoded(model::TDocument doc)
{
    const std::vector<std::uint8_t> bytes = model::EncodeGlowFile(doc);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

// A small document of one normal glowshow with two frames, each holding one entry. It is enough to
// open, edit and save.
model::TDocument lights()
{
    return documentOf({normalGlowshow(1, {frame(100, {entry(1, 1, 2, 3)}), frame(200, {entry(2, 4, 5, 6)})})});
}

class UnsavedChangesTest : public GridFixtureBase {};

// Every command meets every answer: 4 commands times 5 answers gives 20 cases, and each case
// starts from a fresh folder and editor.
TEST_F(UnsavedChangesTest, CommandsAskOnlyWhenModifiedAndGoOnOnlyAfterSaveOrDiscard)
{
    // The trace prints the enum's number, so a failing case reads, for example, "Open answered 4"
    // for SaveFails.
    enum Answer { Unmodified, Save, Discard, Cancel, SaveFails };
    struct Command {
        const char *name;
        std::function<void()> run;
        std::function<bool()> wentOn;
    };
    // A second file with glowshow 9. Open counts as done only when the form's file name becomes
    // this path.
    const QString other = writePat(QStringLiteral("other.pat"), documentOf({normalGlowshow(9, {frame(1, {})})}));
    const Command commands[] = {
        {"Exit", [this] { trigger(action("AExit")); }, [this] { return !form().isVisible(); }},
        {"close box", [this] { form().close(); }, [this] { return !form().isVisible(); }},
        {"Open",
         [this, other] {
             dialogs.openNames = {other};
             trigger(action("AOpenFile"));
         },
         [this, other] { return form().Document.GlowFile.FileName == other.toStdString(); }},
        {"New", [this] { trigger(action("ANewFile")); }, [this] { return form().Document.Glowshows.empty(); }},
    };
    // goesOn tells whether the command must carry on. saved tells whether the file on disk must
    // end up holding the edited bytes rather than the opened ones.
    const struct {
        Answer answer;
        bool goesOn;
        bool saved;
    } answers[] = {{Unmodified, true, false},
                   {Save, true, true},
                   {Discard, true, false},
                   {Cancel, false, false},
                   {SaveFails, false, false}};

    for (const Command &command : commands) {
        for (const auto &a : answers) {
            SCOPED_TRACE(std::string(command.name) + " answered " + std::to_string(a.answer));
            // The folder is rebuilt every case because the SaveFails case deletes it.
            QDir(path(QStringLiteral("folder"))).removeRecursively();
            QDir().mkpath(path(QStringLiteral("folder")));
            const QString file = writePat(QStringLiteral("folder/show.pat"), lights());
            const QByteArray opened = fileBytes(file);
            dialogs.openNames.clear(); // a cancelled Open never asked for its file
            startHere();
            openThroughDialog(file);
            // Only the boxes raised by the command itself count, not those from starting and
            // opening.
            modalsSeen.clear();
            QByteArray edited = opened;
            // Clicking the check box marks the document modified. The expected bytes are encoded
            // after the click, so a Save must write exactly this state.
            if (a.answer != Unmodified) {
                widget<QCheckBox>("CheckBox3")->click();
                edited = encoded(form().Document);
            }
            switch (a.answer) {
            case Unmodified:
                break;
            case SaveFails:
                QDir(path(QStringLiteral("folder"))).removeRecursively(); // the save cannot create its file
                // Answers are queued in the order the boxes appear: the question first, then the
                // error box the failed save raises.
                answerMessageBox(QMessageBox::Save);
                acceptNextMessageBox(); // the save's error
                break;
            default:
                answerMessageBox(a.answer == Save      ? QMessageBox::Save
                                 : a.answer == Discard ? QMessageBox::Discard
                                                       : QMessageBox::Cancel);
            }
            command.run();
            // Lets queued work, such as a deferred close or the save, finish before the checks.
            processEvents();

            EXPECT_EQ(command.wentOn(), a.goesOn);
            // A modified document always raises at least one box, and an unmodified one raises
            // none.
            EXPECT_EQ(modalsSeen.empty(), a.answer == Unmodified);
            // With SaveFails the file and its folder are gone, so there are no bytes to compare.
            if (a.answer != SaveFails) {
                EXPECT_EQ(fileBytes(file), a.saved ? edited : opened);
            }
            // A command that stops keeps the document marked as modified.
            if (!a.goesOn) {
                EXPECT_TRUE(form().isWindowModified());
            }
            EXPECT_TRUE(unexpectedModals.empty());
        }
    }
}

// Answering Save for a document with no name takes the name from the queued save dialog, and the
// edit lands in that file.
TEST_F(UnsavedChangesTest, SaveAnswerOnAnUntitledDocumentAsksForAName)
{
    startHere();
    trigger(action("ANewFile"));
    answerGlowshowType(1);
    trigger(action("AAddNewGlow"));
    const QByteArray edited = encoded(form().Document);
    dialogs.saveNames = {path(QStringLiteral("named.pat"))};
    answerMessageBox(QMessageBox::Save);
    form().close();
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(fileBytes(path(QStringLiteral("named.pat"))), edited);
}

// Row 0 gives the preview something to play. Button15 starts the preview on the first click and
// stops it on the second, and Undo follows that state.
TEST_F(UnsavedChangesTest, UndoIsOffWhilePreviewPlays)
{
    startHere();
    openThroughDialog(writePat(QStringLiteral("show.pat"), lights()));
    widget<QCheckBox>("CheckBox3")->click();
    ASSERT_TRUE(action("AUndo")->isEnabled());
    widget<QListWidget>("ListBox2")->setCurrentRow(0);
    widget<QPushButton>("Button15")->click();
    EXPECT_FALSE(action("AUndo")->isEnabled());
    widget<QPushButton>("Button15")->click();
    EXPECT_TRUE(action("AUndo")->isEnabled());
}

// The recovery copies lie in the fixture's own folder.
class RecoveryTest : public GridFixtureBase {
protected:
    QString recoveryFolder() const { return dir.filePath(QStringLiteral("recovery")); }
    // Counts only the .pat copies. The .json files that sit beside them are not counted.
    QStringList copies() const { return QDir(recoveryFolder()).entryList({QStringLiteral("*.pat")}, QDir::Files); }

    // Lets the recovery timer fire at once.
    void flushRecovery(editor::TMForm &f)
    {
        auto *timer = f.findChild<QTimer *>(QStringLiteral("RecoveryTimer"));
        ASSERT_NE(timer, nullptr);
        // Only a pending timer is restarted with zero delay, so the next processEvents fires it.
        // An idle timer means there is nothing to write.
        if (timer->isActive())
            timer->start(0);
        processEvents();
    }
};

// The editor that KilledEditorsChangesComeBack kills: it edits, waits for its copy, and hangs
// until it is killed. It runs in a process of its own, never as a test.
class RecoveryChild : public RecoveryTest {
public:
    using RecoveryTest::SetUp;
    void TestBody() override;
};

// Runs the child editor outside the test runner: SetUp, then a TestBody that never returns, so the
// return is reached only if it did.
int runRecoveryChild()
{
    RecoveryChild child;
    child.SetUp();
    child.TestBody();
    return 0;
}

// The parent selects this entry by setting the ChildVariable environment variable to "recovery".
const testing_support::ChildProcess recoveryChild("recovery", &runRecoveryChild);

void RecoveryChild::TestBody()
{
    // The parent's fixture folder. The child works on the parent's show.pat and writes into the
    // parent's recovery folder.
    const QString folder = qEnvironmentVariable("GLOW_RECOVERY_CHILD");
    dir.remove();
    editor::EditorEnvironment environment;
    environment.programDir = QStringLiteral(GLOW_DATA_DIR "/");
    environment.arguments = {folder + QStringLiteral("/show.pat")};
    environment.dialogs = &dialogs;
    environment.settingsFile = folder + QStringLiteral("/settings.ini");
    environment.recoveryFolder = folder + QStringLiteral("/recovery");
    forms = editor::createForms(std::move(environment));
    widget<QCheckBox>("CheckBox3")->click();
    widget<QLineEdit>("Edit1")->setText(QStringLiteral("unsaved"));
    // Writes what a restore must bring back before any copy exists, so the parent can compare
    // against it after the kill.
    testing_support::writeAll(folder + QStringLiteral("/expected.bin"), encoded(form().Document));
    // Polls every 20 ms until a .json file shows up in the recovery folder, then tells the parent
    // on stdout that it is READY.
    while (QDir(folder + QStringLiteral("/recovery")).entryList({QStringLiteral("*.json")}).isEmpty())
        QTest::qWait(20);
    std::printf("READY\n");
    std::fflush(stdout);
    // Hangs until the parent kills it, so no cleanup from a normal exit can remove the copy.
    for (;;)
        QTest::qWait(1000);
}

TEST_F(RecoveryTest, KilledEditorsChangesComeBackOnYesAndAreGoneOnNo)
{
    for (const bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "Yes" : "No");
        const QString file = writePat(QStringLiteral("show.pat"), lights());
        const QByteArray opened = fileBytes(file);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("GLOW_RECOVERY_CHILD"), dir.path());
        env.insert(QString::fromLatin1(testing_support::ChildVariable), QStringLiteral("recovery"));
        child.setProcessEnvironment(env);
        // Starts this same test binary. The environment turns it into the child instead of the
        // test run.
        child.start(QCoreApplication::applicationFilePath(), {});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray out;
        // Keeps reading until READY arrives or 30 s pass with no output.
        while (!out.contains("READY") && child.waitForReadyRead(30000))
            out += child.readAllStandardOutput();
        ASSERT_TRUE(out.contains("READY")) << out.toStdString();
        child.kill(); // SIGKILL: nothing of a normal exit runs
        child.waitForFinished();
        // The killed child leaves exactly one copy behind.
        ASSERT_EQ(copies().size(), 1);
        const QByteArray expected = fileBytes(path(QStringLiteral("expected.bin")));

        // The answer is queued before the start because the recovery question comes up while the
        // editor starts.
        answerMessageBox(restore ? QMessageBox::Yes : QMessageBox::No);
        startHere();
        ASSERT_EQ(modalsSeen.size(), 1u);
        EXPECT_TRUE(modalsSeen[0].text.contains(QStringLiteral("show.pat"))) << modalsSeen[0].text.toStdString();
        modalsSeen.clear();
        if (restore) {
            EXPECT_EQ(encoded(form().Document), expected);
            EXPECT_EQ(form().Document.GlowFile.FileName, file.toStdString());
            EXPECT_TRUE(form().isWindowModified());
            trigger(action("ASave"));
            EXPECT_EQ(fileBytes(file), expected);
            // Saving deletes the copy.
            EXPECT_TRUE(copies().isEmpty()) << "saved: no copy is needed";
        } else {
            // Answering No leaves nothing loaded, deletes the copy and leaves the file on disk
            // untouched.
            EXPECT_FALSE(form().document().isLoaded());
            EXPECT_TRUE(copies().isEmpty());
            EXPECT_EQ(fileBytes(file), opened);
        }
        {
            // Destroying the forms here closes the editor, so the next pass starts from a clean
            // state.
            editor::EditorForms closing = std::move(forms);
        }
    }
}

TEST_F(RecoveryTest, TwoEditorsKeepTheirOwnCopiesAndNeitherOffersTheOthers)
{
    const QString file = writePat(QStringLiteral("show.pat"), lights());
    startHere({file});
    // Keeps the first editor alive while startHere builds a second one on the same file.
    editor::EditorForms first = std::move(forms);
    startHere({file});
    // The second start finds no copy of another editor to offer.
    EXPECT_TRUE(modalsSeen.empty() && unexpectedModals.empty());
    for (editor::TMForm *f : {first.MForm.get(), forms.MForm.get()}) {
        childNamed<QCheckBox>(*f, "CheckBox3")->click();
        flushRecovery(*f);
    }
    EXPECT_EQ(copies().size(), 2);
    // A third editor finds both locked by running editors.
    editor::EditorForms second = std::move(forms);
    // A third editor started without a file asks nothing, because both copies belong to running
    // editors.
    startHere();
    EXPECT_TRUE(unexpectedModals.empty());
    // Saving removes the saver's copy only; a normal exit removes the other.
    first.MForm->execute("ASave");
    EXPECT_EQ(copies().size(), 1);
    {
        editor::EditorForms closing = std::move(second);
    }
    EXPECT_TRUE(copies().isEmpty());
}

// Twenty keystrokes, each followed by processEvents, write no copy while the timer waits. Flushing
// the timer then writes exactly one copy, equal to the current document.
TEST_F(RecoveryTest, CopyIsWrittenOncePerQuietPeriodNotOnEveryKeystroke)
{
    startHere();
    openThroughDialog(writePat(QStringLiteral("show.pat"), lights()));
    widget<QCheckBox>("CheckBox3")->click();
    for (int i = 0; i < 20; ++i) {
        QTest::keyClicks(widget<QLineEdit>("Edit1"), QStringLiteral("a"));
        processEvents();
    }
    EXPECT_TRUE(copies().isEmpty()) << "still typing";
    flushRecovery(form());
    EXPECT_EQ(copies().size(), 1);
    const QByteArray copy = fileBytes(recoveryFolder() + QLatin1Char('/') + copies().first());
    EXPECT_EQ(copy, encoded(form().Document));
}

} // namespace
} // namespace editor_test
