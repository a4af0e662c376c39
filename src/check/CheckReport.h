#pragma once
// A check of a script file from start to end, as orvo-check and "orvo-install.exe /check" run
// it: the report's lines and the exit code.

#include <optional>
#include <string>
#include <vector>

#include "check/ScriptChecker.h"

namespace orvo::check {

// Exit codes of a check.
constexpr int CheckPassed = 0;          // nothing found
constexpr int CheckFoundProblems = 1;   // the report lists what was found
constexpr int CheckUsageError = 2;      // the command line was wrong
constexpr int CheckScriptNotFound = 4;  // the script file was not found or could not be read

struct CheckReport {
    int exitCode = CheckPassed;
    std::vector<std::string> lines;  // the findings, "PATH:LINE: text", then a summary
    std::string error;               // why the script could not be checked
};

// Checks the script file at path (a path this machine's file functions take), read as the
// installer reads it where the machine's legacy code page is legacyCodePage. Copy sources are
// looked for below the installer's directory: programDirectory (ending in its separator), or
// the script's own directory when none is given (the installer sits beside its script).
// shipping tells how that directory reaches the user; packedFile, when given, finds the names
// a packed setup holds (ScriptPlace).
CheckReport CheckScriptFile(const std::string& path, unsigned legacyCodePage,
                            const std::optional<std::string>& programDirectory = std::nullopt,
                            Shipping shipping = Shipping::Folder, const FileLookup& packedFile = {});

}  // namespace orvo::check
