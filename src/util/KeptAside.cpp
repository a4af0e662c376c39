#include "util/KeptAside.h"

#include "util/CopyJournal.h"
#include "util/CopyTargets.h"
#include "util/OrvoFileAndShellUtil.h"
#include "util/OrvoStringUtil.h"

#include <algorithm>

namespace orvo {

namespace {

KeptAside* runKeeper = nullptr;

// The entries a scratch folder of the keeper takes before the directory gets another one: few
// enough that a new name there costs little, many enough that the directory gets few folders.
constexpr unsigned KeptPerFolder = 64;

// As short as the copy's temporary names (CopyTargets.h).
std::string KeptName(unsigned number) { return KeptNameMark + TemporaryName(number).substr(1); }

std::string NameIn(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

bool Renamed(const std::string& from, const std::string& to) { return sys::RenameFile(from, to) == 0; }

bool DeleteWithItsAttributesCleared(const std::string& path) {
    SetFileAttributeFlags(path, false, false, false, false);
    return sys::DeleteFileA(path);
}

// The path under its long names. Only a path with a tilde can hold a short name ("QUAR~1.TXT"),
// and asking the system costs a search of each part of the path: a tenth of a copy under Wine.
std::string LongNamed(const std::string& path) {
    return path.find('~') == std::string::npos ? path : sys::LongPathName(path);
}

}  // namespace

KeptAside::KeptAside(TreeEntryRemoved gone) : gone_(std::move(gone)), previous_(runKeeper) { runKeeper = this; }

KeptAside::~KeptAside() {
    runKeeper = previous_;
    for (auto& folder : folders_) RemoveForGood(*folder);
}

KeptAside* KeptAside::OfRun() { return runKeeper; }

// Each waiting entry is marked released before it goes, so that no later run puts it back; the
// journal goes only once the folder is empty. What cannot go now (a file another program opened
// meanwhile) stays with the journal, and the next copy into the directory removes it.
void KeptAside::RemoveForGood(Folder& folder) const {
    if (folder.path.empty() || folder.stuck) return;
    for (const Waiting& waiting : folder.waiting) folder.journal->Released(waiting.kept);
    folder.journal.reset();
    bool allGone = true;
    for (const Waiting& waiting : folder.waiting) allGone = RemoveKept(folder, waiting) && allGone;
    if (!allGone) return;
    sys::DeleteFileA(folder.path + CopyJournal::FileName);
    std::uint32_t ignored = 0;
    sys::RemoveDirectoryA(folder.path, ignored);
}

// Whether it is gone. What goes is told by where it stood before it moved.
bool KeptAside::RemoveKept(const Folder& folder, const Waiting& waiting) const {
    const std::string kept = folder.path + waiting.kept;
    // The copy replaces a read-only file where the system lets it (Wine does); the attribute of
    // a file still in its place stays as it is.
    if (waiting.why == Why::Replaced) {
        return sys::DeleteFileA(kept) || (!waiting.inPlace && DeleteWithItsAttributesCleared(kept));
    }
    const std::string original = folder.directory + waiting.name;
    TreeEntryRemoved told;
    if (gone_) told = [&](const std::string& path, bool isDirectory) { gone_(original + path.substr(kept.size()), isDirectory); };
    if (IsDirectory(kept)) return RemoveTree(kept, told);
    if (!DeleteWithItsAttributesCleared(kept)) return false;
    if (told) told(kept, false);
    return true;
}

std::string KeptAside::MoveAside(const std::string& path, Why why) { return Keep(path, why, Renamed, {}); }

KeptAside::Kept KeptAside::KeepReplaced(const std::string& path, const LeftInPlace& left) {
    if (sys::HeldAgainstDeletion(path)) return {};
    Kept kept{Keep(path, Why::Replaced, sys::LinkFile, left), true};
    if (kept.keptAs.empty()) kept = {Keep(path, Why::Replaced, Renamed, left), false};
    return kept;
}

// Named in the journal first, written at once (a kill, also one during the undo, must not lose
// it).
std::string KeptAside::Keep(const std::string& path, Why why, Placing place, const LeftInPlace& left) {
    // Under its long name: a kill's repair puts it back under the name it had, not "QUAR~1.TXT".
    const std::string full = LongNamed(sys::FullPathName(path));
    const std::string directory = DirectoryPart(full);
    const std::string name = NameIn(full);
    if (directory.empty() || name.empty()) return {};
    Folder& folder = FolderFor(directory);
    if (folder.path.empty()) return {};
    const std::string kept = KeptName(folder.nextName++);
    if (!folder.journal->KeptAside(kept, name, left)) return {};
    if (!place(full, folder.path + kept)) {
        folder.journal->Released(kept);
        return {};
    }
    folder.waiting.push_back({kept, name, why});
    return folder.path + kept;
}

void KeptAside::Unkeep(const std::string& keptAs) {
    Folder* folder = FolderHolding(keptAs);
    if (!folder) return;
    const std::string kept = NameIn(keptAs);
    if (!sys::DeleteFileA(keptAs)) {  // it waits on, and the run's end tries again
        for (Waiting& waiting : folder->waiting) waiting.inPlace = waiting.inPlace || waiting.kept == kept;
        return;
    }
    std::erase_if(folder->waiting, [&](const Waiting& waiting) { return waiting.kept == kept; });
    folder->journal->Released(kept);
}

bool KeptAside::PutBack(const std::string& keptAs, const std::string& path) {
    Folder* folder = FolderHolding(keptAs);
    if (!folder) return false;
    const bool back = sys::RenameFile(keptAs, path) == 0 ||
                      (IsPlainFile(path) && IsPlainFile(keptAs) && sys::MoveFileReplacing(keptAs, path));
    if (!back) {
        folder->stuck = true;
        return false;
    }
    const std::string kept = NameIn(keptAs);
    std::erase_if(folder->waiting, [&](const Waiting& waiting) { return waiting.kept == kept; });
    folder->journal->Released(kept);
    return true;
}

void KeptAside::Vacate(const std::string& directory) {
    std::erase_if(folders_, [&](const auto& folder) {
        if (!folder->waiting.empty() || !SameText(folder->directory, directory)) return false;
        RemoveForGood(*folder);
        return true;
    });
}

bool KeptAside::Owns(const std::string& folder) const {
    return std::any_of(folders_.begin(), folders_.end(),
                       [&](const auto& kept) { return !kept->path.empty() && SameText(kept->path, folder); });
}

// The directory's newest folder while it has room (or when none could be made there), else a
// new one under a later scratch name.
KeptAside::Folder& KeptAside::FolderFor(const std::string& directory) {
    unsigned firstNumber = 0;
    for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) {
        if (!SameText((*folder)->directory, directory)) continue;
        if ((*folder)->path.empty() || (*folder)->nextName < KeptPerFolder) return **folder;
        firstNumber = (*folder)->number + 1;
        break;
    }
    auto& folder = *folders_.emplace_back(std::make_unique<Folder>());
    folder.directory = directory;
    MakeScratchFolder(folder, firstNumber);
    return folder;
}

KeptAside::Folder* KeptAside::FolderHolding(const std::string& keptAs) {
    for (auto& folder : folders_) {
        if (!folder->path.empty() && SameText(DirectoryPart(keptAs), folder->path)) return folder.get();
    }
    return nullptr;
}

// Under the first scratch name from firstNumber on that is free in the directory; a folder of
// that name made by someone else, or by a copy of this run, stays theirs. Signed at once, as the
// copy's are. None is made when the directory refuses a new folder.
void KeptAside::MakeScratchFolder(Folder& folder, unsigned firstNumber) {
    for (unsigned number = firstNumber;; ++number) {
        const std::string path = folder.directory + ScratchName(number);
        if (!sys::CreateDir(path)) {
            if (sys::FileGetAttr(path) == -1) return;
            continue;
        }
        folder.journal = CopyJournal::Start(path + '\\');
        if (folder.journal) {
            folder.path = path + '\\';
            folder.number = number;
            return;
        }
        std::uint32_t ignored = 0;
        sys::DeleteFileA(path + '\\' + CopyJournal::FileName);
        sys::RemoveDirectoryA(path, ignored);
        return;
    }
}

}  // namespace orvo
