#pragma once
// "orvo-install.exe /check [script]": checks the script and reports on the console the
// installer was started from, without showing a window.

#include "util/CommandLine.h"

namespace orvo {

// Checks the script the command line names (or the one the installer would run by default)
// and writes the report; gives the check's exit code.
int CheckOnConsole(const CommandLine& commandLine);

}  // namespace orvo
