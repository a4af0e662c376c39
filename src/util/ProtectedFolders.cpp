#include "util/ProtectedFolders.h"

#include <algorithm>

#include "platform/sys/Sys.h"
#include "shellgroups/OrvoUtil2.h"
#include "util/OrvoFileAndShellUtil.h"
#include "util/OrvoStringUtil.h"

namespace orvo {

namespace {

// "\\?\C:\x" stands for "C:\x", "\\?\UNC\server\share" for "\\server\share" ("\\.\" alike).
std::string WithoutDevicePrefix(std::string_view path) {
    if (!path.starts_with("\\\\?\\") && !path.starts_with("\\\\.\\")) return std::string(path);
    const std::string_view rest = path.substr(4);
    if (rest.size() >= 4 && SameText(rest.substr(0, 4), "UNC\\")) return "\\\\" + std::string(rest.substr(4));
    return std::string(rest);
}

// The parts of a network path up to and including its share: "\\server\share\" is a root,
// and so is everything above it.
bool IsNetworkRoot(const std::string& directory) {
    if (!directory.starts_with("\\\\")) return false;
    const auto parts = std::count(directory.begin() + 2, directory.end(), '\\');
    return parts <= 2;
}

bool IsDriveRoot(const std::string& directory) { return directory.size() <= 3; }

// The directory an AbsoluteDirectory other than a root lies in: "C:\\a\\" for "C:\\a\\b\\".
std::string Above(const std::string& directory) {
    return directory.substr(0, directory.find_last_of('\\', directory.size() - 2) + 1);
}

constexpr sys::SpecialFolder ShellFolders[] = {
    sys::SpecialFolder::ProgramFiles, sys::SpecialFolder::ProgramFilesX86, sys::SpecialFolder::NativeProgramFiles,
    sys::SpecialFolder::SystemX86,    sys::SpecialFolder::Profile,         sys::SpecialFolder::Desktop,
    sys::SpecialFolder::Documents,    sys::SpecialFolder::StartMenu,       sys::SpecialFolder::Programs,
};

// The Shell Folders key's names for the same folders.
constexpr const char* ShellFolderValues[] = {"Desktop", "Personal", "Start Menu", "Programs"};

}  // namespace

std::string AbsoluteDirectory(std::string_view path) {
    return AddBackslash(sys::FullPathName(WithoutDevicePrefix(path)));
}

std::vector<std::string> SystemAndUserFolders() {
    // The key first: asking the shell for a folder writes the shell's own path into the key
    // (Windows and Wine alike), over whatever it held.
    std::vector<std::string> paths{WindowsDirectory(), SystemDirectory()};
    for (const char* value : ShellFolderValues) paths.push_back(ShellFolderPath(value));
    for (const sys::SpecialFolder folder : ShellFolders) paths.push_back(sys::SpecialFolderPath(folder));
    std::vector<std::string> folders;
    for (const std::string& path : paths) {
        if (!Trim(path).empty()) folders.push_back(AbsoluteDirectory(path));
    }
    return folders;
}

bool IsProtectedAmong(const std::string& directory, const std::vector<std::string>& folders) {
    if (IsDriveRoot(directory) || IsNetworkRoot(directory)) return true;
    return std::any_of(folders.begin(), folders.end(),
                       [&directory](const std::string& folder) { return StartsWithText(folder, directory); });
}

bool IsSameFolderAsOneOrAParent(const std::string& directory, const std::vector<std::string>& folders) {
    const std::optional<sys::FolderIdentity> identity = sys::IdentityOfFolder(directory);
    if (!identity) return false;
    return std::any_of(folders.begin(), folders.end(), [&identity](const std::string& folder) {
        for (std::string at = folder;; at = Above(at)) {
            if (sys::IdentityOfFolder(at) == identity) return true;
            if (IsDriveRoot(at) || IsNetworkRoot(at)) return false;
        }
    });
}

bool IsProtectedFolder(std::string_view path) {
    const std::string directory = AbsoluteDirectory(path);
    const std::vector<std::string> folders = SystemAndUserFolders();
    return IsProtectedAmong(directory, folders) || IsSameFolderAsOneOrAParent(directory, folders);
}

}  // namespace orvo
