#include "util/CopyTargets.h"

#include "platform/sys/FileSystem.h"
#include "util/KeptAside.h"
#include "util/OrvoStringUtil.h"

#include <algorithm>
#include <vector>

namespace orvo {

namespace {

// CreateDirectoryA takes paths up to MAX_PATH less room for an 8.3 name; a scratch folder and
// the temporary names in it must also fit the engine's paths.
constexpr std::size_t MaxScratchFolderLength = 247;
constexpr std::size_t TemporaryNameLength = 4;
constexpr const char* HexDigits = "0123456789abcdef";

bool IsNumberedName(const std::string& name, char first) {
    return name.size() == TemporaryNameLength && name[0] == first && name.find_first_not_of(HexDigits, 1) == std::string::npos;
}

bool IsTemporaryName(const std::string& name) { return IsNumberedName(name, '~'); }
bool IsKeptName(const std::string& name) { return IsNumberedName(name, KeptNameMark); }

// "~orvo.tmp", "~orvo1.tmp" and on, letters in any case (ScratchName).
bool IsScratchName(const std::string& name) {
    const std::string folded = LowerCase(name);
    if (!folded.starts_with("~orvo") || !folded.ends_with(".tmp") || folded.size() < 9) return false;
    const std::string number = folded.substr(5, folded.size() - 9);
    return number.empty() || (number[0] != '0' && number.find_first_not_of("0123456789") == std::string::npos);
}

// Names compare as Windows compares them only where that is plain ASCII folding: a name with
// other characters is looked up by the system itself.
bool FoldsAsAscii(const std::string& name) {
    return std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// A name with a tilde may be the short name of a file that the listing knows by its long name
// only ("LONGFI~1.TXT"): the system resolves it.
bool MayBeShortName(const std::string& name) { return name.find('~') != std::string::npos; }

double DateOf(const sys::FoundFile& found) { return DosDateTimeToDateTime(found.dosDate, found.dosTime); }

// The partial temporary files a killed run left in a scratch folder of ours; with kept ones,
// also what its journal names nowhere or as released (KeptAside.h): the second names of
// replaced files it had not named yet (those files were replaced, as a run that keeps nothing
// replaces them), and what a run that ended could not remove for good then.
void RemoveTemporaryFiles(const std::string& folder, bool kept) {
    std::vector<sys::FoundFile> leftovers;
    if (!sys::ListDirectory(folder, leftovers)) return;
    for (const sys::FoundFile& file : leftovers) {
        const bool keptOne = kept && IsKeptName(file.name);
        if (IsTemporaryName(file.name) || keptOne) sys::DeleteFileA(folder + file.name);
        if (keptOne && (file.attributes & sys::AttributeDirectory)) RemoveTree(folder + file.name);
    }
}

void RemoveFolder(const std::string& folder) {
    std::uint32_t ignored = 0;
    sys::RemoveDirectoryA(folder, ignored);
}

}  // namespace

std::string ScratchPathIn(const std::string& directory, const std::string& name) {
    const std::string scratch = directory + name;
    const std::size_t length = PathLength(scratch);
    const bool fits = !directory.empty() && length <= MaxScratchFolderLength &&
                      length + 1 + TemporaryNameLength <= MaxCopyPathLength;
    return fits ? scratch : std::string{};
}

std::string ScratchName(unsigned number) {
    return number == 0 ? "~orvo.tmp" : "~orvo" + std::to_string(number) + ".tmp";
}

std::string DirectoryPart(const std::string& path) {
    const auto cut = path.find_last_of("\\:");
    return cut == std::string::npos ? std::string{} : path.substr(0, cut + 1);
}

std::string TemporaryName(unsigned number) {
    return {'~', HexDigits[(number >> 8) & 15], HexDigits[(number >> 4) & 15], HexDigits[number & 15]};
}

// Each temporary file is gone by now, taken by its target or removed.
CopyTargets::~CopyTargets() {
    for (auto& [path, state] : directories_) RemoveScratchFolder(state);
}

// False, and the folder stays in use, while its journal names a file that may be partial.
bool CopyTargets::RemoveScratchFolder(Directory& state) {
    if (state.scratch.empty() || (state.journal && !state.journal->AllSettled())) return false;
    state.journal.reset();
    sys::DeleteFileA(state.scratch + CopyJournal::FileName);
    RemoveFolder(state.scratch);
    state.scratch.clear();
    state.scratchKey.clear();
    return true;
}

// The system's own reading of the target's path (GetFullPathNameA): slashes become backslashes,
// "." and ".." go, and so do the trailing dots and blanks of the name, which Windows drops. So
// every spelling of one file meets that file's entry in its directory's listing, and is not
// taken for a new file written over a newer one. A name the listing cannot answer for (other
// characters than ASCII, a stream "name:stream") is looked up by the system.
CopyTargets::Place CopyTargets::PlaceIn(const std::string& path, Directories& directories, FirstLook firstLook) {
    Place place;
    if (!listing_) return place;
    const std::string& full = FullPathOf(path);
    const auto cut = full.find_last_of('\\');
    if (cut == std::string::npos) return place;
    place.directory = full.substr(0, cut + 1);
    place.name = full.substr(cut + 1);
    place.key = LowerCase(place.name);
    const auto [at, isNew] = directories.try_emplace(LowerCase(place.directory));
    if (isNew) firstLook(place.directory, at->second);
    place.state = &at->second;
    place.listed = place.state->listed && !place.name.empty() && place.name.find(':') == std::string::npos &&
                   FoldsAsAscii(full);
    return place;
}

CopyTargets::Place CopyTargets::PlaceOf(const std::string& target) {
    const Place place = PlaceIn(target, directories_, LookAtTargetDirectory);
    // A product file of the scratch folder's name: the folder moves out of its way.
    Directory* state = place.state;
    if (state && !state->scratch.empty() && place.key == state->scratchKey && RemoveScratchFolder(*state))
        state->scratchTried = false;
    return place;
}

// A copy asks about its target several times: the system reads the path once.
const std::string& CopyTargets::FullPathOf(const std::string& path) {
    if (path != lastPath_) {
        lastFullPath_ = sys::FullPathName(path);
        lastPath_ = path;
    }
    return lastFullPath_;
}

void CopyTargets::Find(const std::string& target, TFileInfo& info) {
    std::uint64_t size = 0;
    Answer(PlaceOf(target), target, GetFileInfo, info, size);
}

void CopyTargets::FindSource(const std::string& source, TFileInfo& info, std::uint64_t& size) {
    Answer(PlaceIn(source, sources_, LookAtSourceDirectory), source, GetSourceInfo, info, size);
}

// From the listing where it answers for the name, else by a lookup of the path itself.
void CopyTargets::Answer(const Place& place, const std::string& path, LookUp lookUp, TFileInfo& info,
                         std::uint64_t& size) {
    auto* entries = place.listed ? &place.state->entries : nullptr;
    const auto entry = entries ? entries->find(place.key) : std::map<std::string, Entry>::iterator{};
    if (!entries || (entry == entries->end() && MayBeShortName(place.name))) {
        lookUp(path, info, size);
        if (entries && info.Found) (*entries)[place.key] = Entry{info.Directory, info.Date, size};
        return;
    }
    info = TFileInfo{};
    info.Date = MissingFileDate;
    size = 0;
    if (entry == entries->end()) return;
    info.Found = true;
    info.Name = place.name;
    info.Directory = entry->second.directory;
    info.Date = entry->second.date;
    size = entry->second.size;
}

void CopyTargets::Copied(const std::string& target, double date) {
    const Place place = PlaceOf(target);
    if (place.listed) place.state->entries[place.key] = Entry{false, date, 0};
}

std::string CopyTargets::WorkFolder(const std::string& target) {
    const Place place = PlaceOf(target);
    if (!place.state) return DirectoryPart(target);
    const std::string& scratch = ScratchFolderOf(*place.state, place.directory, place.key);
    return scratch.empty() ? place.directory : scratch;
}

bool CopyTargets::WritesStraight(const std::string& target) {
    const Place place = PlaceOf(target);
    if (!place.listed || place.state->entries.contains(place.key)) return false;
    ScratchFolderOf(*place.state, place.directory, place.key);
    CopyJournal* journal = place.state->journal.get();
    return journal && journal->Starting(place.name);
}

void CopyTargets::Settled(const std::string& target) {
    const Place place = PlaceOf(target);
    if (place.state && place.state->journal) place.state->journal->Settled(place.name);
}

// The first look at a target directory: it is listed, and what killed runs left in scratch
// folders of ours goes (the new files they may have left partial too), then the directory is
// listed anew.
void CopyTargets::LookAtTargetDirectory(const std::string& directory, Directory& state) {
    List(sys::ChosenFileSystem(), directory, state);
    if (RemoveLeftovers(directory, state)) List(sys::ChosenFileSystem(), directory, state);
}

// A source directory is only listed: a copy changes nothing where it reads.
void CopyTargets::LookAtSourceDirectory(const std::string& directory, Directory& state) {
    List(sys::SourceFileSystem(), directory, state);
}

void CopyTargets::RepairAfterKilledRuns(const std::string& directory, const std::string& leaving) {
    Directory state;
    List(sys::ChosenFileSystem(), directory, state);
    if (state.listed) RemoveLeftovers(directory, state, leaving);
}

void CopyTargets::List(sys::FileSystem& files, const std::string& directory, Directory& state) {
    std::vector<sys::FoundFile> found;
    state.entries.clear();
    state.listed = files.ListDirectory(directory, found);
    for (const sys::FoundFile& entry : found) {
        state.entries[LowerCase(entry.name)] =
            Entry{(entry.attributes & sys::AttributeDirectory) != 0, DateOf(entry), entry.size};
    }
}

// True when a scratch folder of ours was there: its journal's unsettled files, its temporary
// files and the folder itself are removed (the folder stays when someone put more in it).
bool CopyTargets::RemoveLeftovers(const std::string& directory, const Directory& state, const std::string& leaving) {
    bool found = false;
    for (const auto& [name, entry] : state.entries) {
        if (!entry.directory || !IsScratchName(name)) continue;
        const std::string folder = directory + name + '\\';
        // This run's own files kept aside wait there until it ends.
        if (KeptAside::OfRun() && KeptAside::OfRun()->Owns(folder)) continue;
        const CopyJournal::Repair repair = CopyJournal::RepairAfterKill(directory, folder, leaving);
        if (repair == CopyJournal::Repair::NotOurs) continue;
        RemoveTemporaryFiles(folder, repair == CopyJournal::Repair::Done);
        if (repair == CopyJournal::Repair::Done) sys::DeleteFileA(folder + CopyJournal::FileName);
        RemoveFolder(folder);
        found = true;
    }
    return found;
}

// The directory's scratch folder, made on first use under the first of its names that nothing
// in the directory has, nor the target at hand; empty when none can be made (a long path, a
// directory that refuses it). It is ours from the start: its journal is written at once.
const std::string& CopyTargets::ScratchFolderOf(Directory& state, const std::string& directory,
                                                const std::string& targetKey) {
    if (state.scratchTried) return state.scratch;
    state.scratchTried = true;
    // Each name tried is one the listing does not show: the loop ends at the first one tried.
    for (;;) {
        const std::string name = ScratchName(state.nextScratchName++);
        if (name == targetKey || state.entries.contains(name)) continue;
        const std::string folder = ScratchPathIn(directory, name);
        if (folder.empty() || !sys::CreateDir(folder)) break;
        state.journal = CopyJournal::Start(folder + '\\');
        if (!state.journal) {
            sys::DeleteFileA(folder + '\\' + CopyJournal::FileName);
            RemoveFolder(folder);
            break;
        }
        state.scratch = folder + '\\';
        state.scratchKey = name;
        break;
    }
    return state.scratch;
}

}  // namespace orvo
