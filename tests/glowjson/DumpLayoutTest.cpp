/*
 * Checks that the JSON dump of the sample file puts each frame and each channel on a line of its
 * own, so that changing one value alters exactly one line and the changed dump still reads back as
 * the changed document.
 */
#include "glowjson/GlowJson.h"
#include "model/GlowFile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

// --dump keeps a glowshow in version control: a change to one cell is a change to one line.
namespace {

// Splits at newlines; a last line without a trailing newline is still kept.
std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(DumpLayout, EachFrameAndChannelIsOneLineSoAOneCellChangeIsAOneLineDiff)
{
    model::TDocument doc;
    ASSERT_TRUE(model::ReadGlowFile(doc, GLOW_DATA_DIR "/samples/Sample.pat"));
    const std::vector<std::string> before = linesOf(glowjson::dumpJson(doc));

    std::size_t frameLines = 0, channelLines = 0, frames = 0, channels = 0;
    for (const std::string &line : before) {
        // A frame line is recognised by its opening Duration key, and a channel line by an Element
        // object that also holds Steps; matching these counts against the document shows that no
        // frame or channel spans or shares a line.
        frameLines += line.find("{\"Duration\"") != std::string::npos;
        channelLines += line.find("{\"Element\":") != std::string::npos && line.find("\"Steps\"") != std::string::npos;
    }
    for (const model::TGlowshow &g : doc.Glowshows) {
        frames += g.Frames.size();
        channels += g.Channels.size();
    }
    EXPECT_EQ(frameLines, frames);
    EXPECT_EQ(channelLines, channels);

    struct Change {
        const char *what;
        void (*apply)(model::TDocument &);
    } changes[] = {
        {"a colour", [](model::TDocument &d) { d.Glowshows[0].Frames[2].Entries[1].Red ^= 1; }},
        {"a duration", [](model::TDocument &d) { d.Glowshows[0].Frames[4].Duration += 10; }},
        {"a Clublight step", [](model::TDocument &d) { d.Glowshows.back().Channels[1].Steps[0].Parameter ^= 1; }},
        {"a repeat", [](model::TDocument &d) { d.Glowshows[0].RepeatDuration += 1; }},
    };
    // Each change is made on a copy of the document; the indices it uses depend on the layout of
    // Sample.pat. The same line count plus exactly one differing line show the edit stayed on one
    // line.
    for (const Change &c : changes) {
        model::TDocument changed = doc;
        c.apply(changed);
        const std::vector<std::string> after = linesOf(glowjson::dumpJson(changed));
        ASSERT_EQ(after.size(), before.size()) << c.what;
        int differing = 0;
        for (std::size_t i = 0; i < before.size(); ++i)
            differing += before[i] != after[i];
        EXPECT_EQ(differing, 1) << c.what;
        EXPECT_EQ(glowjson::readJson(QByteArray::fromStdString(glowjson::dumpJson(changed))), changed) << c.what;
    }
}

} // namespace
