// The document tells its views what each step changed, keeps the current glowshow on the one it
// named, and drops a merged step that came back to where it started.
#include "EditorFixture.h"

#include "editor/document/EditorDocument.h"
#include "model/ColumnEdits.h"

#include <QSignalSpy>

#include <functional>

namespace editor_test {
namespace {

using editor::EditorDocument;

// Index 0 is a normal glowshow with frames of 100 and 200 ms, index 1 a rhythm glowshow with one
// channel for element 3 (frequencies 500 and 100), and index 2 a normal glowshow with element 2
// only.
model::TDocument threeGlowshows()
{
    return documentOf({normalGlowshow(1, {frame(100, {entry(1, 1, 2, 3)}), frame(200, {})}),
                       rhythmGlowshow(2, 1, {channel(3, 500, 100, {{4, 5, 6, 7}})}),
                       normalGlowshow(3, {frame(300, {entry(2, 9, 9, 9)})})});
}

// The one signal a step sent, as "name(arguments)".
struct Heard {
    // One name(arguments) string per signal received, in order of arrival.
    QStringList names;
    // Connects to each document signal with the document as context, so a step that sends an extra
    // signal adds a second string and fails the comparison.
    explicit Heard(EditorDocument &doc)
    {
        auto hear = [this](const char *name) {
            // A generic lambda fits signals of any argument count; each argument goes through
            // QString::number, so the connected signals can only carry numeric arguments.
            return [this, name](auto... arguments) {
                const QStringList shown{QString::number(arguments)...};
                names << QString::fromLatin1(name) + QLatin1Char('(') + shown.join(QLatin1Char(',')) + QLatin1Char(')');
            };
        };
        QObject::connect(&doc, &EditorDocument::cellsChanged, &doc, hear("cells"));
        QObject::connect(&doc, &EditorDocument::columnsChanged, &doc, hear("columns"));
        QObject::connect(&doc, &EditorDocument::glowshowChanged, &doc, hear("glowshow"));
        QObject::connect(&doc, &EditorDocument::glowshowInserted, &doc, hear("inserted"));
        QObject::connect(&doc, &EditorDocument::glowshowRemoved, &doc, hear("removed"));
        QObject::connect(&doc, &EditorDocument::glowshowsSwapped, &doc, hear("swapped"));
        QObject::connect(&doc, &EditorDocument::fileValuesChanged, &doc, hear("file"));
        QObject::connect(&doc, &EditorDocument::documentReplaced, &doc, hear("replaced"));
    }
};

// The current glowshow follows the one it named. Inserting before index 2 moves it to 3, deleting
// index 0 moves it to 1, and swapping 0 with the next moves 0 to 1. Deleting the current last of
// three leaves 1. Undo sends the opposite signal.
TEST(EditorDocument, EachStepTellsWhatItChangedAndTheCurrentGlowshowFollowsIt)
{
    using Push = std::function<void(EditorDocument &)>;
    const struct {
        const char *name;
        Push push;
        int currentBefore;
        QString done;
        int currentAfter;
        QString undone;
        int currentUndone = -1; // -1: as before
    } cases[] = {
        {"colour",
         [](EditorDocument &d) {
             d.push(model::SetCellColour{0, 0, 1, {7, 7, 7}}, {});
         },
         0, "cells(0,0,0)", 0, "cells(0,0,0)"},
        {"duration",
         [](EditorDocument &d) {
             d.push(model::SetFrameDuration{2, 0, 5}, {});
         },
         0, "cells(2,0,0)", 0, "cells(2,0,0)"},
        {"count",
         [](EditorDocument &d) {
             d.push(model::SetColumnCount{0, 5}, {});
         },
         0, "columns(0)", 0, "columns(0)"},
        {"fill",
         [](EditorDocument &d) {
             d.push(*model::fillRange(d.content(), 0, {0, 1, 1, 2}, {1, 1, 1}), {});
         },
         0, "cells(0,0,1)", 0, "cells(0,0,1)"},
        {"frequency",
         [](EditorDocument &d) {
             d.push(model::SetChannelValue<&model::TClubFrame::UpperFrequency>{1, 3, 9}, {});
         },
         1, "glowshow(1)", 1, "glowshow(1)"},
        {"notes", [](EditorDocument &d) { d.push(model::SetDocumentValue<&model::TDocument::HasTrailer>{1}, {}); }, 2,
         "file()", 2, "file()"},
        {"copy before the current one",
         [](EditorDocument &d) {
             d.push(model::InsertGlowshow{1, model::TGlowshow{}}, {});
         },
         2, "inserted(1)", 3, "removed(1)"},
        // Undo shows the glowshow it brings back by selecting it; the document keeps its own.
        {"delete the current one", [](EditorDocument &d) { d.push(model::removeGlowshow(2), {}); }, 2, "removed(2)", 1,
         "inserted(2)", 1},
        {"delete one before", [](EditorDocument &d) { d.push(model::removeGlowshow(0), {}); }, 2, "removed(0)", 1,
         "inserted(0)"},
        {"move down",
         [](EditorDocument &d) {
             d.push(model::SwapGlowshows{0, 0}, {});
         },
         0, "swapped(0)", 1, "swapped(0)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EditorDocument doc;
        doc.replace(threeGlowshows());
        doc.position().CurrentGlowshow = std::uint8_t(c.currentBefore);
        // Listening starts after replace and the position change, so only the pushed step's signal
        // is recorded and exactly one is expected.
        Heard heard(doc);
        c.push(doc);
        EXPECT_EQ(heard.names, QStringList{c.done});
        EXPECT_EQ(doc.position().CurrentGlowshow, c.currentAfter);
        heard.names.clear();
        // Undo goes straight to the history's stack; the document must still report it with the
        // reverse signal and restore the position.
        doc.history().stack().undo();
        EXPECT_EQ(heard.names, QStringList{c.undone});
        EXPECT_EQ(doc.position().CurrentGlowshow, c.currentUndone >= 0 ? c.currentUndone : c.currentBefore);
    }
}

// The position may name a glowshow that is not there (any more): every lookup through it
// answers "none", and the others look in the glowshow it names.
TEST(EditorDocument, LookupsAtThePositionReadItsGlowshowOrAnswerNone)
{
    // entryAt answers only in normal glowshows and stepAt only in rhythm ones. FindEntry also
    // finds element 3 in the rhythm glowshow's channels. In glowshow 2 element 1 has no entry, yet
    // entryAt(0, 0) still finds element 2's entry. Past the last glowshow, or in an empty
    // document, everything answers none.
    const struct {
        const char *name;
        model::TDocument content;
        std::uint8_t glowshow, element, entry;
        bool entryFound, stepFound;
    } cases[] = {
        {"normal", threeGlowshows(), 0, 1, 0, true, false},
        {"rhythm", threeGlowshows(), 1, 3, 0, false, true},
        {"element not in the frame", threeGlowshows(), 2, 1, model::NoEntry, true, false},
        {"past the last glowshow", threeGlowshows(), 3, 1, model::NoEntry, false, false},
        {"far past it", threeGlowshows(), 9, 1, model::NoEntry, false, false},
        {"empty document", model::TDocument{}, 0, 1, model::NoEntry, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EditorDocument doc;
        doc.replace(c.content);
        doc.position().CurrentGlowshow = c.glowshow;
        // current() reads the same glowshow as a direct lookup by index, including an index out of
        // range.
        EXPECT_EQ(doc.current(), doc.content().glowshow(c.glowshow));
        EXPECT_EQ(doc.FindEntry(c.element, 0), c.entry);
        EXPECT_EQ(doc.entryAt(0, 0) != nullptr, c.entryFound);
        EXPECT_EQ(doc.stepAt(0, 0) != nullptr, c.stepFound);
    }
}

TEST(EditorDocument, ANewDocumentStartsAtTheFirstGlowshowWithNothingSelected)
{
    EditorDocument doc;
    doc.replace(threeGlowshows());
    doc.position() = {2, 4, 5, 3, 6, 0};
    // A second replace resets the position the test set to the values a freshly replaced document
    // has.
    doc.replace(threeGlowshows());
    EXPECT_EQ(doc.position(), (editor::EditingPosition{0, 0, 0, 1, 1, 1}));
}

// Pushes sharing the third argument merge into one step. Values start from the document's own: red
// 1 of element 1, frame 1's 200 ms and the channel's lower frequency 100. Going 1 → 6 → 10 → 1
// must leave an empty stack and an unmodified document.
TEST(EditorDocument, AMergedStepThatComesBackToWhereItStartedRemovesItself)
{
    using Push = std::function<void(EditorDocument &, int value)>;
    const struct {
        const char *name;
        Push push;
        int original;
    } cases[] = {
        {"colour",
         [](EditorDocument &d, int v) {
             d.push(model::SetCellColour{0, 0, 1, {std::uint8_t(v), 2, 3}}, {}, 1);
         },
         1},
        {"duration",
         [](EditorDocument &d, int v) {
             d.push(model::SetFrameDuration{0, 1, std::uint16_t(v)}, {}, 2);
         },
         200},
        {"frequency",
         [](EditorDocument &d, int v) {
             d.push(model::SetChannelValue<&model::TClubFrame::LowerFrequency>{1, 3, std::uint16_t(v)}, {}, 3);
         },
         100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EditorDocument doc;
        doc.replace(threeGlowshows());
        c.push(doc, c.original + 5);
        c.push(doc, c.original + 9);
        EXPECT_EQ(doc.history().stack().count(), 1) << "one step for the run";
        EXPECT_TRUE(doc.history().isModified());
        // Returning to the original value must remove the merged step rather than keep it as a
        // step that changes nothing.
        c.push(doc, c.original);
        EXPECT_EQ(doc.history().stack().count(), 0);
        EXPECT_FALSE(doc.history().isModified());
        // Compared with what replace makes of the same document, so only the edits can make a
        // difference.
        EXPECT_EQ(doc.content(), [] {
            EditorDocument opened;
            opened.replace(threeGlowshows());
            return opened.content();
        }());
    }
}

// A view showing where an undo happened may set its controls; nothing it sets may become a
// step, or the redo steps would be lost.
TEST(EditorDocument, ShowingAnUndoneStepPushesNothingAndKeepsRedo)
{
    EditorDocument doc;
    doc.replace(threeGlowshows());
    doc.push(model::SetCellColour{0, 0, 1, {7, 7, 7}}, {});
    // This push runs inside restored, while the undone step is being shown.
    QObject::connect(&doc.history(), &editor::EditHistory::restored, &doc, [&doc] {
        doc.push(model::SetCellColour{0, 0, 1, {9, 9, 9}}, {});
    });
    doc.history().stack().undo();
    EXPECT_EQ(doc.content(), [] {
        EditorDocument opened;
        opened.replace(threeGlowshows());
        return opened.content();
    }());
    EXPECT_TRUE(doc.history().stack().canRedo());
    EXPECT_FALSE(doc.history().stack().canUndo()) << "the push while showing made no step";
    // Outside of showing, a push is a step again.
    doc.push(model::SetCellColour{0, 0, 1, {5, 5, 5}}, {});
    EXPECT_TRUE(doc.history().stack().canUndo());
}

} // namespace
} // namespace editor_test
