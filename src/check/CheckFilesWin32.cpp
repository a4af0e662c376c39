// The checker's file system on Windows: the system's own file functions, which already
// match names without regard to letter case.

#include "check/CheckFiles.h"

#include "platform/sys/Sys.h"
#include "util/OrvoFileAndShellUtil.h"

namespace orvo::check {

// A setup's check finds the files its archive holds.
bool FileExists(const std::string& path) { return IsPlainSource(path); }

std::string InstallerDirectoryName(const std::string& directory) {
    return AddBackslash(sys::FullPathName(directory.empty() ? "." : directory));
}

}  // namespace orvo::check
