#include "util/CopyTargets.h"

#include "platform/sys/Sys.h"
#include "util/OrvoStringUtil.h"

#include <algorithm>
#include <vector>

namespace orvo {

namespace {

// The scratch folder's name in a target directory. A leftover one is a killed run's: its
// files are partial copies that no target ever took.
constexpr const char* ScratchName = "~orvo.tmp";
// CreateDirectoryA takes paths up to MAX_PATH less room for an 8.3 name; a scratch folder and
// the temporary names in it ("~" and three hex digits) must also fit the engine's paths.
constexpr std::size_t MaxScratchFolderLength = 247;
constexpr std::size_t TemporaryNameLength = 4;

// Names compare as Windows compares them only where that is plain ASCII folding: a name with
// other characters is looked up by the system itself.
bool FoldsAsAscii(const std::string& name) {
    return std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

double DateOf(const sys::FoundFile& found) { return DosDateTimeToDateTime(found.dosDate, found.dosTime); }

void RemoveFilesIn(const std::string& folder) {
    std::vector<sys::FoundFile> leftovers;
    if (!sys::ListDirectory(folder, leftovers)) return;
    for (const sys::FoundFile& file : leftovers) sys::DeleteFileA(folder + file.name);
}

}  // namespace

std::string DirectoryPart(const std::string& path) {
    const auto cut = path.find_last_of("\\:");
    return cut == std::string::npos ? std::string{} : path.substr(0, cut + 1);
}

// Each temporary file is gone by now, taken by its target or removed.
CopyTargets::~CopyTargets() {
    for (const auto& [directory, scratch] : scratches_) {
        std::uint32_t ignored = 0;
        if (!scratch.empty()) sys::RemoveDirectoryA(scratch, ignored);
    }
}

void CopyTargets::Find(const std::string& target, TFileInfo& info) {
    const std::string directory = DirectoryPart(target);
    const std::string name = target.substr(directory.size());
    if (!listing_ || name.empty() || !FoldsAsAscii(target)) return GetFileInfo(target, info);
    Listing& listing = ListingOf(directory);
    if (!listing.listed) return GetFileInfo(target, info);
    info = TFileInfo{};
    info.Date = MissingFileDate;
    const auto entry = listing.entries.find(LowerCase(name));
    if (entry == listing.entries.end()) return;
    info.Found = true;
    info.Name = name;
    info.Directory = entry->second.directory;
    info.Date = entry->second.date;
}

void CopyTargets::Copied(const std::string& target, double date) {
    const std::string directory = DirectoryPart(target);
    const auto listing = listings_.find(LowerCase(directory));
    if (listing == listings_.end() || !listing->second.listed) return;
    listing->second.entries[LowerCase(target.substr(directory.size()))] = Entry{false, date};
}

std::string CopyTargets::WorkFolder(const std::string& target) {
    const std::string directory = DirectoryPart(target);
    if (!listing_) return directory;
    const auto known = scratches_.find(LowerCase(directory));
    const std::string scratch = known != scratches_.end() ? known->second : ScratchFolderIn(directory);
    return scratch.empty() ? directory : scratch;
}

CopyTargets::Listing& CopyTargets::ListingOf(const std::string& directory) {
    const auto [at, isNew] = listings_.try_emplace(LowerCase(directory));
    Listing& listing = at->second;
    if (!isNew) return listing;
    std::vector<sys::FoundFile> found;
    listing.listed = sys::ListDirectory(directory, found);
    for (const sys::FoundFile& entry : found) {
        listing.entries[LowerCase(entry.name)] =
            Entry{(entry.attributes & sys::AttributeDirectory) != 0, DateOf(entry)};
    }
    return listing;
}

// Makes the directory's scratch folder, or empties the one a killed run left; empty when none
// can be made (a long path, a directory that refuses it).
std::string CopyTargets::ScratchFolderIn(const std::string& directory) {
    std::string scratch = directory + ScratchName;
    const bool fits = !directory.empty() && scratch.size() <= MaxScratchFolderLength &&
                      scratch.size() + 1 + TemporaryNameLength <= MaxCopyPathLength;
    if (!fits) scratch.clear();
    const bool leftover = fits && sys::DirectoryExists(scratch);
    if (leftover) RemoveFilesIn(scratch + '\\');
    if (fits && !leftover && !sys::CreateDir(scratch)) scratch.clear();
    if (!scratch.empty()) scratch += '\\';
    scratches_[LowerCase(directory)] = scratch;
    return scratch;
}

}  // namespace orvo
