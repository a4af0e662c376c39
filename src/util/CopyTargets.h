#pragma once
// What the copies of one "copy files" command know about their target directories, and, for
// the sizes its progress counts up to, about its source directories.
//
// Under Wine every lookup of a name that is not there reads the whole directory (to rule the
// name out in another case), so looking up each new target, creating its temporary file
// beside it and moving that over it read the directory three times a file: copying many
// files into one directory slowed with the square of their number. A whole-directory copy
// therefore lists each target directory once and answers from the listing. A file that is not
// there yet is written straight under its name, announced first in the directory's journal
// (CopyJournal.h); a file that replaces one is written in a scratch folder inside the target
// directory, where a name is looked up among a file or two, and then moved over the target.
//
// A run killed at any moment leaves every target that stood before as it was or complete (it
// is replaced only by a whole file carrying its source's time), and at most a scratch folder
// with a partial file and a journal naming the new files that may be partial. The next copy
// into that directory removes them all before it lists the directory, and so copies those
// files anew.

#include "platform/sys/FileSystem.h"
#include "util/CopyJournal.h"
#include "util/OrvoFileAndShellUtil.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace orvo {

class CopyTargets {
public:
    // Listing: list each directory once and write in scratch folders (a whole command), or
    // look each target up and write beside it (a single copy).
    explicit CopyTargets(bool listing) : listing_(listing) {}
    // Removes the scratch folders it used, unless a journal there still names a file that may
    // be partial (one that could not be removed after a failed copy).
    ~CopyTargets();
    CopyTargets(const CopyTargets&) = delete;
    CopyTargets& operator=(const CopyTargets&) = delete;

    // What stands at target, as GetFileInfo tells it.
    void Find(const std::string& target, TFileInfo& info);
    // A source read ahead, with its size, as GetSourceInfo tells it: from one listing of its
    // directory through the run's sources (a setup's archive first). Targets never meet that
    // listing, nor sources the targets' own.
    void FindSource(const std::string& source, TFileInfo& info, std::uint64_t& size);
    // The target now holds a file of this date.
    void Copied(const std::string& target, double date);
    // The folder, ending in a backslash, where the file for target is written before it takes
    // the target's name: the scratch folder of the target's directory, or that directory
    // itself when no scratch folder can be made there.
    std::string WorkFolder(const std::string& target);
    // Whether the file for target is written straight under its name: the listing shows
    // nothing there and the directory's journal has taken the name. Settled follows, once the
    // file is whole or removed.
    bool WritesStraight(const std::string& target);
    void Settled(const std::string& target);

    // Puts right what killed runs left in the directory (ending in a backslash), as the first
    // copy into it does: what they kept aside goes back, the new files they may have left partial
    // go, and so do their scratch folders. For the uninstaller, which must meet the files of the
    // installation it removes where they were installed; what they kept of leaving (the
    // uninstaller, which goes anyway) goes rather than back (CopyJournal::RepairAfterKill).
    static void RepairAfterKilledRuns(const std::string& directory, const std::string& leaving);

private:
    struct Entry {
        bool directory = false;
        double date = 0;
        std::uint64_t size = 0;
    };
    struct Directory {
        bool listed = false;  // the directory could be listed
        std::map<std::string, Entry> entries;  // by name, letters folded to lower case
        bool scratchTried = false;
        unsigned nextScratchName = 0;  // the scratch names before it were tried or used here
        std::string scratch;  // its scratch folder with a trailing backslash, or empty
        std::string scratchKey;  // the scratch folder's name, folded
        std::unique_ptr<CopyJournal> journal;  // in the scratch folder, while there is one
    };
    // A target as the system opens it: its directory and its name there.
    struct Place {
        Directory* state = nullptr;  // null: no listing (a single copy)
        std::string directory;  // with a trailing backslash
        std::string name;
        std::string key;      // the name, folded
        bool listed = false;  // the directory's listing answers for the name
    };
    using Directories = std::map<std::string, Directory>;  // by path, folded
    using FirstLook = void (*)(const std::string& directory, Directory& state);
    using LookUp = void (*)(const std::string& path, TFileInfo& info, std::uint64_t& size);
    Place PlaceOf(const std::string& target);
    Place PlaceIn(const std::string& path, Directories& directories, FirstLook firstLook);
    void Answer(const Place& place, const std::string& path, LookUp lookUp, TFileInfo& info, std::uint64_t& size);
    const std::string& FullPathOf(const std::string& path);
    static void LookAtTargetDirectory(const std::string& directory, Directory& state);
    static void LookAtSourceDirectory(const std::string& directory, Directory& state);
    static void List(sys::FileSystem& files, const std::string& directory, Directory& state);
    static bool RemoveLeftovers(const std::string& directory, const Directory& state, const std::string& leaving = {});
    const std::string& ScratchFolderOf(Directory& state, const std::string& directory, const std::string& key);
    static bool RemoveScratchFolder(Directory& state);

    bool listing_;
    Directories directories_;  // the targets'
    Directories sources_;  // the sources' directories, as the run's sources list them
    std::string lastPath_, lastFullPath_;  // the path asked for last, and its full path
};

// The names a scratch folder takes in a target directory, in this order: "~orvo.tmp", then
// "~orvo1.tmp" and on. A folder of one of these names is ours only when its journal says so
// (CopyJournal.h); one that is not (the user's, or a product's) is left alone, and the copy
// takes the next name. What a run keeps aside takes as many as it needs (KeptAside.h), and the
// repair looks at every one.
std::string ScratchName(unsigned number);
// The path of a scratch folder of this name in the directory (ending in a backslash), without a
// trailing backslash; empty when it would not fit, with the names written in it, within the
// engine's paths.
std::string ScratchPathIn(const std::string& directory, const std::string& name);

// The directory part of path, up to and including its last backslash or drive colon.
std::string DirectoryPart(const std::string& path);

// The temporary files a copy writes before they take their targets' names: "~" and three hex
// digits, as short as a name can be, so that they fit wherever their target's path fits.
constexpr unsigned TemporaryNames = 4096;
std::string TemporaryName(unsigned number);
// The names of what a run keeps aside (KeptAside.h) are of the same length, "k" and three hex
// digits, and never a temporary one.
constexpr char KeptNameMark = 'k';

}  // namespace orvo
