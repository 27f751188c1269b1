// The window's captions: a language's texts applied to all three windows, and the editor's own
// texts that follow the language chosen.
#include "editor/window/Unit1.h"

#include "editor/pages/EditPage.h"
#include "editor/pages/PreviewPage.h"
#include "editor/pages/SetupPage.h"

#include "editor/dialogs/AboutForm.h"
#include "editor/widgets/ControlText.h"
#include "settings/EditorTexts.h"
#include "editor/dialogs/Unit2.h"
#include "settings/LanguageFile.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

#include <functional>
#include <utility>

namespace editor {

// Each numbered language key feeds one or more setters, so key 8 captions both the About command
// and the About window. Keys 43, 51 and 57 are not shown at once but kept in the current profile
// for later use.
void TMForm::applyLanguageTexts(const settings::LanguageTexts &texts)
{
    using Apply = std::function<void(const QString &)>;
    auto tab = [](QTabWidget *pages, QWidget *page) {
        return [pages, page](const QString &t) { pages->setTabText(pages->indexOf(page), t); };
    };
    auto action = [](QAction *a) { return [a](const QString &t) { a->setText(t); }; };

    // Key sN feeds every target of N; a missing key blanks them. The pages show their own.
    const std::pair<int, Apply> targets[] = {
        {1, [this](const QString &t) { menu("File2")->setTitle(t); }},
        {2, action(command("ANewFile"))},
        {3, action(command("AOpenFile"))},
        {4, action(command("ASave"))},
        {5, action(command("ASaveAs"))},
        {6, action(command("AExit"))},
        {7, [this](const QString &t) { menu("Help1")->setTitle(t); }},
        {8, action(command("AShowAbout"))},
        {8,
         [this](const QString &t) {
             // The About window may not exist yet; its title drops the '&' that marks a menu
             // shortcut.
             if (AForm)
                 AForm->setWindowTitle(QString(t).remove(QLatin1Char('&')));
         }},
        {9, tab(PageControl1, mSetup)},
        {15, tab(PageControl1, mEdit)},
        {27, action(command("AAddNewGlow"))},
        {28, action(command("AGlowCopy"))},
        {29, action(command("ADelGlow"))},
        {30, action(command("AAddAllFrames"))},
        {31, action(command("ADelAllFrames"))},
        {37, action(command("AMakePrevCol"))},
        {39, action(command("AAddNewFrame"))},
        {40, action(command("ADelFrame"))},
        {43, [this](const QString &t) { CurrentProfile.RhythmSuffix = captionSource(t); }},
        {45, action(command("AMakeOn_Off"))},
        {46, action(command("AClearAllFrames"))},
        {47, action(command("ACopyAllFrames"))},
        {49, action(command("ARegisterPAT"))},
        {50, tab(PageControl1, mPreview)},
        {51, [this](const QString &t) { CurrentProfile.PlayCaption = captionSource(t); }},
        {57, [this](const QString &t) { CurrentProfile.StopCaption = captionSource(t); }},
    };
    for (const auto &[n, apply] : targets)
        apply(captionText(texts.s(n)));
    mSetup->showTexts(texts);
    mEdit->showTexts(texts);
    mPreview->showTexts(texts);

    *mTexts = texts;
    // Runs after mTexts takes the new texts, so uiText reads the new language; in the other order
    // every caption would keep the old one.
    for (const auto &[key, apply] : mCaptions)
        apply(captionText(uiText(key).toStdString()));

    // The dialog is optional; it refits after its captions change, as the main window does last.
    if (SForm) {
        SForm->setWindowTitle(QString::fromStdString(texts.d(1)));
        SForm->Label1->setText(QString::fromStdString(texts.d(2)));
        SForm->Button1->setText(captionText(texts.d(3)));
        SForm->Button2->setText(captionText(texts.d(4)));
        SForm->Button3->setText(captionText(texts.d(5)));
        SForm->NormalHint->setText(uiText("TypeNormalHint"));
        SForm->ClublightHint->setText(uiText("TypeClublightHint"));
        SForm->fitToCaptions();
    }
    fitToCaptions();
}

QString TMForm::uiText(std::string_view key) const
{
    return editorText(*mTexts, key);
}

void TMForm::addCaption(std::string_view key, std::function<void(const QString &)> apply)
{
    // Applied at once with the current texts and kept so each later language change applies it
    // again; the key is copied, as the caller's string_view need not outlive this call.
    apply(captionText(uiText(key).toStdString()));
    mCaptions.emplace_back(std::string(key), std::move(apply));
}

} // namespace editor
