#include "uninstall/TemporaryCopies.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/sys/Sys.h"
#include "uninstall/UninstallerFiles.h"
#include "util/OrvoStringUtil.h"

namespace orvo::uninstall {

namespace {

constexpr std::string_view FolderPrefix = "orvo-uninstall-";

bool IsPlain(const sys::FoundEntry& entry, std::uint32_t kind) {
    return (entry.attributes & (sys::AttributeDirectory | sys::AttributeReparsePoint)) == kind;
}

// The process id a folder's name ends in, when the name is exactly ours: the prefix and the
// id as the uninstaller writes it (decimal digits, no leading zero).
std::optional<std::uint32_t> FirstStepOf(std::string_view name) {
    if (!name.starts_with(FolderPrefix)) return std::nullopt;
    const std::string_view digits = name.substr(FolderPrefix.size());
    if (digits.empty() || digits.size() > 10 || (digits[0] == '0' && digits.size() > 1)) return std::nullopt;
    std::uint64_t id = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') return std::nullopt;
        id = id * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    if (id > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(id);
}

// The folder holds nothing but the copy (or nothing at all, when the copy went already).
bool HoldsOnlyTheCopy(const std::string& folder) {
    for (const sys::FoundEntry& entry : sys::FindEntries(folder + "\\*.*")) {
        if (entry.name == "." || entry.name == "..") continue;
        if (!SameText(entry.name, UninstallerFileName) || !IsPlain(entry, 0)) return false;
    }
    return true;
}

void RemoveCopyFolder(const std::string& folder) {
    const std::string copy = folder + "\\" + UninstallerFileName;
    if (sys::FileGetAttr(copy) != -1 && !sys::DeleteFileA(copy)) return;  // still running
    std::uint32_t code = 0;
    sys::RemoveDirectoryA(folder, code);
}

}  // namespace

std::string TemporaryCopyFolder(std::uint32_t firstStep) {
    return sys::TempDirectory() + std::string(FolderPrefix) + std::to_string(firstStep);
}

void RemoveEndedCopies() {
    const std::string temp = sys::TempDirectory();
    if (temp.empty()) return;
    // Every entry, each name checked here: a pattern would match short (8.3) names too.
    for (const sys::FoundEntry& entry : sys::FindEntries(temp + "*.*")) {
        const std::optional<std::uint32_t> firstStep = FirstStepOf(entry.name);
        if (!firstStep || !IsPlain(entry, sys::AttributeDirectory)) continue;
        const std::string folder = temp + entry.name;
        if (sys::WaitForProcessEnd(*firstStep, 0) && HoldsOnlyTheCopy(folder)) RemoveCopyFolder(folder);
    }
}

}  // namespace orvo::uninstall
