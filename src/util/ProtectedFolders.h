#pragma once
// The folders that nothing of the installer ever removes, whatever path a script or a record
// names: a drive or share root, the Windows and system directories, the Program Files
// folders, the user's profile and its Desktop, Documents, Start menu and Programs folders,
// and every parent of these. Installers have wiped whole drives and users' documents through
// a recursive delete of a path someone chose; this is the one test against that.

#include <string>
#include <string_view>
#include <vector>

namespace orvo {

// path made absolute the way the file functions take it (against the current drive and
// directory), its "." and ".." parts resolved, with one trailing backslash. A device path
// ("\\?\C:\...", "\\?\UNC\server\share\...") becomes the path it stands for.
std::string AbsoluteDirectory(std::string_view path);
// The folders the system and the user own, each an AbsoluteDirectory: the shell's own
// names for them and those of the per-user Shell Folders key (the key the program groups
// are made under), where they differ.
std::vector<std::string> SystemAndUserFolders();
// directory (an AbsoluteDirectory) is a drive root, a network share's root (or above one),
// one of folders, or a parent of one of them. Letter case does not count.
bool IsProtectedAmong(const std::string& directory, const std::vector<std::string>& folders);
// directory (an AbsoluteDirectory) is, by identity, one of folders or a parent of one: the same
// folder however it is spelled (a short name, another drive letter mapped onto it, a link).
bool IsSameFolderAsOneOrAParent(const std::string& directory, const std::vector<std::string>& folders);
// path, made absolute, is protected against the system's and the user's folders, by its spelling
// or by what it is.
bool IsProtectedFolder(std::string_view path);

}  // namespace orvo
