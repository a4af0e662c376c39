/*
 * Keeps the packed files' names as NameKey keys, and brings a script's name to the same form
 * before looking it up.
 */
#include "pack/PackedNames.h"

#include "archive/MemberNames.h"
#include "platform/sys/AnsiNames.h"

namespace orvo::pack {

PackedNames::PackedNames(const std::vector<FolderFile>& files) {
    for (const FolderFile& file : files) keys_.insert(archive::NameKey(file.name));
}

bool PackedNames::Holds(const std::string& name) const {
    const std::optional<std::string> utf8 = sys::Utf8FromAnsi(name);
    // A name that cannot be converted or resolved counts as not held.
    if (!utf8) return false;
    const std::optional<std::string> resolved = archive::ResolvedPath(*utf8);
    return resolved && keys_.contains(archive::NameKey(*resolved));
}

}  // namespace orvo::pack
