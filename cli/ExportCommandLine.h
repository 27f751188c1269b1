#pragma once

#include "model/Document.h"

#include <QString>

#include <memory>
#include <ostream>

namespace editor {

// --export IN GLOWSHOW OUT and its options, as typed.
struct ExportArguments {
    QString in, glowshow, out;
    QString profile; // empty: the one the settings hold
    QString speed;   // percent of the stored timing; empty: 100
    QString scale;   // storyboard or video scale; empty: 1
    bool loop = false;
    QString fps;           // video pictures a second; empty: 30
    bool noSong = false;   // a video without its song
    bool progress = false; // a video's progress on `err` (a terminal)
    QString programDir; // where Profiles/ and Languages/ are; empty: the executable's folder
};

// Exports a glowshow of `doc` (read from arguments.in); reports errors to `err` and returns
// the exit code. Makes an offscreen application for the drawing when there is none.
int exportCommand(const model::TDocument &doc, const ExportArguments &arguments, std::ostream &err);

} // namespace editor
