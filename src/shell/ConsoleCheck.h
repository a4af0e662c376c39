#pragma once
// "orvo-install.exe /check [script]": checks the script and reports on the console the
// installer was started from, without showing a window.

#include <string>
#include <vector>

namespace orvo {

// The arguments ask for a check rather than an installation.
bool AsksForCheck(const std::vector<std::string>& arguments);

// Checks the script the arguments name (or the one the installer would run by default) and
// writes the report; gives the check's exit code.
int CheckOnConsole(const std::vector<std::string>& arguments);

}  // namespace orvo
