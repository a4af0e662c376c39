#pragma once
// "orvo-install.exe /check [script]": checks the script and reports on the console the
// installer was started from, without showing a window.

#include "check/ScriptChecker.h"
#include "util/CommandLine.h"

namespace orvo {

// Checks the script the command line names (or the one the installer would run by default)
// and writes the report; gives the check's exit code. shipping: how the installer's directory
// reached the user (packed when the installer is a one-file setup).
int CheckOnConsole(const CommandLine& commandLine, check::Shipping shipping);

}  // namespace orvo
