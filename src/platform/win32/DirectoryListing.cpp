/*
 * Splits paths into levels, joins them again and reads the directories they name. PathLevels makes
 * the first level a root that ends in a backslash, and JoinPathLevels depends on that when it
 * places separators. NearestExistingDirectory walks up through these two, while Subdirectories
 * asks the system directly.
 */
#include "platform/win32/DirectoryListing.h"

#include "platform/Errors.h"
#include "platform/sys/Sys.h"
#include "platform/win32/UniqueHandle.h"

#include <algorithm>

namespace orvo::win32 {

namespace {

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return FoldCase(x) < FoldCase(y); });
}

bool IsListed(const WIN32_FIND_DATAA& found) {
    const std::string name = found.cFileName;
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) &&
           name != "." && name != "..";
}

std::string WithBackslash(const std::string& directory) {
    return (!directory.empty() && directory.back() == '\\') ? directory : directory + '\\';
}

// The length of a full path's root: "C:\" or, for a network path, "\\server\share\".
std::size_t RootLength(const std::string& full) {
    // C:\Apps has its first backslash at 2, so the root is 3 long; \\srv\pub\a has the one after
    // the share at 9, so it is 10. When that backslash is missing, the whole path is the root.
    std::size_t end = full.find('\\');
    if (full.starts_with("\\\\")) {
        const std::size_t server = full.find('\\', 2);
        end = server == std::string::npos ? server : full.find('\\', server + 1);
    }
    return end == std::string::npos ? full.size() : end + 1;
}

}  // namespace

std::vector<std::string> PathLevels(const std::string& directory) {
    const std::string full = sys::FullPathName(directory);
    const std::size_t rootLength = RootLength(full);
    std::vector<std::string> levels{WithBackslash(full.substr(0, rootLength))};
    std::size_t start = rootLength;
    while (start < full.size()) {
        const std::size_t end = std::min(full.find('\\', start), full.size());
        // Doubled or trailing backslashes give an empty piece, which is no level.
        if (end > start) levels.push_back(full.substr(start, end - start));
        start = end + 1;
    }
    return levels;
}

std::string JoinPathLevels(const std::vector<std::string>& levels, std::size_t count) {
    std::string path;
    // No separator goes before level 1, because level 0 ends in one.
    for (std::size_t i = 0; i < count && i < levels.size(); ++i) path += (i > 1 ? "\\" : "") + levels[i];
    return path;
}

std::vector<std::string> Subdirectories(const std::string& directory) {
    WIN32_FIND_DATAA found;
    UniqueFind search(::FindFirstFileA((WithBackslash(directory) + "*").c_str(), &found));
    if (!search) {
        const DWORD code = ::GetLastError();
        // The root of an empty drive has no "." entry, so finding nothing there is an empty result
        // and no error.
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_NO_MORE_FILES) return {};
        throw InOutError(sys::SystemErrorMessage(code), code);
    }
    std::vector<std::string> names;
    do {
        if (IsListed(found)) names.emplace_back(found.cFileName);
    } while (::FindNextFileA(search.Get(), &found));
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}

std::string NearestExistingDirectory(const std::string& directory) {
    const std::vector<std::string> levels = PathLevels(directory);
    // The root is given back untested; for a drive that cannot be read, the error then comes from
    // Subdirectories.
    for (std::size_t count = levels.size(); count > 1; --count) {
        const std::string path = JoinPathLevels(levels, count);
        if (sys::DirectoryExists(path)) return path;
    }
    return levels[0];
}

}  // namespace orvo::win32
