/*
 * The main window builds its command list, its menu and its three pages, hands them to the command
 * groups and connects everything to the document. Every command is an action keyed in a handler
 * map. A triggered action runs its handler through runGuarded, but only while the action is
 * enabled; execute runs it directly, so errors reach the caller. Construction order matters: the
 * actions and the undo commands must exist before the menu looks them up by name, and the pages
 * must exist before SetupCommands and the other groups connect to them. The settings store is
 * created lazily, and the destructor blocks the signals of every child object.
 */
#include "editor/window/Unit1.h"

#include "playback/SongStore.h"

#include "editor/window/Accessibility.h"
#include "editor/widgets/ActionLink.h"
#include "editor/widgets/ControlText.h"
#include "editor/commands/CrashRecovery.h"
#include "editor/pages/EditPage.h"
#include "editor/widgets/ErrorBox.h"
#include "editor/widgets/FileDialogs.h"
#include "editor/pages/GlowshowPage.h"
#include "editor/grids/GridWidgets.h"
#include "editor/window/GridZoom.h"
#include "editor/window/Keyboard.h"
#include "editor/widgets/PageWidgets.h"
#include "editor/pages/PreviewPage.h"
#include "editor/commands/RecentFiles.h"
#include "editor/commands/SongCommands.h"
#include "editor/commands/SongPlayCommands.h"
#include "editor/grids/SongStrip.h"
#include "editor/pages/SelectedFramePage.h"
#include "editor/window/SetupCommands.h"
#include "editor/pages/SetupPage.h"
#include "editor/pages/SlotOperationsPage.h"
#include "editor/commands/TimelineCommands.h"
#include "editor/commands/TransferCommands.h"
#include "editor/commands/UndoCommands.h"
#include "playback/Playback.h"
#include "playback/SoundFrameClock.h"
#include "preview/QtDrawingSurface.h"
#include "settings/LanguageFile.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace editor {

TMForm::TMForm(EditorEnvironment environment, QWidget *parent)
    : QMainWindow(parent), Document(mDocument.content()), mEnvironment(std::move(environment)),
      mTexts(std::make_unique<settings::LanguageTexts>()), mSongs(std::make_unique<playback::SongStore>())
{
    setObjectName(QStringLiteral("MForm"));
    updateWindowTitle();
    // Without supplied dialogs the window owns standard ones. fileDialogs() dereferences
    // mEnvironment.dialogs without checking, so that pointer must be set before anything asks for
    // it.
    if (!mEnvironment.dialogs) {
        mOwnDialogs = std::make_unique<StandardFileDialogs>();
        mEnvironment.dialogs = mOwnDialogs.get();
    }

    // createMenu calls command() for each item, and command() throws for an unknown name. Every
    // command named there must therefore be registered first, and mUndo must exist before its
    // addMenu call.
    createActions();
    mUndo = new UndoCommands(*this);
    mTransfer = new TransferCommands(*this);
    createMenu();
    mRecovery = new CrashRecovery(*this, mEnvironment.recoveryFolder);

    // The pages come before SetupCommands, Timeline and the song commands, because those connect
    // to mSetup, PageControl1 and mEdit.
    createPages();
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    new SetupCommands(*this);
    connectDocument();
    Timeline = new TimelineCommands(*this);
    connect(PageControl1, &QTabWidget::currentChanged, Timeline, &TimelineCommands::updateActions);
    installKeyboard(*this);
    installAccessibility(*this);
    new GridZoom(*this);
    mSongCommands = new SongCommands(*this);
    mSongPlay = new SongPlayCommands(*this);
    connect(mSongPlay, &SongPlayCommands::playheadMoved, mEdit->songStrip(), &SongStrip::setPlayhead);
    connect(mSongPlay, &SongPlayCommands::playingChanged, mEdit->songStrip(), &SongStrip::setPlaying);
    // The preview asks for a glowshow's sound with the speed and loop settings read at the moment
    // of asking.
    mPreview->setSoundOf([this](int glowshow) { return mSongPlay->previewSound(glowshow, previewSpeed(), previewLoop()); });
    // The status bar is only written when the clock now runs with sound.
    connect(&mPreview->soundClock(), &playback::SoundFrameClock::soundChanged, this, [this] {
        if (mPreview->soundClock().withSound())
            showStatus(mSongPlay->soundText(mPreview->soundClock().songClock()));
    });

    // The filter reaches only the children that exist and accept drops at this point. Widgets
    // created later are not filtered.
    setAcceptDrops(true);
    // Text fields take drops of their own; a dropped file goes to the window instead.
    for (QWidget *w : findChildren<QWidget *>())
        if (w->acceptDrops())
            w->installEventFilter(this);

    fitToCaptions();
}

preview::QtDrawingSurface &TMForm::previewSurface()
{
    return mPreview->surface();
}

playback::TimerClock &TMForm::previewClock()
{
    return mPreview->clock();
}

preview::QtDrawingSurface &TMForm::liveSurface()
{
    return mEdit->liveSurface();
}

// Numbers outside 1..ElementCount are never hidden, which also keeps the ElementColors index in
// range. An element in range is hidden only when its colour is NotOnModel and the hide-unused box
// is ticked.
bool TMForm::isElementHidden(int element) const
{
    return element >= 1 && element <= profiles::ElementCount &&
           CurrentProfile.ElementColors[element] == profiles::NotOnModel && mSetup->hideUnusedTicked();
}

// The store is built on first use. An empty settingsFile picks the default store, and any other
// value opens that file.
settings::SettingsStore &TMForm::settingsStore()
{
    if (!mSettings)
        mSettings = mEnvironment.settingsFile.isEmpty()
                        ? std::make_unique<settings::SettingsStore>()
                        : std::make_unique<settings::SettingsStore>(mEnvironment.settingsFile);
    return *mSettings;
}

void TMForm::redrawCell(int column, int row)
{
    mEdit->redrawCell(column, row);
}

void TMForm::fitToCaptions()
{
    // The designed client area below the menu, wider for a language whose captions need it.
    fitMinimumSize(centralWidget(), QSize(669, 485));
}

TMForm::~TMForm()
{
    // Clearing the stack on its way out signals a change: nothing of this window may answer.
    history().stack().blockSignals(true);
    history().blockSignals(true);
    // Closing moves the focus, and an editor losing it still signals (editingFinished) while
    // the widgets go down; its handlers would reach members already destroyed.
    for (QObject *child : findChildren<QObject *>())
        child->blockSignals(true);
}

// Each call creates a new action, so handler keys never collide. The enabled check happens when
// the action fires, not when it is connected, and mHandlers.at cannot miss because the action was
// added just above.
QAction *TMForm::addCommand(const char *name, bool enabled, std::function<void()> handler)
{
    auto *action = named(new QAction(this), name);
    action->setEnabled(enabled);
    mHandlers.emplace(action, std::move(handler));
    connect(action, &QAction::triggered, this, [this, action] {
        // Disabled commands do nothing, whoever triggers them.
        if (action->isEnabled())
            runGuarded(this, mHandlers.at(action));
    });
    return action;
}

// This is a linear scan of the handler map that compares object names. An unknown name throws
// logic_error instead of returning null.
QAction *TMForm::command(std::string_view name) const
{
    for (const auto &[action, handler] : mHandlers)
        if (action->objectName() == QLatin1String(name.data(), qsizetype(name.size())))
            return action;
    throw std::logic_error("no command " + std::string(name));
}

QMenu *TMForm::menu(std::string_view name) const
{
    return menuBar()->findChild<QMenu *>(QLatin1String(name.data(), qsizetype(name.size())));
}

// A null or disabled action is skipped silently. The handler runs unguarded, so an exception
// reaches whoever called execute.
void TMForm::execute(QAction *action)
{
    if (action && action->isEnabled())
        mHandlers.at(action)();
}

void TMForm::createActions()
{
    addCommand("AOpenFile", true, [this] { AOpenFile(); });
    addCommand("ANewFile", true, [this] { ANewFile(); });
    // ASave and ASaveAs start disabled, as do the add, delete, move, frame and copy commands
    // further down.
    addCommand("ASave", false, [this] { ASave(); });
    addCommand("ASaveAs", false, [this] { ASaveAs(); });
    addCommand("AExit", true, [this] { close(); });
    addCommand("AUpdateList", true, [this] { AUpdateList(); });
    addCommand("ASaveActiv", true, [this] { ASaveActiv(); });
    addCommand("APreColor", true, [this] { mEdit->selectedFramePage().showPreviewColour(); });
    addCommand("AMakeSelect", true, [this] { mEdit->selectedFramePage().showEntry(); });
    addCommand("AMakePrevCol", true, [this] { mEdit->selectedFramePage().AMakePrevCol(); });
    addCommand("AMakeEmpty", true, [this] { mEdit->selectedFramePage().showNoEntry(); });
    addCommand("AUpdateGlowshow", true, [this] { mEdit->showSelectedGlowshow(true); });
    addCommand("AMFormCreate", true, [this] { AMFormCreate(); });
    addCommand("AAddNewGlow", false, [this] { AAddNewGlow(); });
    addCommand("ADelAllFrames", true, [this] { mEdit->slotOperationsPage().ADelAllFrames(); });
    addCommand("ADelGlow", false, [this] { mEdit->glowshowPage().ADelGlow(); });
    addCommand("AGlowMoveDown", false, [this] { mEdit->glowshowPage().AGlowMoveDown(); });
    addCommand("AGlowMoveUp", false, [this] { mEdit->glowshowPage().AGlowMoveUp(); });
    addCommand("AAddNewFrame", false, [this] { mEdit->selectedFramePage().AAddNewFrame(); });
    addCommand("ADelFrame", false, [this] { mEdit->selectedFramePage().ADelFrame(); });
    addCommand("AAddAllFrames", true, [this] {
        mEdit->slotOperationsPage().AAddAllFrames();
        // The element stays selected, so that the new channel's band can be set at once.
        const int row = mEdit->selectedElementRow();
        // A negative selected row means no element row is selected, and then the current element
        // is used instead. Element numbers are 1-based and rows 0-based, so CurrentElement 3
        // selects row 2.
        mEdit->selectElement(row >= 0 ? row : mDocument.position().CurrentElement - 1, true);
    });
    addCommand("AGlowCopy", false, [this] { mEdit->glowshowPage().AGlowCopy(); });
    addCommand("AMakeOn_Off", true, [this] { mEdit->selectedFramePage().AMakeOn_Off(); });
    addCommand("AClearAllFrames", true, [this] { mEdit->slotOperationsPage().AClearAllFrames(); });
    addCommand("ACopyAllFrames", true, [this] { mEdit->slotOperationsPage().ACopyAllFrames(); });
    addCommand("AShowAbout", true, [this] { AShowAbout(); });
    addCommand("ARegisterPAT", true, [this] { ARegisterPAT(); });

    // Standard shortcuts for the file commands.
    command("AOpenFile")->setShortcut(QKeySequence::Open);
    command("ANewFile")->setShortcut(QKeySequence::New);
    command("ASave")->setShortcut(QKeySequence::Save);
    // Not every platform names a Save As key; the menu always shows one.
    command("ASaveAs")->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    command("AExit")->setShortcut(QKeySequence::Quit);
}

void TMForm::createMenu()
{
    QMenu *file = named(menuBar()->addMenu(QString()), "File2");
    // A menu item is its own action, linked to the command and carrying a copy of its shortcut so
    // the menu can show the key. RecentFiles is created between Open and Save, which places its
    // entries there in the File menu.
    auto item = [this](QMenu *menu, const char *name, const char *command) {
        QAction *action = this->command(command);
        auto *a = named(new QAction(menu), name);
        linkToAction(a, action);
        a->setShortcut(action->shortcut());
        menu->addAction(a);
    };
    item(file, "New1", "ANewFile");
    item(file, "Open1", "AOpenFile");
    mRecent = new RecentFiles(*this, file);
    item(file, "Save1", "ASave");
    item(file, "SaveAs1", "ASaveAs");
    named(file->addSeparator(), "N2");
    item(file, "ImportGlowshows1", "AImportGlowshows");
    item(file, "ImportAnimation1", "AImportAnimation");
    item(file, "ExportAnimation1", "AExportAnimation");
    item(file, "ExportStoryboard1", "AExportStoryboard");
    item(file, "ExportVideo1", "AExportVideo");
    item(file, "CheckFile1", "ACheckFile");
    named(file->addSeparator(), "N1");
    item(file, "Exit1", "AExit");
    mUndo->addMenu();
    QMenu *help = named(menuBar()->addMenu(QString()), "Help1");
    item(help, "About1", "AShowAbout");
}

void TMForm::createPages()
{
    // These lambdas give the pages language texts and commands by name without giving them the
    // whole window.
    auto text = [this](std::string_view key) { return uiText(key); };
    auto commandOf = [this](std::string_view name) { return command(name); };
    PageControl1 = named(new QTabWidget, "PageControl1");
    setCentralWidget(PageControl1);
    mSetup = new SetupPage(mDocument, text, commandOf);
    PageControl1->addTab(mSetup, QStringLiteral("Setup"));

    mEdit = new EditPage(mDocument, CurrentProfile, *mTexts, text, commandOf,
                         [this](int element) { return isElementHidden(element); });
    mEdit->addSongStrip(*mSongs, fileDialogs(), *mTexts);
    PageControl1->addTab(mEdit, QStringLiteral("Edit glowshows"));
    addCaption("ColourTextCaption", [this](const QString &t) { mEdit->selectedFramePage().setColourTextCaption(t); });
    connect(&mEdit->glowshowPage(), &GlowshowPage::glowshowChosen, this,
            [this] { runGuarded(this, [this] { showChosenGlowshow(true); }); });
    connect(mEdit, &EditPage::glowshowShown, this, &TMForm::updateAddCommands);

    mPreview = new PreviewPage(mDocument, CurrentProfile, text, [this] { return mDocument.isLoaded(); });
    PageControl1->addTab(mPreview, QStringLiteral("Glowshow preview"));
    // A choice made in the preview sets the current glowshow and selects its line in the list. It
    // shows the glowshow with chosenByUser false, so the selection is not passed back to the
    // preview.
    connect(mPreview, &PreviewPage::glowshowChosen, this, [this](int glowshow) {
        mDocument.position().CurrentGlowshow = std::uint8_t(glowshow);
        mEdit->glowshowPage().selectLine(glowshow);
        showChosenGlowshow(false);
    });
    connect(mPreview, &PreviewPage::editingAllowedChanged, this, &TMForm::setEditingAllowed);
}

// Both the File menu and its entry in the menu bar are toggled. The flag is set before the undo
// actions are refreshed, so that refresh sees the new state.
void TMForm::setEditingAllowed(bool allowed)
{
    mSetup->setEnabled(allowed);
    mEdit->setEnabled(allowed);
    menu("File2")->setEnabled(allowed);
    menu("File2")->menuAction()->setEnabled(allowed);
    mEditingAllowed = allowed;
    mUndo->updateActions();
}

void TMForm::closeEvent(QCloseEvent *event)
{
    // The save question is skipped while mClosing is set. If the user cancels or the save fails,
    // the close is ignored and the window stays open.
    if (!mClosing && !askToSaveChanges()) {
        event->ignore();
        return;
    }
    runGuarded(this, [this] { FormClose(); });
    // The recovery copy is removed only on a close that goes ahead.
    mRecovery->remove();
    event->accept();
}

void TMForm::showPlayingFrame(int glowshow, int frame)
{
    mEdit->showPlayingFrame(glowshow, frame);
}

void TMForm::showStatus(const QString &message)
{
    statusBar()->showMessage(message);
}

// This requires the edit tab to be showing and enabled, which it is not while the preview plays,
// and a current document to exist.
bool TMForm::editingPageActive() const
{
    return PageControl1->currentWidget() == mEdit && mEdit->isEnabled() && mDocument.current();
}

int TMForm::chosenGlowshow() const
{
    return mEdit->glowshowPage().selectedLine();
}

QString TMForm::glowshowLabel(int glowshow) const
{
    return mEdit->glowshowPage().glowshowLabel(glowshow);
}

QString TMForm::elementName(int element) const
{
    return mEdit->elementName(element);
}

EditGridView &TMForm::editGrid()
{
    return mEdit->editGrid();
}

void TMForm::setGridMenuFiller(const GridMenuFiller &fill)
{
    mEdit->setGridMenuFiller(fill);
}

int TMForm::previewSpeed() const
{
    return mPreview->speedPosition();
}

bool TMForm::previewLoop() const
{
    return mPreview->repeatTicked();
}

// These are the preview surface's images, which loadProfilePics copies into the live surface.
preview::ImageList &TMForm::deviceImages()
{
    return mPreview->surface().images();
}

} // namespace editor
