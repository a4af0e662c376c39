#pragma once
// What a run deletes or replaces, kept aside until it ends, so that a run that does not finish
// can put it back. A deleted file or tree moves with one rename into a scratch folder of its
// own directory (CopyTargets.h names them; the same volume, so no byte is copied), named first
// in that folder's journal (CopyJournal.h); a replaced file gets a second name there. When the
// run ends without undoing, what still waits is removed for good; a run killed before that
// leaves it named, and the next copy into the directory puts it back.
//
// A scratch folder takes a few dozen entries, then the directory gets another one: under Wine
// each new name in a folder costs a read of that folder, and one folder gathering thousands of
// names made an update over many files slow down with the square of their number. Its path may
// be longer than the copy's own paths (the system's calls take it in their long form).
//
// One keeper serves a run: it is the process's while it lives. Copies and deletes made with no
// keeper (tests of a single part, the uninstaller) replace and delete at once, as ever.

#include "platform/sys/Sys.h"
#include "util/CopyJournal.h"
#include "util/OrvoFileAndShellUtil.h"

#include <memory>
#include <string>
#include <vector>

namespace orvo {

class KeptAside {
public:
    // gone hears of each file and directory that a delete of the run kept aside and that goes
    // for good when the run ends, by its path before it moved.
    explicit KeptAside(TreeEntryRemoved gone = {});
    // Removes for good whatever still waits, then its scratch folders.
    ~KeptAside();
    KeptAside(const KeptAside&) = delete;
    KeptAside& operator=(const KeptAside&) = delete;

    // The run's keeper, or null when no run keeps what it deletes and replaces.
    static KeptAside* OfRun();

    // Moves the file or tree at path aside; where it waits, or empty when it could not move
    // (no scratch folder can be made there, the rename failed): path is then as it was.
    // A deleted one's removal at the end is told; a replaced file's is not.
    enum class Why { Replaced, Deleted };
    std::string MoveAside(const std::string& path, Why why);
    // The file a copy is about to replace, kept: as a second name of it (a hard link) where the
    // file system has them, the file still in its place, so that the copy's file replaces it in
    // one step (under Wine a rename to a name that is not there reads the whole directory);
    // else moved aside. keptAs is empty when neither could be done, and when another program
    // holds the file so that no copy can replace it (a second name of it could not go again).
    // left is the file that is to take its place, as the journal tells a later run's repair.
    struct Kept {
        std::string keptAs;
        bool stillInPlace = false;
    };
    Kept KeepReplaced(const std::string& path, const LeftInPlace& left);
    // The copy could not replace the file kept at keptAs by KeepReplaced, which still stands in
    // its place: its second name goes, and nothing waits for it.
    void Unkeep(const std::string& keptAs);
    // Puts what waits at keptAs back to path, over a file that stands there now; false when it
    // cannot go back: it then waits on, named in the journal, and the next copy into the
    // directory puts it back.
    bool PutBack(const std::string& keptAs, const std::string& path);
    // Removes the scratch folder of the directory (ending in a backslash) when nothing waits in
    // it any more, so that an undone run's directory can go.
    void Vacate(const std::string& directory);
    // Whether the scratch folder (ending in a backslash) is one this keeper keeps things in.
    bool Owns(const std::string& folder) const;

private:
    struct Waiting {
        std::string kept;  // its name in the scratch folder
        std::string name;  // its name in the directory
        Why why;
        bool inPlace = false;  // a second name of a file the copy could not replace after all
    };
    struct Folder {
        std::string directory;  // with a trailing backslash
        std::string path;       // the scratch folder, with a trailing backslash; empty: none fits
        unsigned number = 0;    // its scratch name's
        std::unique_ptr<CopyJournal> journal;
        unsigned nextName = 0;
        std::vector<Waiting> waiting;  // not yet released
        bool stuck = false;  // something could not go back: it all waits for a later run
    };
    using Placing = bool (*)(const std::string& from, const std::string& to);
    std::string Keep(const std::string& path, Why why, Placing place, const LeftInPlace& left);
    Folder& FolderFor(const std::string& directory);
    Folder* FolderHolding(const std::string& keptAs);
    static void MakeScratchFolder(Folder& folder, unsigned firstNumber);
    void RemoveForGood(Folder& folder) const;
    bool RemoveKept(const Folder& folder, const Waiting& waiting) const;

    TreeEntryRemoved gone_;
    std::vector<std::unique_ptr<Folder>> folders_;
    KeptAside* previous_;
};

}  // namespace orvo
