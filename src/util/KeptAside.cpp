#include "util/KeptAside.h"

#include "util/CopyJournal.h"
#include "util/CopyTargets.h"
#include "util/OrvoFileAndShellUtil.h"
#include "util/OrvoStringUtil.h"

#include <algorithm>

namespace orvo {

namespace {

KeptAside* runKeeper = nullptr;

// As short as the copy's temporary names, so it fits wherever they do (CopyTargets.h).
std::string KeptName(unsigned number) { return KeptNameMark + TemporaryName(number).substr(1); }

std::string NameIn(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

bool Renamed(const std::string& from, const std::string& to) { return sys::RenameFile(from, to) == 0; }

}  // namespace

KeptAside::KeptAside(TreeEntryRemoved gone) : gone_(std::move(gone)), previous_(runKeeper) { runKeeper = this; }

KeptAside::~KeptAside() {
    runKeeper = previous_;
    for (auto& folder : folders_) RemoveForGood(*folder);
}

KeptAside* KeptAside::OfRun() { return runKeeper; }

// The journal goes first: from then on nothing names the kept entries, and a run killed while
// they are removed leaves a folder that no later run puts back.
void KeptAside::RemoveForGood(Folder& folder) const {
    if (folder.path.empty() || folder.stuck) return;
    folder.journal.reset();
    sys::DeleteFileA(folder.path + CopyJournal::FileName);
    for (const Waiting& waiting : folder.waiting) RemoveKept(folder, waiting);
    std::uint32_t ignored = 0;
    sys::RemoveDirectoryA(folder.path, ignored);
}

// A tree that cannot go whole stays in the scratch folder, which then stays too. What goes is
// told by where it stood before it moved.
void KeptAside::RemoveKept(const Folder& folder, const Waiting& waiting) const {
    const std::string kept = folder.path + waiting.kept;
    // A replaced file was never read-only: the copy cannot replace one.
    if (waiting.why == Why::Replaced) {
        sys::DeleteFileA(kept);
        return;
    }
    const std::string original = folder.directory + waiting.name;
    TreeEntryRemoved told;
    if (gone_) told = [&](const std::string& path, bool isDirectory) { gone_(original + path.substr(kept.size()), isDirectory); };
    if (IsDirectory(kept)) {
        std::string ignored;
        try {
            DeleteTree(kept, ignored, told);
        } catch (const std::exception&) {
        }
        return;
    }
    SetFileAttributeFlags(kept, false, false, false, false);
    if (sys::DeleteFileA(kept) && told) told(kept, false);
}

std::string KeptAside::MoveAside(const std::string& path, Why why) { return Keep(path, why, Renamed, {}); }

KeptAside::Kept KeptAside::KeepReplaced(const std::string& path, const LeftInPlace& left) {
    Kept kept{Keep(path, Why::Replaced, sys::LinkFile, left), true};
    if (kept.keptAs.empty()) kept = {Keep(path, Why::Replaced, Renamed, left), false};
    return kept;
}

// Named in the journal first, written at once when it moves (a kill must not lose it), with the
// next write when it is linked (it still stands in its place).

std::string KeptAside::Keep(const std::string& path, Why why, Placing place, const LeftInPlace& left) {
    // Under its long name: a kill's repair puts it back under the name it had, not "QUAR~1.TXT".
    const std::string full = sys::LongPathName(sys::FullPathName(path));
    const std::string directory = DirectoryPart(full);
    const std::string name = NameIn(full);
    if (directory.empty() || name.empty()) return {};
    Folder& folder = FolderFor(directory);
    if (folder.path.empty() || folder.nextName >= TemporaryNames) return {};
    const std::string kept = KeptName(folder.nextName++);
    const bool linking = place == sys::LinkFile;
    if (linking) {
        folder.journal->KeptLinked(kept, name, left);
    } else if (!folder.journal->KeptAside(kept, name, left)) {
        return {};
    }
    if (!place(full, folder.path + kept)) {
        folder.journal->Released(kept);
        return {};
    }
    folder.waiting.push_back({kept, name, why});
    return folder.path + kept;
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
    for (auto& folder : folders_) {
        if (!folder->waiting.empty() || !SameText(folder->directory, directory)) continue;
        RemoveForGood(*folder);
        folder->path.clear();
    }
}

bool KeptAside::Owns(const std::string& folder) const {
    return std::any_of(folders_.begin(), folders_.end(),
                       [&](const auto& kept) { return !kept->path.empty() && SameText(kept->path, folder); });
}

KeptAside::Folder& KeptAside::FolderFor(const std::string& directory) {
    for (auto& folder : folders_) {
        if (SameText(folder->directory, directory)) return *folder;
    }
    auto& folder = *folders_.emplace_back(std::make_unique<Folder>());
    folder.directory = directory;
    MakeScratchFolder(folder);
    return folder;
}

KeptAside::Folder* KeptAside::FolderHolding(const std::string& keptAs) {
    for (auto& folder : folders_) {
        if (!folder->path.empty() && SameText(DirectoryPart(keptAs), folder->path)) return folder.get();
    }
    return nullptr;
}

// Under the first scratch name free in the directory; a folder of that name made by someone
// else, or by a copy of this run, stays theirs. Signed at once, as the copy's are.
void KeptAside::MakeScratchFolder(Folder& folder) {
    for (unsigned number = 0; number < ScratchNames; ++number) {
        const std::string path = ScratchPathIn(folder.directory, ScratchName(number));
        if (path.empty()) return;
        if (!sys::CreateDir(path)) continue;
        folder.journal = CopyJournal::Start(path + '\\');
        if (folder.journal) {
            folder.path = path + '\\';
            return;
        }
        std::uint32_t ignored = 0;
        sys::DeleteFileA(path + '\\' + CopyJournal::FileName);
        sys::RemoveDirectoryA(path, ignored);
        return;
    }
}

}  // namespace orvo
