#include "uninstall/Removal.h"

#include <algorithm>

#include "platform/sys/Sys.h"
#include "shellgroups/OrvoUtil2.h"
#include "util/CopyTargets.h"
#include "util/DosStamp.h"
#include "util/OrvoFileAndShellUtil.h"
#include "util/OrvoStringUtil.h"
#include "util/ProtectedFolders.h"

namespace orvo::uninstall {

namespace {


using Kind = RunEvent::Kind;
using Progress = std::function<void(const std::string&)>;

// A file or a shortcut: what the record gives a size, a stamp and a first state.
bool IsFileEntry(const RunEvent& entry) {
    return entry.kind == Kind::FileCopied || entry.kind == Kind::ShortcutWritten;
}

bool IsDirectoryEntry(const RunEvent& entry) {
    return entry.kind == Kind::DirectoryCreated || entry.kind == Kind::GroupCreated;
}

// Paths are compared as their PathKey. (A plain list: a record names some thousand paths at
// the most, and the exe carries no tree map.)
bool Contains(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string ParentDirectory(const std::string& path) {
    const auto cut = path.find_last_of('\\');
    return AbsoluteDirectory(cut == std::string::npos ? path : path.substr(0, cut));
}

// The roots of the installations in Windows' list of installed programs (this one's among
// them, where it still lies there), as AbsoluteDirectory. A folder of the system or the user
// is no installation's own, whatever an entry says.
std::vector<std::string> InstalledRoots() {
    std::vector<std::string> roots;
    for (const std::string& location :
         sys::SubkeyValues("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", "InstallLocation")) {
        if (!Trim(location).empty() && !IsProtectedFolder(location)) roots.push_back(AbsoluteDirectory(location));
    }
    return roots;
}

class Remover {
public:
    Remover(const UninstallRecord& record, const std::string& rootDirectory, const Progress& progress,
            SharedFiles* sharing)
        : record_(record), progress_(progress), shared_(sharing), root_(AbsoluteDirectory(rootDirectory)) {
        // A record that names a folder of the system or the user (edited, say) makes nothing
        // below it the installation's.
        for (const std::string& place : PlacesOf(record, rootDirectory)) {
            if (!IsProtectedFolder(place)) places_.push_back(place);
        }
        const std::string programs = ProgramsFolder();
        if (!Trim(programs).empty()) shortcutPlaces_.push_back(AbsoluteDirectory(programs));
        for (const std::string& shared :
             {WindowsDirectory(), SystemDirectory(), sys::SpecialFolderPath(sys::SpecialFolder::SystemX86)}) {
            if (!Trim(shared).empty()) sharedPlaces_.push_back(AbsoluteDirectory(shared));
        }
        for (const std::string& root : InstalledRoots()) {
            if (!SameText(root, root_)) otherRoots_.push_back(root);
        }
    }

    static std::vector<std::string> PlacesOf(const UninstallRecord& record, const std::string& rootDirectory) {
        std::vector<std::string> places{AbsoluteDirectory(rootDirectory)};
        for (const RunEvent& entry : record.entries) {
            if (IsDirectoryEntry(entry)) places.push_back(AbsoluteDirectory(entry.path));
        }
        return places;
    }

    RemovalResult Run() {
        NoteFirstStates();
        const auto& entries = record_.entries;
        std::vector<std::string> done;
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            // A path the record names twice (an installation over an earlier one) is handled
            // once, by its newest entry.
            const std::string key = PathKey(entry->path);
            if (Contains(done, key)) continue;
            done.push_back(key);
            if (!Remove(*entry)) result_.left.push_back(WithFirstState(*entry, key));
        }
        std::reverse(result_.left.begin(), result_.left.end());  // in the record's order
        return std::move(result_);
    }

    // A later installation killed in the middle left files of this one kept aside and new
    // files perhaps partial: put right first, in each directory the record names, so that the
    // removal meets each file where it was installed, and no file of the user's stays aside.
    void RepairAfterKilledRuns(const std::string& uninstaller) const {
        std::vector<std::string> directories = places_;
        for (const RunEvent& entry : record_.entries) {
            if (IsFileEntry(entry)) directories.push_back(ParentDirectory(entry.path));
        }
        std::vector<std::string> repaired;
        for (const std::string& directory : directories) {
            const std::string key = PathKey(directory);
            if (Contains(repaired, key)) continue;
            repaired.push_back(key);
            CopyTargets::RepairAfterKilledRuns(directory, uninstaller);
        }
    }

private:
    // Whether a file or shortcut stood at a path before the installation is told by the path's
    // first entry: a second installation finds the first one's file there.
    void NoteFirstStates() {
        std::vector<std::string> seen;
        for (const RunEvent& entry : record_.entries) {
            fileKeys_.push_back(IsFileEntry(entry) ? PathKey(entry.path) : std::string{});
            if (!IsFileEntry(entry)) continue;
            const std::string& key = fileKeys_.back();
            if (Contains(seen, key)) continue;
            seen.push_back(key);
            if (entry.existedBefore) existedFirst_.push_back(key);
        }
    }

    // The newest entry of a path, told as new or replaced as its first entry was: what a later
    // removal reads of it.
    RunEvent WithFirstState(const RunEvent& entry, const std::string& key) const {
        RunEvent left = entry;
        if (IsFileEntry(entry)) left.existedBefore = Contains(existedFirst_, key);
        return left;
    }

    // A path of the record that lies outside this uninstaller's root but below another
    // installation's (the record of a folder that was moved, whose earlier place another
    // installation took): that root, or nothing.
    const std::string* OtherRootOver(const std::string& path) const {
        const std::string place = AbsoluteDirectory(path);
        if (StartsWithText(place, root_)) return nullptr;
        for (const std::string& root : otherRoots_) {
            if (StartsWithText(place, root)) return &root;
        }
        return nullptr;
    }

    // False when the entry stays for a later removal.
    bool Remove(const RunEvent& entry) {
        if (const std::string* root = OtherRootOver(entry.path))
            return Keep(entry.path, "below another installation's root " + *root);
        switch (entry.kind) {
            case Kind::FileCopied:
                return RemoveFile(entry);
            case Kind::ShortcutWritten:
                return RemoveShortcut(entry);
            case Kind::DirectoryCreated:
            case Kind::GroupCreated:
                return RemoveDirectory(entry);
            case Kind::MovedAside:  // a record holds none of these (IsRecorded)
            case Kind::DeletedAtOnce:
            case Kind::Started:
            case Kind::UninstallerCreated:
                break;
        }
        return true;
    }

    bool IsBelowAny(const std::string& path, const std::vector<std::string>& places) const {
        const std::string parent = ParentDirectory(path);
        return std::any_of(places.begin(), places.end(),
                           [&parent](const std::string& place) { return StartsWithText(parent, place); });
    }

    bool RemoveFile(const RunEvent& entry) {
        const std::string& path = entry.path;
        if (IsBelowAny(path, sharedPlaces_))
            return Keep(path, "in the Windows or system directory, which other programs share");
        // Only what lies where the installation made it is handed over (an edited record's line
        // names anything).
        const bool inItsPlaces = IsBelowAny(path, places_);
        const std::string* other = inItsPlaces && shared_ ? shared_->SharedBy(path) : nullptr;
        if (other) return HandOver(entry, *other);
        if (Contains(existedFirst_, PathKey(path))) return Keep(path, "it stood there before the installation");
        if (!inItsPlaces) return Keep(path, "outside what the installation created");
        sys::FoundFile found;
        if (!sys::FindFile(path, found)) return true;  // gone already
        if (!AsAnyInstallationLeftIt(path, found)) return Keep(path, "changed since it was installed");
        return Delete(path);
    }

    // Whether the file is as one of the record's entries of its path tells: an update killed in
    // the middle leaves the file of the installation before it, which a later entry describes not.
    bool AsAnyInstallationLeftIt(const std::string& path, const sys::FoundFile& found) const {
        const std::string key = PathKey(path);
        for (std::size_t i = 0; i < fileKeys_.size(); ++i) {
            if (fileKeys_[i] == key && AsInstalled(record_.entries[i], found)) return true;
        }
        return false;
    }

    // Another installation has the file too: it stays, and that one's record takes it over.
    bool HandOver(const RunEvent& entry, const std::string& other) {
        sys::FoundFile found;
        const bool asLeft = sys::FindFile(entry.path, found) && AsInstalled(entry, found);
        shared_->HandOver(entry.path, !Contains(existedFirst_, PathKey(entry.path)), asLeft ? &entry : nullptr);
        return Keep(entry.path, "another installation has it too: " + other);
    }

    // The same size and time as installed. A stamp in the installation's local time may have
    // moved by whole hours since, with the clock's offset (daylight saving, another zone).
    static bool AsInstalled(const RunEvent& entry, const sys::FoundFile& found) {
        if (found.size != entry.size) return false;
        if (!entry.localStamp) return UtcDosStamp(found.lastWrite) == entry.stamp;
        const std::uint32_t local = LocalDosStamp(found);
        return local == entry.stamp || WholeHoursApart(local, entry.stamp);
    }

    bool RemoveShortcut(const RunEvent& entry) {
        const std::string& path = entry.path;
        if (!IsBelowAny(path, places_) && !IsBelowAny(path, shortcutPlaces_)) {
            return Keep(path, "outside what the installation created");
        }
        if (!SameText(FileExtension(path), ".lnk")) return Keep(path, "not a shortcut");
        if (Contains(existedFirst_, PathKey(path))) return Keep(path, "it stood there before the installation");
        sys::FoundFile found;
        if (!IsPlainFile(path) || !sys::FindFile(path, found)) return true;
        if (entry.stamp != NoStamp && !AsAnyInstallationLeftIt(path, found))
            return Keep(path, "changed since it was installed");
        const bool removed = Delete(path);
        if (removed) sys::NotifyDirectoryChanged(ParentDirectory(path));
        return removed;
    }

    bool RemoveDirectory(const RunEvent& entry) {
        const std::string directory = AbsoluteDirectory(entry.path);
        if (IsProtectedFolder(directory)) return Keep(entry.path, "a folder of the system or the user");
        if (!sys::DirectoryExists(directory)) return true;
        std::uint32_t code = 0;
        if (sys::RemoveDirectoryA(directory, code)) {
            Removed(entry.path);
            if (entry.kind == Kind::GroupCreated) sys::NotifyDirectoryChanged(ParentDirectory(directory));
            return true;
        }
        // Not empty: it holds what was kept, or what someone else put there.
        if (code == ErrorDirectoryNotEmpty) {
            if (shared_) shared_->HandOverDirectory(entry);
            return Keep(entry.path, "it holds files the installation did not put there", false, true);
        }
        return Keep(entry.path, "it cannot be removed: " + sys::SystemErrorMessage(code), true);
    }

    bool Delete(const std::string& path) {
        if (sys::DeleteFileA(path)) {
            Removed(path);
            return true;
        }
        return Keep(path, "it cannot be removed (in use, or access denied)", true);
    }

    void Removed(const std::string& path) {
        result_.removed.push_back(path);
        if (progress_) progress_(path);
    }

    // False when the entry stays in the record: after a failure, and for a directory that is
    // not empty yet (what was kept may go later).
    bool Keep(const std::string& path, const std::string& reason, bool failed = false, bool again = false) {
        result_.kept.push_back({path, reason, failed});
        return !(failed || again);
    }

    const UninstallRecord& record_;
    const Progress& progress_;
    SharedFiles* shared_;
    const std::string root_;                   // this uninstaller's, as AbsoluteDirectory
    std::vector<std::string> otherRoots_;      // those of the other installations Windows lists
    std::vector<std::string> places_;          // the root and every directory created
    std::vector<std::string> shortcutPlaces_;  // the Programs folder
    std::vector<std::string> sharedPlaces_;    // the Windows and system directories
    std::vector<std::string> existedFirst_;    // the paths (PathKey) where a file stood first
    std::vector<std::string> fileKeys_;        // each entry's PathKey, for a file or shortcut
    RemovalResult result_;
};

}  // namespace

bool RemovalResult::Failed() const {
    return std::any_of(kept.begin(), kept.end(), [](const KeptEntry& entry) { return entry.failed; });
}

RemovalResult RemoveInstallation(const UninstallRecord& record, const std::string& rootDirectory,
                                 const Progress& progress, const std::string& uninstaller, SharedFiles* shared) {
    Remover remover(record, rootDirectory, progress, shared);
    remover.RepairAfterKilledRuns(uninstaller);
    return remover.Run();
}

std::vector<RunEvent> RemoveEmptiedDirectories(const std::vector<RunEvent>& entries, const std::string& rootDirectory,
                                               const Progress& progress) {
    UninstallRecord directories;
    for (const RunEvent& entry : entries) {
        if (IsDirectoryEntry(entry)) directories.entries.push_back(entry);
    }
    return Remover(directories, rootDirectory, progress, nullptr).Run().left;
}

}  // namespace orvo::uninstall
