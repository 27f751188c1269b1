/*
 * Turns a document into indented JSON text by hand, and every byte of the output is ASCII.
 * JsonWriter appends to one string and tracks whether the next item needs a comma: key, open and
 * line write a pending comma, and a finished value or close sets it again. dumpGlowshow and
 * dumpJson decide the layout by calling line before each item and closingLine before a bracket
 * that ends a non-empty list. An empty list therefore stays "[]" on its key's line.
 */
#include "GlowJson.h"

#include <cstdio>
#include <utility>

namespace glowjson {

namespace {

class JsonWriter {
public:
    void raw(const char *text) { mOut += text; }
    void key(const char *name)
    {
        comma();
        string(name);
        mOut += ':';
        // The value after a key must not get a comma, so the flag is cleared after the colon.
        mNeedComma = false;
    }
    void number(const char *name, unsigned value)
    {
        key(name);
        mOut += std::to_string(value);
        mNeedComma = true;
    }
    void text(const char *name, const std::string &bytes)
    {
        key(name);
        string(bytes);
        mNeedComma = true;
    }
    void open(char bracket)
    {
        comma();
        mOut += bracket;
        // The first item inside a bracket takes no comma.
        mNeedComma = false;
    }
    void close(char bracket)
    {
        mOut += bracket;
        // A closed object or array is a finished value, so a sibling after it gets a comma.
        mNeedComma = true;
    }
    // Starts a line at `depth` levels of indentation, after the comma the last item needs.
    void line(int depth)
    {
        // The pending comma goes before the line break, so it ends the previous line, as in
        // "\"Id\":3," followed by the next line.
        comma();
        mNeedComma = false;
        mOut += '\n';
        mOut.append(std::size_t(2 * depth), ' ');
    }
    // The line of a closing bracket: no comma before it.
    void closingLine(int depth)
    {
        mOut += '\n';
        mOut.append(std::size_t(2 * depth), ' ');
    }
    // Moves the text out, so this is called once, at the end.
    std::string take() { return std::move(mOut); }

private:
    void comma()
    {
        if (mNeedComma)
            mOut += ',';
    }
    // Each byte is the character of that code; everything outside printable ASCII is
    // escaped, so the output is plain ASCII whatever the trailer holds.
    void string(const std::string &bytes)
    {
        mOut += '"';
        for (const char c : bytes) {
            const unsigned char b = static_cast<unsigned char>(c);
            // Quote and backslash are escaped with a backslash.
            if (b == '"' || b == '\\') {
                mOut += '\\';
                mOut += char(b);
            } else if (b >= 0x20 && b < 0x7F) {
                mOut += char(b);
            } else {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", b);
                mOut += escape;
            }
        }
        mOut += '"';
    }

    std::string mOut;
    bool mNeedComma = false;
};

// One value a line and one frame or channel a line, so that a change to a cell is a change to
// one line in version control.
void dumpGlowshow(JsonWriter &json, const model::TGlowshow &g)
{
    json.line(2);
    json.open('{');
    for (const auto &[name, value] : {std::pair<const char *, unsigned>{"StoredSize", g.StoredSize},
                                      {"FrameCount", g.FrameCount},
                                      {"StepCount", g.StepCount},
                                      {"Id", g.Id},
                                      {"Kind", g.Kind},
                                      {"Repeating", g.Repeating},
                                      {"RepeatDuration", g.RepeatDuration}}) {
        json.line(3);
        json.number(name, value);
    }
    json.line(3);
    json.key("Frames");
    json.open('[');
    for (const model::TFrame &f : g.Frames) {
        json.line(4);
        json.open('{');
        json.number("Duration", f.Duration);
        json.number("EntryCount", f.EntryCount);
        json.key("Entries");
        json.open('[');
        for (const model::TFrameEntry &e : f.Entries) {
            // The entries of one frame stay on that frame's line. Steps below do the same for
            // their channel.
            json.open('{');
            json.number("Element", e.Element);
            json.number("Red", e.Red);
            json.number("Green", e.Green);
            json.number("Blue", e.Blue);
            json.close('}');
        }
        json.close(']');
        json.close('}');
    }
    // A non-empty list's closing bracket gets its own line at the key's depth.
    if (!g.Frames.empty())
        json.closingLine(3);
    json.close(']');
    json.line(3);
    json.key("Channels");
    json.open('[');
    for (const model::TClubFrame &c : g.Channels) {
        json.line(4);
        json.open('{');
        json.number("Element", c.Element);
        json.number("StepCount", c.StepCount);
        json.number("UpperFrequency", c.UpperFrequency);
        json.number("LowerFrequency", c.LowerFrequency);
        json.key("Steps");
        json.open('[');
        for (const model::TClubStep &s : c.Steps) {
            json.open('{');
            json.number("Red", s.Red);
            json.number("Green", s.Green);
            json.number("Blue", s.Blue);
            json.number("Parameter", s.Parameter);
            json.close('}');
        }
        json.close(']');
        json.close('}');
    }
    if (!g.Channels.empty())
        json.closingLine(3);
    json.close(']');
    json.closingLine(2);
    json.close('}');
}

} // namespace

std::string dumpJson(const model::TDocument &doc)
{
    JsonWriter json;
    json.open('{');
    for (const auto &[name, value] : {std::pair<const char *, unsigned>{"HeaderWord", doc.GlowFile.HeaderWord},
                                      {"GlowshowCount", doc.GlowFile.GlowshowCount},
                                      {"HasTrailer", doc.HasTrailer}}) {
        json.line(1);
        json.number(name, value);
    }
    json.line(1);
    json.text("TrailerText1", doc.TrailerText1);
    json.line(1);
    json.text("TrailerText2", doc.TrailerText2);
    json.line(1);
    json.key("Glowshows");
    json.open('[');
    for (const model::TGlowshow &g : doc.Glowshows)
        dumpGlowshow(json, g);
    if (!doc.Glowshows.empty())
        json.closingLine(1);
    json.close(']');
    // The final closing brace goes on its own unindented line.
    json.closingLine(0);
    json.close('}');
    return json.take();
}

} // namespace glowjson
