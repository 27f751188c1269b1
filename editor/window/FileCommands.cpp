// Start-up, the file commands, the title that names the file, and adding a glowshow.
#include "editor/window/Unit1.h"
#include "files/FileRegistration.h"

#include "editor/pages/EditPage.h"

#include "editor/dialogs/AboutForm.h"
#include "editor/widgets/ControlText.h"
#include "editor/commands/CrashRecovery.h"
#include "editor/widgets/ErrorBox.h"
#include "editor/widgets/FileDialogs.h"
#include "files/GlowFileIO.h"
#include "editor/pages/GlowshowPage.h"
#include "editor/grids/GridWidgets.h"
#include "editor/pages/PreviewPage.h"
#include "editor/commands/RecentFiles.h"
#include "editor/pages/SetupPage.h"
#include "editor/commands/SongCommands.h"
#include "editor/commands/TransferCommands.h"
#include "editor/dialogs/Unit2.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>

namespace editor {

namespace {

// The title when no document is loaded, and the tail of every document title.
const QString ProgramCaption = QStringLiteral("Orrin's Glowshow Editor 2.1.1");

} // namespace

void TMForm::AMFormCreate()
{
    ProgramDir = mEnvironment.programDir;
    execute("AReadOptions");
    // The designed size for the captions of the language just chosen, or the stored one.
    resize(minimumSizeHint());
    // An empty stored geometry, as on a first start, keeps the size just computed.
    if (const QByteArray geometry = settings::readWindowGeometry(settingsStore()); !geometry.isEmpty())
        restoreGeometry(geometry);
    mRecent->load();

    // Only the setup page is shown until a document exists; ASaveActiv shows the edit page too.
    PageControl1->setTabVisible(PageControl1->indexOf(mSetup), true);
    PageControl1->setTabVisible(PageControl1->indexOf(mEdit), false);
    PageControl1->setCurrentIndex(0);

    // Copies of editors that died are offered before anything else is opened.
    mRecovery->offerCopies();
    // With no argument nothing is opened, and declining to save the current changes stops the open
    // too. Only the first argument is read and remembered.
    if (mEnvironment.arguments.isEmpty() || !askToSaveChanges())
        return;
    readDocument(mEnvironment.arguments.constFirst());
    mRecent->remember(mEnvironment.arguments.constFirst());
    PageControl1->setCurrentIndex(1);
}

void TMForm::readDocument(const QString &fileName)
{
    // The name is taken only once the file has been read, so a later Save can never
    // write the old document over a file that was not read.
    QStringList songNotes;
    // If reading throws, nothing below runs, so the current document and its name stay as they
    // were.
    model::TDocument read = readGlowFileAsOpen(fileName, &songNotes);
    read.GlowFile.FileName = fileName.toStdString();
    replaceDocument(std::move(read));
    // A songs file that could not be read is told, never in the way of the file itself.
    if (!songNotes.isEmpty())
        QMessageBox::information(this, windowTitle(), uiText("SongsFileNotes").arg(songNotes.join(QLatin1Char('\n'))));
}

void TMForm::replaceDocument(model::TDocument content)
{
    // The pages and save commands are made available before replace emits documentReplaced, which
    // connectDocument routes to showReplacedDocument.
    execute("ASaveActiv");
    mDocument.replace(std::move(content));
}

void TMForm::showReplacedDocument()
{
    execute("AUpdateList");
    // A replaced document always starts with its first list line selected.
    mEdit->glowshowPage().selectLine(0);
    execute("AUpdateGlowshow");
    updateAddCommands();
    updateWindowTitle();
}

void TMForm::ASaveActiv()
{
    PageControl1->setTabVisible(PageControl1->indexOf(mSetup), true);
    PageControl1->setTabVisible(PageControl1->indexOf(mEdit), true);
    command("ASave")->setEnabled(true);
    command("ASaveAs")->setEnabled(true);
    mTransfer->updateActions();
}

void TMForm::AOpenFile()
{
    // Unsaved changes are settled before the dialog; an empty name from the dialog means cancel
    // and changes nothing.
    if (!askToSaveChanges())
        return;
    const QString fileName = mEnvironment.dialogs->openFileName(this, QString());
    if (fileName.isEmpty())
        return;
    openDocumentFile(fileName);
}

void TMForm::openDocumentFile(const QString &fileName)
{
    readDocument(fileName);
    // Remembered only after a successful read, since a throwing read skips this line.
    mRecent->remember(fileName);
}

void TMForm::openRecoveredCopy(const QString &copyPath, const QString &originalName)
{
    readDocument(copyPath);
    // The copy keeps the original's name, so Save writes the original file.
    mDocument.setFileName(originalName.toStdString());
    // Marked modified so the title shows the unsaved mark for the recovered changes.
    history().markModified();
    updateWindowTitle();
    PageControl1->setCurrentWidget(mEdit);
}

QStringList TMForm::recentFiles() const
{
    return mRecent->files();
}

void TMForm::ANewFile()
{
    if (!askToSaveChanges())
        return;
    // An empty TDocument has no file name, so a later ASave goes through ASaveAs.
    replaceDocument(model::TDocument{});
    PageControl1->setCurrentWidget(mEdit);
}

void TMForm::ASave()
{
    if (Document.GlowFile.FileName.empty()) {
        ASaveAs();
        return;
    }
    const QString fileName = QString::fromStdString(Document.GlowFile.FileName);
    namingFile(fileName, [&] { WriteGlowFile(Document, fileName); });
    // Marked clean only after the write returns; a throwing write leaves the stack modified.
    history().stack().setClean();
}

void TMForm::ASaveAs()
{
    const QString fileName = mEnvironment.dialogs->saveFileName(this);
    if (fileName.isEmpty())
        return;
    namingFile(fileName, [&] { WriteGlowFile(Document, fileName); });
    // The name is taken only after the write, so a failed Save As keeps the previous name.
    mDocument.setFileName(fileName.toStdString());
    history().stack().setClean();
    updateWindowTitle();
}

void TMForm::FormClose()
{
    // A second call does nothing, so options and geometry are saved once.
    if (mClosing)
        return;
    mClosing = true;
    mDocument.unload();
    // The preview may not exist, hence the check.
    if (mPreview)
        mPreview->stop();
    execute("ASaveOptions");
    settings::saveWindowGeometry(settingsStore(), saveGeometry());
}

void TMForm::AShowAbout()
{
    // Without the dialog object the command does nothing; AAddNewGlow does the same when SForm is
    // missing.
    if (AForm)
        AForm->exec();
}

void TMForm::AAddNewGlow()
{
    if (!SForm || !Document.canAddGlowshow())
        return;
    const int result = SForm->exec();
    model::TGlowshow added;
    // A new glowshow starts with identifier 1, the first that ComboBox4 offers.
    added.Id = 1;
    // Any other dialog result, such as a cancel, adds nothing.
    if (result == TSForm::ResultNormal)
        added.Kind = model::KindNormal;
    else if (result == TSForm::ResultClublight)
        added.Kind = model::KindRhythm;
    else
        return;
    // Appended at the end through the undo stack, with the step named after the command so undo
    // reads the same.
    mDocument.push(model::InsertGlowshow{int(Document.Glowshows.size()), std::move(added)},
                   stepName(command("AAddNewGlow")));
}

void TMForm::updateAddCommands()
{
    // The one-byte glowshow count cannot count a 256th glowshow.
    const bool room = Document.canAddGlowshow();
    command("AAddNewGlow")->setEnabled(mDocument.isLoaded() && room);
    // Here AGlowCopy is only turned off when no room is left, never turned on.
    if (command("AGlowCopy")->isEnabled() && !room)
        command("AGlowCopy")->setEnabled(false);
    mTransfer->updateActions();
    if (mSongCommands)
        mSongCommands->updateActions();
}

void TMForm::updateWindowTitle()
{
    if (!mDocument.isLoaded()) {
        setWindowTitle(ProgramCaption);
        return;
    }
    const QString name = shownDocumentName(Document.GlowFile.FileName, uiText("Untitled"));
    // Qt shows the modified mark in place of "[*]" once setWindowModified(true) is called, so a
    // changed file reads as its name with an asterisk, then the caption.
    setWindowTitle(name + QStringLiteral("[*] \u2014 ") + ProgramCaption);
    setWindowModified(history().isModified());
}

void TMForm::ARegisterPAT()
{
#ifdef Q_OS_WIN
    // ProgramDir is joined without a separator, so it has to end in one.
    const QString executable = ProgramDir + QStringLiteral("GlowshowEditor2.exe");
#else
    const QString executable = ProgramDir + QStringLiteral("GlowshowEditor2");
#endif
    registerPatFileType(executable);
}

} // namespace editor
