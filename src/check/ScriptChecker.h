#pragma once
// The script checker: what a run of the script would skip or fail on without a word, found
// by reading the script the way the installer reads it.

#include <cstddef>
#include <string>
#include <vector>

namespace orvo::check {

struct Finding {
    std::size_t line;  // counted from 1, as the installer counts the script's lines
    std::string text;
};

// Where the script lies, for the checks that look beyond its text.
struct ScriptPlace {
    // The script's directory as this machine's file functions take it, ending in its
    // separator (empty for the current directory). The installer sits beside its script, so
    // copy sources are looked for below it.
    std::string directory;
    // The same directory as the installer beside the script names its own directory: a full
    // Windows path ending in a backslash. "run " puts it before each of its lines.
    std::string installerDirectory;
};

// The findings for the script's lines (as ReadScriptLines gives them), in line order.
// Without a place, copy sources are not looked for and "run " lines are measured alone.
std::vector<Finding> CheckScript(const std::vector<std::string>& lines, const ScriptPlace* place);

}  // namespace orvo::check
