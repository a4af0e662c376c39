#pragma once
// Which script the installer runs: the first command-line argument, or "install.script",
// falling back to "install.scr", beside the executable.

#include <optional>
#include <string>

namespace orvo {

struct ScriptFileChoice {
    std::string path;  // the chosen path; the shortened one when nothing was found
    bool found = true;  // false: neither default file exists (an argument is never tested)
};

ScriptFileChoice ChooseScriptFile(const std::optional<std::string>& firstArgument);

// The message shown when no default script file was found.
std::string ScriptNotFoundMessage(const std::string& path);

}  // namespace orvo
