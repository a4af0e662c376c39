#pragma once
// The files of an installation folder as a setup's archive holds them: every regular file
// below the folder, under its path relative to it, in bytewise order of those names.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvo::pack {

struct FolderFile {
    std::string name;  // the member's name: the relative path, its parts separated by '/'
    std::filesystem::path path;
    std::uint32_t unixTime = 0;  // last write, seconds since 1970 UTC
};

// The files below folder. A link is followed while it stays inside the folder. Throws
// OrvoError, so that nothing is left out without a word, for an entry that is neither file nor
// directory, a link that leads out of the folder, nowhere, or into a folder that holds it, a
// name that is not UTF-8 or that an archive member cannot have (archive::NameFault), and names
// that cannot be one archive's (archive::NameClash: two that differ in letter case alone, a
// file and a folder of one name), as the setup's reader would refuse them.
std::vector<FolderFile> ListFolderFiles(const std::filesystem::path& folder);

}  // namespace orvo::pack
