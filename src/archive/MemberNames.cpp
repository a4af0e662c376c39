#include "archive/MemberNames.h"

#include <algorithm>
#include <map>

#include "platform/sys/NameCase.h"

namespace orvo::archive {

namespace {

bool EndsInDotOrBlank(std::string_view part) { return !part.empty() && (part.back() == '.' || part.back() == ' '); }

// The part as Windows looks it up: one trailing '.' less when a separator follows it, else
// without any trailing '.' and ' '.
std::string_view Trimmed(std::string_view part, bool last) {
    if (!last) return part.ends_with('.') ? part.substr(0, part.size() - 1) : part;
    while (EndsInDotOrBlank(part)) part.remove_suffix(1);
    return part;
}

}  // namespace

std::string NameFault(std::string_view name) {
    if (name.empty()) return "an empty name";
    if (name.find_first_of("\\:") != std::string_view::npos)
        return "a name with '\\' or ':' cannot be a file's name on Windows";
    std::size_t partStart = 0;
    for (;;) {
        const std::size_t partEnd = std::min(name.find('/', partStart), name.size());
        const std::string_view part = name.substr(partStart, partEnd - partStart);
        if (part.empty() || part == "." || part == "..") return "a name must be relative, without empty parts, . or ..";
        if (EndsInDotOrBlank(part))
            return "a name that ends in '.' or ' ' cannot be a file's name on Windows, which drops them";
        if (partEnd == name.size()) return {};
        partStart = partEnd + 1;
    }
}

std::optional<std::string> ResolvedPath(std::string_view path) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find_first_of("\\/", start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else if (part != ".") {
            const std::string_view trimmed = Trimmed(part, end == path.size());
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

std::string NameClash(const std::vector<std::string>& names) {
    std::map<std::string, const std::string*> files;
    for (const std::string& name : names) {
        const auto [entry, added] = files.emplace(NameKey(name), &name);
        if (!added)
            return "two files named " + *entry->second + " and " + name +
                   " but for letter case: Windows keeps only one of them";
    }
    for (const std::string& name : names) {
        for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
            const auto file = files.find(NameKey(name.substr(0, slash)));
            if (file != files.end())
                return *file->second + " is a file, and " + name + " needs a folder of that name: Windows holds one of them";
        }
    }
    return {};
}

}  // namespace orvo::archive
