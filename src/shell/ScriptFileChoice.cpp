#include "shell/ScriptFileChoice.h"

#include "platform/sys/Sys.h"
#include "util/OrvoFileAndShellUtil.h"

namespace orvo {

namespace {

constexpr int DirectoryAttribute = 0x10;

bool FileExists(const std::string& path) {
    const int attributes = sys::FileGetAttr(path);
    return attributes != -1 && (attributes & DirectoryAttribute) == 0;
}

}  // namespace

ScriptFileChoice ChooseScriptFile(const std::optional<std::string>& firstArgument) {
    if (firstArgument) return {ResolveProgramPath(*firstArgument), true};
    std::string path = ResolveProgramPath("install.script");
    if (FileExists(path)) return {path, true};
    path.resize(path.size() - 3);  // "install.scr", the short name
    return {path, FileExists(path)};
}

std::string ScriptNotFoundMessage(const std::string& path) { return "Error: script file\r" + path + "\rnot found"; }

}  // namespace orvo
