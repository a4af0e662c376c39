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

// The path of the directory's scratch folder, without a trailing backslash; empty when it
// would not fit, with the names written in it, within the engine's paths.
std::string ScratchPathIn(const std::string& directory) {
    const std::string scratch = directory + ScratchName;
    const bool fits = !directory.empty() && scratch.size() <= MaxScratchFolderLength &&
                      scratch.size() + 1 + TemporaryNameLength <= MaxCopyPathLength;
    return fits ? scratch : std::string{};
}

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
    for (auto& [path, state] : directories_) RemoveScratchFolder(state);
}

void CopyTargets::RemoveScratchFolder(Directory& state) {
    if (state.scratch.empty() || (state.journal && !state.journal->AllSettled())) return;
    if (state.journal) {
        state.journal.reset();
        sys::DeleteFileA(state.scratch + CopyJournal::FileName);
    }
    std::uint32_t ignored = 0;
    sys::RemoveDirectoryA(state.scratch, ignored);
}

void CopyTargets::Find(const std::string& target, TFileInfo& info) {
    if (!listing_) return GetFileInfo(target, info);
    const std::string directory = DirectoryPart(target);
    const std::string name = target.substr(directory.size());
    const Directory& state = DirectoryOf(directory);
    if (name.empty() || !FoldsAsAscii(target) || !state.listed) return GetFileInfo(target, info);
    info = TFileInfo{};
    info.Date = MissingFileDate;
    const auto entry = state.entries.find(LowerCase(name));
    if (entry == state.entries.end()) return;
    info.Found = true;
    info.Name = name;
    info.Directory = entry->second.directory;
    info.Date = entry->second.date;
}

void CopyTargets::Copied(const std::string& target, double date) {
    const std::string directory = DirectoryPart(target);
    const auto state = directories_.find(LowerCase(directory));
    if (state == directories_.end() || !state->second.listed) return;
    state->second.entries[LowerCase(target.substr(directory.size()))] = Entry{false, date};
}

std::string CopyTargets::WorkFolder(const std::string& target) {
    const std::string directory = DirectoryPart(target);
    if (!listing_) return directory;
    const std::string& scratch = ScratchFolderOf(DirectoryOf(directory), directory);
    return scratch.empty() ? directory : scratch;
}

bool CopyTargets::WritesStraight(const std::string& target) {
    const std::string directory = DirectoryPart(target);
    const std::string name = target.substr(directory.size());
    if (!listing_ || name.empty() || !FoldsAsAscii(target)) return false;
    Directory& state = DirectoryOf(directory);
    if (!state.listed || state.entries.contains(LowerCase(name))) return false;
    CopyJournal* journal = JournalOf(state, directory);
    return journal && journal->Starting(name);
}

void CopyTargets::Settled(const std::string& target) {
    const std::string directory = DirectoryPart(target);
    const auto state = directories_.find(LowerCase(directory));
    if (state != directories_.end() && state->second.journal) state->second.journal->Settled(target.substr(directory.size()));
}

// The first look at a directory: what a killed run left in its scratch folder goes (the new
// files it may have left partial too), then the directory is listed.
CopyTargets::Directory& CopyTargets::DirectoryOf(const std::string& directory) {
    const auto [at, isNew] = directories_.try_emplace(LowerCase(directory));
    Directory& state = at->second;
    if (!isNew) return state;
    const std::string scratch = ScratchPathIn(directory);
    if (!scratch.empty() && sys::DirectoryExists(scratch)) {
        CopyJournal::RemoveUnsettled(directory, scratch + '\\');
        RemoveFilesIn(scratch + '\\');
        state.scratchTried = true;
        state.scratch = scratch + '\\';
    }
    std::vector<sys::FoundFile> found;
    state.listed = sys::ListDirectory(directory, found);
    for (const sys::FoundFile& entry : found) {
        state.entries[LowerCase(entry.name)] = Entry{(entry.attributes & sys::AttributeDirectory) != 0, DateOf(entry)};
    }
    return state;
}

// The directory's scratch folder, made on first use; empty when none can be made (a long
// path, a directory that refuses it).
const std::string& CopyTargets::ScratchFolderOf(Directory& state, const std::string& directory) {
    if (state.scratchTried) return state.scratch;
    state.scratchTried = true;
    const std::string scratch = ScratchPathIn(directory);
    if (!scratch.empty() && sys::CreateDir(scratch)) state.scratch = scratch + '\\';
    return state.scratch;
}

CopyJournal* CopyTargets::JournalOf(Directory& state, const std::string& directory) {
    if (state.journalTried) return state.journal.get();
    state.journalTried = true;
    const std::string& scratch = ScratchFolderOf(state, directory);
    if (!scratch.empty()) state.journal = CopyJournal::Start(scratch);
    return state.journal.get();
}

}  // namespace orvo
