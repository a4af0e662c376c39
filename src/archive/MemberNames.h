#pragma once
// The names of a setup's members: the one rule for what a member may be named, which orvo-pack
// keeps and the setup's reader holds every archive to, and the one way a name is looked up,
// which the setup's file system and orvo-pack's check of the script both take. Names here are
// UTF-8.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::archive {

// Why the name cannot be a member's (a text to follow the name), or null when it can. A
// member's name is relative, its parts separated by '/', none of them empty, "." or "..", no
// '\' or ':' anywhere, and no part ends in '.' or ' ': Windows drops those from every name it
// looks up, so no script could name such a member, and no Windows folder holds such a file.
const char* NameFault(std::string_view name);

// A path below the setup's directory (its parts separated by '\' or '/') as Windows resolves
// it, its parts joined by '/': empty parts and "." dropped, ".." taking back the part before
// it, one trailing '.' dropped from a part that a separator follows, and every trailing '.' and
// ' ' from a last part that none follows. "" for the directory itself; nothing when ".." climbs
// out of it.
std::optional<std::string> ResolvedPath(std::string_view path);

// The key a member's name or a resolved path is looked up by: its letters in upper case as
// Windows' file systems compare names (sys::UpperCaseUtf8), and '\' taken as '/'.
std::string NameKey(std::string_view name);

// Two members' names that cannot be those of one archive's members, by the positions of their
// keys in the names' keys sorted.
struct NameClash {
    std::size_t first, second;
    bool asFolder;  // first is a file's name that second makes a folder's; else the two are one name to Windows
};
// The first such two names; nothing when the names can be one archive's.
std::optional<NameClash> FindNameClash(const std::vector<std::string>& sortedKeys);

}  // namespace orvo::archive
