#include "shell/ScriptFileChoice.h"

#include "util/OrvoFileAndShellUtil.h"

namespace orvo {

ScriptFileChoice ChooseScriptFile(const std::optional<std::string>& firstArgument) {
    if (firstArgument) return {ResolveProgramPath(*firstArgument), true};
    std::string path = ResolveProgramPath("install.script");
    if (IsPlainFile(path)) return {path, true};
    path.resize(path.size() - 3);  // "install.scr", the short name
    return {path, IsPlainFile(path)};
}

std::string ScriptNotFoundMessage(const std::string& path) { return "Error: script file\r" + path + "\rnot found"; }

}  // namespace orvo
