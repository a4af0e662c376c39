#pragma once
// Which script the installer runs: the first command-line argument, or "install.script",
// falling back to "install.scr", beside the executable. A setup takes its script from its
// archive alone: a file dropped beside it is never its script. Only a script the command line
// names with an absolute path, the caller's own choice, may lie elsewhere.

#include <optional>
#include <string>

namespace orvo {

struct ScriptFileChoice {
    std::string path;  // the chosen path; the shortened one when nothing was found
    // false: neither default file exists, or a setup's archive lacks the relative name the
    // argument gives (any other argument is never tested)
    bool found = true;
};

ScriptFileChoice ChooseScriptFile(const std::optional<std::string>& firstArgument);

// The message shown when no default script file was found.
std::string ScriptNotFoundMessage(const std::string& path);

}  // namespace orvo
