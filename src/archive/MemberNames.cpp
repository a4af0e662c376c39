/*
 * Applies Windows' naming rules to paths made of parts. NameFault judges a member's name,
 * ResolvedPath reduces a path to the same '/'-joined form, and NameKey turns either into a key for
 * comparison. FindNameClash works on such keys, which its caller must have sorted: it compares
 * neighbours and searches by halves.
 */
#include "archive/MemberNames.h"

#include <algorithm>

#include "platform/sys/NameCase.h"

namespace orvo::archive {

namespace {

bool EndsInDotOrBlank(std::string_view part) { return !part.empty() && (part.back() == '.' || part.back() == ' '); }

// The part as Windows looks it up: one trailing '.' less when a separator follows it, else
// without any trailing '.' and ' '.
std::string_view Trimmed(std::string_view part, bool last) {
    // One '.' goes and blanks stay: "a./b" gives "a", while "a../b" keeps "a.".
    if (!last) return part.ends_with('.') ? part.substr(0, part.size() - 1) : part;
    while (EndsInDotOrBlank(part)) part.remove_suffix(1);
    return part;
}

}  // namespace

const char* NameFault(std::string_view name) {
    if (name.empty()) return "an empty name";
    if (name.find_first_of("\\:") != std::string_view::npos) return "a name with '\\' or ':' cannot be a file's name on Windows";
    std::size_t partStart = 0;
    for (;;) {
        // Without a further '/', npos becomes the name's size and marks the last part. For "a/" a
        // second pass starts at the size and finds the empty part that is refused.
        const std::size_t partEnd = std::min(name.find('/', partStart), name.size());
        const std::string_view part = name.substr(partStart, partEnd - partStart);
        if (part.empty() || part == "." || part == "..") return "a name must be relative, without empty parts, . or ..";
        if (EndsInDotOrBlank(part)) return "a name that ends in '.' or ' ' cannot be a file's name on Windows, which drops them";
        if (partEnd == name.size()) return nullptr;
        partStart = partEnd + 1;
    }
}

std::optional<std::string> ResolvedPath(std::string_view path) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find_first_of("\\/", start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            // Tested before taking back, so "a/.." resolves to "" but "a/../b/../.." ends here.
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else if (part != ".") {
            const std::string_view trimmed = Trimmed(part, end == path.size());
            // A last part made up of dots and blanks, such as "...", trims to nothing and adds no
            // part.
            if (!trimmed.empty()) parts.push_back(trimmed);
        }
        start = end + 1;
    }
    std::string resolved;
    for (const std::string_view part : parts) (resolved.empty() ? resolved : resolved += '/') += part;
    return resolved;
}

std::string NameKey(std::string_view name) {
    std::string key = sys::UpperCaseUtf8(name);
    std::replace(key.begin(), key.end(), '\\', '/');
    return key;
}

std::optional<NameClash> FindNameClash(const std::vector<std::string>& sortedKeys) {
    // Sorting puts equal keys side by side, so comparing neighbours finds them.
    for (std::size_t at = 1; at < sortedKeys.size(); ++at)
        if (sortedKeys[at] == sortedKeys[at - 1]) return NameClash{at - 1, at, false};
    for (std::size_t at = 0; at < sortedKeys.size(); ++at) {
        const std::string& key = sortedKeys[at];
        for (std::size_t slash = key.find('/'); slash != std::string::npos; slash = key.find('/', slash + 1)) {
            const std::string folder = key.substr(0, slash);
            // The file need not be the key's neighbour: '-' sorts before '/', so "A", "A-B", "A/B"
            // is sorted order, and the folder "A" of position 2 is found at 0.
            const auto file = std::lower_bound(sortedKeys.begin(), sortedKeys.end(), folder);
            if (file != sortedKeys.end() && *file == folder)
                return NameClash{static_cast<std::size_t>(file - sortedKeys.begin()), at, true};
        }
    }
    return std::nullopt;
}

}  // namespace orvo::archive
