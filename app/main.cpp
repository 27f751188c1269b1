#include "cli/CommandLine.h"
#include "editor/window/RunEditor.h"

// The command line first: it needs no window, and a start that only prints loads none of it.
int main(int argc, char **argv)
{
    if (const auto exitCode = editor::runCommandLine(argc, argv))
        return *exitCode;
    return editor::runEditor(argc, argv);
}
