// Deleting a directory tree, depth first, without ever leaving the tree.

#include "platform/Errors.h"
#include "platform/sys/FileSystem.h"
#include "util/OrvoFileAndShellUtil.h"

#include <optional>

namespace orvo {

namespace {

// The attributes of the entry a directory search through files finds for exactly this name. A
// wildcard would let the search find some other entry.
std::optional<std::uint32_t> ExactEntryAttributes(const std::string& path,
                                                  sys::FileSystem& files = sys::ChosenFileSystem()) {
    if (path.find_first_of("*?") != std::string::npos) return std::nullopt;
    const std::vector<sys::FoundEntry> found = files.FindEntries(path);
    if (found.empty()) return std::nullopt;
    return found.front().attributes;
}

bool IsPlainFileIn(const std::string& path, sys::FileSystem& files) {
    const auto attributes = ExactEntryAttributes(path, files);
    return attributes && !(*attributes & (sys::AttributeDirectory | sys::AttributeVolumeLabel));
}

void RemoveEmptiedDirectory(const std::string& directory, const TreeEntryRemoved& removed) {
    std::uint32_t code = 0;
    if (!sys::RemoveDirectoryA(directory, code)) throw InOutError(InOutErrorMessage(code), code);
    if (removed) removed(directory, true);
}

void DeleteEntries(const std::string& directory, std::string& errorText, const TreeEntryRemoved& removed) {
    for (const sys::FoundEntry& entry : sys::FindEntries(directory + "\\*.*")) {
        if (entry.name == "." || entry.name == "..") continue;
        // A junction or symbolic link leads out of the tree. It is not entered, and not removed
        // either: under Wine, removing a link to an empty directory removes that directory.
        if (entry.attributes & sys::AttributeReparsePoint) continue;
        const std::string path = directory + "\\" + entry.name;
        if (entry.attributes & sys::AttributeDirectory) {
            DeleteTree(path, errorText, removed);
        } else if (!(entry.attributes & sys::AttributeVolumeLabel)) {
            SetFileAttributeFlags(path, false, false, false, false);
            // A file that stays keeps its directory from being removed.
            if (sys::DeleteFileA(path) && removed) removed(path, false);
        }
    }
}

}  // namespace

bool IsDirectory(const std::string& path) {
    const auto attributes = ExactEntryAttributes(path);
    return attributes && (*attributes & sys::AttributeDirectory);
}

bool IsPlainFile(const std::string& path) { return IsPlainFileIn(path, sys::ChosenFileSystem()); }

bool IsPlainSource(const std::string& path) { return IsPlainFileIn(path, sys::SourceFileSystem()); }

void SetFileAttributeFlags(const std::string& name, bool archive, bool hidden, bool readOnly, bool system) {
    const int current = sys::FileGetAttr(name);
    if (current == -1) return;
    auto attributes = static_cast<std::uint32_t>(current);
    const auto setBit = [&attributes](std::uint32_t bit, bool on) { attributes = on ? attributes | bit : attributes & ~bit; };
    setBit(sys::AttributeReadOnly, readOnly);
    setBit(sys::AttributeArchive, archive);
    setBit(sys::AttributeSystem, system);
    setBit(sys::AttributeHidden, hidden);
    if (attributes != static_cast<std::uint32_t>(current)) sys::SetFileAttributesA(name, attributes);
}

int DeleteTree(const std::string& directory, std::string& errorText, const TreeEntryRemoved& removed) {
    errorText.clear();
    const auto attributes = ExactEntryAttributes(directory);
    if (!attributes || !(*attributes & sys::AttributeDirectory)) {
        errorText = "Directory does not exist";
        return 0;
    }
    // A link named itself is refused: its contents lie outside the tree, and removing the
    // link could remove the directory it points to.
    if (*attributes & sys::AttributeReparsePoint) throw InOutError(InOutErrorMessage(ErrorAccessDenied), ErrorAccessDenied);
    DeleteEntries(directory, errorText, removed);
    RemoveEmptiedDirectory(directory, removed);
    return 1;
}

bool RemoveTree(const std::string& directory, const TreeEntryRemoved& removed) {
    std::string ignored;
    try {
        DeleteTree(directory, ignored, removed);
    } catch (const std::exception&) {
    }
    return sys::FileGetAttr(directory) == -1;
}

bool TreeHoldsHeldFile(const std::string& directory) {
    for (const sys::FoundEntry& entry : sys::FindEntries(directory + "\\*.*")) {
        if (entry.name == "." || entry.name == ".." || (entry.attributes & sys::AttributeReparsePoint)) continue;
        const std::string path = directory + "\\" + entry.name;
        if ((entry.attributes & sys::AttributeDirectory) ? TreeHoldsHeldFile(path) : sys::HeldAgainstDeletion(path)) return true;
    }
    return false;
}

bool TreeHoldsLinks(const std::string& directory) {
    const auto attributes = ExactEntryAttributes(directory);
    if (attributes && (*attributes & sys::AttributeReparsePoint)) return true;
    for (const sys::FoundEntry& entry : sys::FindEntries(directory + "\\*.*")) {
        if (entry.name == "." || entry.name == "..") continue;
        if (entry.attributes & sys::AttributeReparsePoint) return true;
        if ((entry.attributes & sys::AttributeDirectory) && TreeHoldsLinks(directory + "\\" + entry.name)) return true;
    }
    return false;
}

std::string InOutErrorMessage(std::uint32_t code) {
    if (code == ErrorAccessDenied) return "File access denied";
    return "I/O error " + std::to_string(code);
}

}  // namespace orvo
