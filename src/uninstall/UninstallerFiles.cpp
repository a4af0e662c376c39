/*
 * Ties a product to its uninstaller and record by name in the root directory. The choice of a path
 * goes in two passes: first the records there are read for one with the product's display name,
 * whose number is then reused, and only when none matches are numbers tried from zero. Nothing is
 * created or reserved here, so the answer holds only as long as the directory stays as it was.
 */
#include "uninstall/UninstallerFiles.h"

#include <optional>
#include <string_view>

#include "platform/sys/Sys.h"
#include "uninstall/UninstallRecord.h"
#include "util/OrvoStringUtil.h"

namespace orvo::uninstall {

namespace {

constexpr std::string_view Stem = "uninstall";
constexpr std::string_view ExeEnding = ".exe";
constexpr std::string_view RecordEnding = "-record.txt";

// "uninstall", "uninstall1", "uninstall2"...
std::string NumberedStem(unsigned number) { return std::string(Stem) + (number == 0 ? "" : std::to_string(number)); }

// The stem of one of our names with this ending ("uninstall12-record.txt": "uninstall12"), or "".
std::string StemOf(const std::string& name, std::string_view ending) {
    // The lower-case copy serves the comparison only; the stem returned keeps the case of the name
    // on disk.
    const std::string lower = LowerCase(name);
    if (!lower.starts_with(Stem) || !lower.ends_with(ending)) return {};
    const std::string stem = name.substr(0, name.size() - ending.size());
    const bool numbered =
        stem.size() >= Stem.size() && stem.find_first_not_of("0123456789", Stem.size()) == std::string::npos;
    return numbered ? stem : std::string{};
}

std::string StemOfRecord(const std::string& name) { return StemOf(name, RecordEnding); }

bool IsRecordOf(const std::string& path, const std::string& displayName) {
    // A record that cannot be read or parsed matches no product, yet its file still keeps its
    // number taken in ChooseUninstaller.
    const std::optional<std::string> text = ReadRecordFile(path);
    if (!text) return false;
    std::string error;
    const UninstallRecord record = ParseRecord(*text, {}, error);
    return error.empty() && SameText(record.product.displayName, displayName);
}

bool Exists(const std::string& path) { return sys::FileGetAttr(path) != -1; }

}  // namespace

std::string RecordBeside(const std::string& uninstaller) {
    const bool exe = LowerCase(uninstaller).ends_with(ExeEnding);
    return uninstaller.substr(0, uninstaller.size() - (exe ? ExeEnding.size() : 0)) + std::string(RecordEnding);
}

std::string ChooseUninstaller(const std::string& rootDirectory, const std::string& displayName) {
    // Every entry, each name checked here: a pattern would match short (8.3) names too.
    for (const sys::FoundEntry& entry : sys::FindEntries(rootDirectory + "*.*")) {
        const std::string stem = StemOfRecord(entry.name);
        if (!stem.empty() && IsRecordOf(rootDirectory + entry.name, displayName)) {
            // The record alone decides: the path is returned even when the exe itself is gone.
            return rootDirectory + stem + std::string(ExeEnding);
        }
    }
    for (unsigned number = 0;; ++number) {
        const std::string uninstaller = rootDirectory + NumberedStem(number) + std::string(ExeEnding);
        // Both names must be free: a lone "uninstall-record.txt" of another product moves the
        // choice on to "uninstall1.exe".
        if (!Exists(uninstaller) && !Exists(RecordBeside(uninstaller))) return uninstaller;
    }
}

bool IsUninstallerName(const std::string& path) {
    // Without a backslash, npos + 1 wraps to 0 and the whole path is taken as the name.
    return !StemOf(path.substr(path.find_last_of('\\') + 1), ExeEnding).empty();
}

}  // namespace orvo::uninstall
