#include "shell/ScriptFileChoice.h"

#include "shell/OwnSetup.h"
#include "util/OrvoFileAndShellUtil.h"

namespace orvo {

namespace {

// Whether path is a script the installer may take by a name of its own choice: a setup's
// archive holds it, or, beside a plain installer, a file stands there.
bool IsScriptFile(const std::string& path) {
    const OwnSetup* setup = OwnSetup::Running();
    return setup ? setup->Holds(path) : IsPlainFile(path);
}

}  // namespace

ScriptFileChoice ChooseScriptFile(const std::optional<std::string>& firstArgument) {
    if (firstArgument) {
        const std::string path = ResolveProgramPath(*firstArgument);
        return {path, IsAbsolutePath(*firstArgument) || !OwnSetup::Running() || IsScriptFile(path)};
    }
    std::string path = ResolveProgramPath("install.script");
    if (IsScriptFile(path)) return {path, true};
    path.resize(path.size() - 3);  // "install.scr", the short name
    return {path, IsScriptFile(path)};
}

std::string ScriptNotFoundMessage(const std::string& path) { return "Error: script file\r" + path + "\rnot found"; }

}  // namespace orvo
