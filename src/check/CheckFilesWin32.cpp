// The checker's file system on Windows: the system's own file functions, which already
// match names without regard to letter case.

#include "check/CheckFiles.h"

#include "platform/sys/Sys.h"
#include "util/OrvoFileAndShellUtil.h"

namespace orvo::check {

namespace {

constexpr int DirectoryAttribute = 0x10;

}  // namespace

bool FileExists(const std::string& path) {
    const int attributes = sys::FileGetAttr(path);
    return attributes != -1 && (attributes & DirectoryAttribute) == 0;
}

std::string InstallerDirectoryBeside(const std::string& scriptPath) {
    const std::string directory = DirectoryPart(scriptPath);
    return AddBackslash(sys::FullPathName(directory.empty() ? "." : directory));
}

}  // namespace orvo::check
