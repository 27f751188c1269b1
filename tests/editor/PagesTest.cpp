// The pages work on the document alone, without the main window: what the user changes on a
// page is one step, and what a page shows is none.
#include "EditorFixture.h"

#include "editor/document/EditorDocument.h"
#include "editor/pages/GlowshowPage.h"
#include "editor/pages/SelectedFramePage.h"
#include "editor/pages/SetupPage.h"
#include "editor/pages/SlotOperationsPage.h"
#include "profiles/Profile.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

#include <map>

namespace editor_test {
namespace {

// The window's commands as a page asks for them by name.
struct Commands {
    // The transparent std::less<> lets find take the string_view a page asks with, without
    // building a std::string first; each action is owned here, so the pointers handed out stay
    // valid as long as this Commands lives.
    std::map<std::string, std::unique_ptr<QAction>, std::less<>> actions;
    // The returned function captures this, so the Commands must outlive every page given it; a
    // name asked for the first time gets a new blank action, and later asks for that name return
    // the same one.
    editor::CommandOf lookup()
    {
        return [this](std::string_view name) {
            auto found = actions.find(name);
            if (found == actions.end())
                found = actions.emplace(std::string(name), std::make_unique<QAction>()).first;
            return found->second.get();
        };
    }
};

// Glowshow 0 is a normal glowshow of two frames, of 100 and 200, each with one entry; glowshow 1
// is a rhythm glowshow with one channel, which the cases reach by setting their glowshow to 1.
model::TDocument pageDocument()
{
    return documentOf({normalGlowshow(1, {frame(100, {entry(1, 1, 2, 3)}), frame(200, {entry(1, 4, 5, 6)})}),
                       rhythmGlowshow(2, 2, {channel(3, 500, 100, {{4, 5, 6, 7}, {1, 1, 1, 1}})})});
}

editor::TextOf keyText()
{
    // Each key comes back as its own text, so the pages need no translation table; the length is
    // passed because a string_view need not end in a null.
    return [](std::string_view key) { return QString::fromLatin1(key.data(), qsizetype(key.size())); };
}

TEST(Pages, AUserChangeIsOneNamedStepAndShowingIsNone)
{
    const struct {
        const char *name;
        int glowshow;
        // Shows the page's values, then changes one as the user does.
        std::function<void(editor::EditorDocument &, Commands &)> run;
        QString step; // empty: no step
    } cases[] = {
        {"notes typed", 0,
         [](editor::EditorDocument &d, Commands &c) {
             editor::SetupPage page(d, keyText(), c.lookup());
             // Emitted before typing so the page first shows the document's notes, as after an
             // open; only the typed change is then expected to become a step.
             emit d.documentReplaced();
             childNamed<QLineEdit>(page, "Edit1")->setText(QStringLiteral("hello"));
         },
         QStringLiteral("StepFirstNote")},
        {"notes shown",
         0,
         [](editor::EditorDocument &d, Commands &c) {
             editor::SetupPage page(d, keyText(), c.lookup());
             emit d.fileValuesChanged();
         },
         {}},
        {"repeat duration", 0,
         [](editor::EditorDocument &d, Commands &c) {
             const profiles::TProfile profile;
             editor::GlowshowPage page(d, profile, keyText(), c.lookup());
             page.setLines({QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("a")});
             page.showProperties();
             childNamed<QCheckBox>(page, "CheckBox1")->setChecked(true);
         },
         QStringLiteral("StepRepeat")},
        {"properties shown",
         1,
         [](editor::EditorDocument &d, Commands &c) {
             const profiles::TProfile profile;
             editor::GlowshowPage page(d, profile, keyText(), c.lookup());
             page.setLines({QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("a")});
             page.showProperties();
             page.showFrameCount();
         },
         {}},
        {"band", 1,
         [](editor::EditorDocument &d, Commands &c) {
             editor::SlotOperationsPage page(d, keyText(), c.lookup());
             page.showElement(2);
             childNamed<QSpinBox>(page, "SpinEdit3")->setValue(900);
         },
         QStringLiteral("StepFrequency")},
        {"element shown",
         1,
         [](editor::EditorDocument &d, Commands &c) {
             editor::SlotOperationsPage page(d, keyText(), c.lookup());
             page.showElement(2);
         },
         {}},
        {"colour", 0,
         [](editor::EditorDocument &d, Commands &c) {
             const profiles::TProfile profile;
             editor::SelectedFramePage page(d, profile, keyText(), c.lookup());
             // Frame 1, entry 0 of glowshow 0: the frame of duration 200 with its one entry.
             d.position().CurrentFrame = 1;
             d.position().CurrentEntry = 0;
             page.showEntry();
             childNamed<QSlider>(page, "TrackBar1")->setValue(0); // the top: 15
         },
         QStringLiteral("StepColour")},
        {"typed colour", 0,
         [](editor::EditorDocument &d, Commands &c) {
             const profiles::TProfile profile;
             editor::SelectedFramePage page(d, profile, keyText(), c.lookup());
             d.position().CurrentFrame = 0;
             d.position().CurrentEntry = 0;
             page.showEntry();
             childNamed<QLineEdit>(page, "ColourText")->setText(QStringLiteral("#F80"));
             // In Qt, setText alone does not emit editingFinished, which follows only Return or a
             // loss of focus, so the test emits it to finish the edit as a user would.
             emit childNamed<QLineEdit>(page, "ColourText")->editingFinished();
         },
         QStringLiteral("StepColour")},
        {"rhythm step shown",
         1,
         [](editor::EditorDocument &d, Commands &c) {
             const profiles::TProfile profile;
             editor::SelectedFramePage page(d, profile, keyText(), c.lookup());
             // Glowshow 1 is the rhythm glowshow in this case, so the page shows a rhythm step;
             // neither showEntry nor showNoEntry may add a step.
             d.position().CurrentElement = 3;
             d.position().CurrentFrame = 1;
             d.position().CurrentEntry = 0;
             page.showEntry();
             page.showNoEntry();
         },
         {}},
    };
    // Each case gets a fresh document and Commands, so the stack starts empty and the counts below
    // hold per case.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        editor::EditorDocument doc;
        doc.replace(pageDocument());
        doc.position().CurrentGlowshow = std::uint8_t(c.glowshow);
        // Element 1 for every case unless its run sets another, as the rhythm case does.
        doc.position().CurrentElement = 1;
        Commands commands;
        c.run(doc, commands);
        const QUndoStack &stack = doc.history().stack();
        EXPECT_EQ(stack.count(), c.step.isEmpty() ? 0 : 1);
        // A case with a step must leave the document modified, and one with none must leave it as
        // opened.
        EXPECT_EQ(doc.history().isModified(), !c.step.isEmpty());
        // The step's text is read only when exactly one step exists, so a wrong count is reported
        // on its own.
        if (!c.step.isEmpty() && stack.count() == 1) {
            EXPECT_EQ(stack.text(0).toStdString(), c.step.toStdString());
        }
    }
}

} // namespace
} // namespace editor_test
