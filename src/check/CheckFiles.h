#pragma once
// The real file system as the script checker looks at it, on Windows and on Linux alike (the
// native build's OS-services double keeps its files in memory; the checker needs real ones).

#include <string>

namespace orvo::check {

// path names an existing file, not a directory. path is written as a script writes names:
// backslashes (or slashes) between its parts, any letter case. On Linux each part is matched
// without regard to case, as Windows matches it.
bool FileExists(const std::string& path);

// The directory (ending in its separator; empty for the current one) as an installer in it
// would name its own directory: a full Windows path ending in a backslash. On Linux it is the
// name Wine gives the directory ("Z:" and the absolute path). Empty when it cannot be told.
std::string InstallerDirectoryName(const std::string& directory);

// The directory part of path: up to and including its last slash or backslash; empty when
// path has none.
inline std::string DirectoryPart(const std::string& path) { return path.substr(0, path.find_last_of("/\\") + 1); }

}  // namespace orvo::check
