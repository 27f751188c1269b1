#pragma once

namespace editor {

// The whole GUI process: application, windows, message loop. Returns the exit code.
int runEditor(int argc, char **argv);

} // namespace editor
