/*
 * Shared support for the editor tests. Fake file dialogs hand out queued file names and record
 * what they were asked. A 5 ms timer answers each modal widget with the next queued callback, or
 * records it as unexpected and closes it. start() builds the editor forms over a temporary
 * settings file and recovery folder, and the open and save helpers queue a name and then trigger
 * the menu action. Builders make model objects, and every queued answer must be used by the end of
 * a test.
 */
#include "EditorFixture.h"

#include "TestHelpers.h"
#include "editor/dialogs/AboutForm.h"
#include "cli/CommandLine.h"
#include "editor/dialogs/Unit2.h"
#include "model/GlowFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace editor_test {

// Counts the call and records the folder; hands out queued names first in, first out, and an empty
// name once none are left.
QString FakeFileDialogs::openFileName(QWidget *, const QString &folder)
{
    ++openCalls;
    folders.append(folder);
    return openNames.isEmpty() ? QString() : openNames.takeFirst();
}

QString FakeFileDialogs::saveFileName(QWidget *)
{
    ++saveCalls;
    return saveNames.isEmpty() ? QString() : saveNames.takeFirst();
}

// Records the folder, filters and suggested name of each export request; unlike open and save,
// these calls are not counted.
QString FakeFileDialogs::exportFileName(QWidget *, const QStringList &filters, const QString &suggested,
                                        const QString &folder)
{
    folders.append(folder);
    exportFilters.append(filters);
    exportSuggestions.append(suggested);
    return exportNames.isEmpty() ? QString() : exportNames.takeFirst();
}

QString FakeFileDialogs::importFileName(QWidget *, const QStringList &, const QString &folder)
{
    folders.append(folder);
    return importNames.isEmpty() ? QString() : importNames.takeFirst();
}

namespace {

// Kept for each modal: class name and title, plus the text for message boxes only.
ModalSeen describe(QWidget *w)
{
    ModalSeen seen;
    seen.className = QString::fromLatin1(w->metaObject()->className());
    seen.title = w->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(w))
        seen.text = box->text();
    return seen;
}

// A message box gets its default button, or its first button when no default is set. Other dialogs
// are rejected and plain widgets are closed. A message box without buttons falls through to
// reject, since QMessageBox is a QDialog.
void closeModal(QWidget *w)
{
    if (auto *box = qobject_cast<QMessageBox *>(w)) {
        if (QAbstractButton *button = box->defaultButton() ? box->defaultButton() : box->buttons().value(0)) {
            button->click();
            return;
        }
    }
    if (auto *dialog = qobject_cast<QDialog *>(w))
        dialog->reject();
    else
        w->close();
}

} // namespace

void EditorFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    settingsFile = dir.filePath(QStringLiteral("settings.ini"));
    // The timer keeps firing inside the nested event loop of a modal dialog, so queued answers
    // reach dialogs opened by a blocking call.
    mModalTimer = std::make_unique<QTimer>();
    mModalTimer->setInterval(5);
    QObject::connect(mModalTimer.get(), &QTimer::timeout, [this] { pollModal(); });
    mModalTimer->start();
}

void EditorFixture::TearDown()
{
    // The windows are children of MForm: the forms' own destructor takes them down in order.
    {
        // Moving the forms into a local destroys them at the end of this block, before the timer
        // is stopped.
        editor::EditorForms closing = std::move(forms);
    }
    mModalTimer.reset();
    EXPECT_TRUE(mAnswers.empty()) << mAnswers.size() << " queued modal answer(s) never used";
}

void EditorFixture::pollModal()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    ModalSeen seen = describe(modal);
    if (mAnswers.empty()) {
        // An unasked-for modal is recorded and closed so the test does not stay stuck in its event
        // loop.
        unexpectedModals.push_back(seen);
        closeModal(modal);
        return;
    }
    // The answer leaves the queue before it runs, so a modal it opens in turn meets the next
    // answer instead of this one again.
    auto answer = std::move(mAnswers.front());
    mAnswers.pop_front();
    modalsSeen.push_back(seen);
    answer(modal);
}

editor::TMForm &EditorFixture::start(const QStringList &arguments, const QString &programDir)
{
    editor::EditorEnvironment environment;
    environment.programDir = programDir.isEmpty() ? QStringLiteral(GLOW_DATA_DIR "/") : programDir;
    environment.arguments = arguments;
    environment.dialogs = &dialogs;
    environment.settingsFile = settingsFile;
    environment.recoveryFolder = dir.filePath(QStringLiteral("recovery"));
    {
        // Forms from an earlier start are destroyed before the new ones are created.
        editor::EditorForms previous = std::move(forms);
    }
    forms = editor::createForms(std::move(environment));
    forms.MForm->show();
    processEvents();
    return *forms.MForm;
}

editor::TMForm &EditorFixture::startWith(const model::TDocument &doc, const QString &name)
{
    // Writes the document into the temporary folder, then opens it through AOpenFile, with the
    // fake dialog answering with the file's path.
    editor::TMForm &f = start();
    openThroughDialog(writePat(name, doc));
    return f;
}

void EditorFixture::openThroughDialog(const QString &path)
{
    // The name must be queued before the action runs, because the action asks the fake dialog for
    // it.
    dialogs.openNames.append(path);
    trigger(action("AOpenFile"));
}

void EditorFixture::saveAsThroughDialog(const QString &path)
{
    dialogs.saveNames.append(path);
    trigger(action("ASaveAs"));
}

void EditorFixture::trigger(QAction *action)
{
    action->trigger();
    processEvents();
}

QString EditorFixture::path(const QString &name) const
{
    return dir.filePath(name);
}

QString EditorFixture::writePat(const QString &name, model::TDocument doc) const
{
    const std::vector<std::uint8_t> bytes = model::EncodeGlowFile(doc);
    return writeBytes(name, QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())));
}

QString EditorFixture::writeBytes(const QString &name, const QByteArray &bytes) const
{
    const QString p = path(name);
    testing_support::writeAll(p, bytes);
    return p;
}

QByteArray EditorFixture::fileBytes(const QString &path)
{
    return testing_support::readAll(path);
}

void EditorFixture::answerNextModal(std::function<void(QWidget *)> answer)
{
    mAnswers.push_back(std::move(answer));
}

void EditorFixture::acceptNextMessageBox()
{
    answerNextModal([](QWidget *w) { closeModal(w); });
}

void EditorFixture::answerMessageBox(int button)
{
    answerNextModal([button](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        // button is a QMessageBox::StandardButton value; a widget without that button counts as a
        // failure and is closed so the test can go on.
        QAbstractButton *pressed = box ? box->button(QMessageBox::StandardButton(button)) : nullptr;
        if (!pressed) {
            ADD_FAILURE() << "expected a message box with button " << button << ", got "
                          << w->metaObject()->className();
            closeModal(w);
            return;
        }
        pressed->click();
    });
}

void EditorFixture::answerGlowshowType(int button)
{
    answerNextModal([button](QWidget *w) {
        auto *type = qobject_cast<editor::TSForm *>(w);
        if (!type) {
            ADD_FAILURE() << "expected the glowshow type dialog, got " << w->metaObject()->className();
            closeModal(w);
            return;
        }
        // 1 and 2 pick Button1 and Button2; any other number picks Button3.
        QPushButton *b = button == 1 ? type->Button1 : button == 2 ? type->Button2 : type->Button3;
        b->click();
    });
}

void EditorFixture::processEvents()
{
    QApplication::processEvents();
    // A second pass handles events posted while the first pass ran.
    QApplication::processEvents();
}

model::TFrameEntry entry(std::uint8_t element, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return {element, red, green, blue};
}

model::TFrame frame(std::uint16_t duration, std::vector<model::TFrameEntry> entries)
{
    model::TFrame f;
    f.Duration = duration;
    // Count fields are kept equal to the vector sizes, narrowed to a byte.
    f.EntryCount = std::uint8_t(entries.size());
    f.Entries.assign(entries.begin(), entries.end());
    return f;
}

model::TGlowshow normalGlowshow(std::uint8_t id, std::vector<model::TFrame> frames)
{
    model::TGlowshow g;
    g.Id = id;
    g.Kind = model::KindNormal;
    g.FrameCount = std::uint8_t(frames.size());
    g.Frames = std::move(frames);
    return g;
}

model::TClubFrame channel(std::uint8_t element, std::uint16_t upper, std::uint16_t lower,
                          std::vector<model::TClubStep> steps)
{
    model::TClubFrame c;
    c.Element = element;
    c.UpperFrequency = upper;
    c.LowerFrequency = lower;
    c.StepCount = std::uint8_t(steps.size());
    c.Steps = std::move(steps);
    return c;
}

model::TGlowshow rhythmGlowshow(std::uint8_t id, std::uint8_t stepCount, std::vector<model::TClubFrame> channels)
{
    model::TGlowshow g;
    g.Id = id;
    g.Kind = model::KindRhythm;
    g.StepCount = stepCount;
    // In rhythm glowshows FrameCount holds the number of channels, while StepCount is passed
    // separately.
    g.FrameCount = std::uint8_t(channels.size());
    g.Channels = std::move(channels);
    return g;
}

model::TDocument documentOf(std::vector<model::TGlowshow> glowshows)
{
    model::TDocument doc;
    doc.Glowshows = std::move(glowshows);
    doc.GlowFile.GlowshowCount = std::uint8_t(doc.Glowshows.size());
    // Through the file image, so the document is exactly what reading that file gives.
    const std::vector<std::uint8_t> bytes = model::EncodeGlowFile(doc);
    model::TDocument read;
    // A failed decode is reported, but whatever was read is still returned.
    if (!model::DecodeGlowFile(read, bytes.data(), bytes.size()))
        ADD_FAILURE() << "test document does not encode to a readable file";
    return read;
}

} // namespace editor_test
