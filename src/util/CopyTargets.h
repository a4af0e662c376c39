#pragma once
// What the copies of one "copy files" command know about their target directories.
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

#include "util/CopyJournal.h"
#include "util/OrvoFileAndShellUtil.h"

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

private:
    struct Entry {
        bool directory = false;
        double date = 0;
    };
    struct Directory {
        bool listed = false;  // the directory could be listed
        std::map<std::string, Entry> entries;  // by name, letters folded to lower case
        bool scratchTried = false;
        std::string scratch;  // its scratch folder with a trailing backslash, or empty
        std::unique_ptr<CopyJournal> journal;
        bool journalTried = false;
    };
    Directory& DirectoryOf(const std::string& directory);
    const std::string& ScratchFolderOf(Directory& state, const std::string& directory);
    CopyJournal* JournalOf(Directory& state, const std::string& directory);
    static void RemoveScratchFolder(Directory& state);

    bool listing_;
    std::map<std::string, Directory> directories_;  // by path, folded
};

// The directory part of path, up to and including its last backslash or drive colon.
std::string DirectoryPart(const std::string& path);

}  // namespace orvo
