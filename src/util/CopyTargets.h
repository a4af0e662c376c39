#pragma once
// What the copies of one "copy files" command know about their target directories.
//
// Under Wine every lookup of a name that is not there reads the whole directory (to rule the
// name out in another case), so looking up each new target, creating its temporary file
// beside it and moving that over it read the directory three times a file: copying many
// files into one directory slowed with the square of their number. A whole-directory copy
// therefore lists each target directory once and answers from the listing, and writes each
// file in a scratch folder of its own inside the target directory, where a name is looked up
// among a file or two; only the move to the target's name reads the target directory.
//
// A run killed at any moment leaves every target either as it was or complete (a file takes
// its target's name only when it is whole and carries its source's time), and at most a
// scratch folder with a partial file, which the next copy into that directory removes.

#include "util/OrvoFileAndShellUtil.h"

#include <map>
#include <string>

namespace orvo {

class CopyTargets {
public:
    // Listing: list each directory once and write in scratch folders (a whole command), or
    // look each target up and write beside it (a single copy).
    explicit CopyTargets(bool listing) : listing_(listing) {}
    // Removes the scratch folders it made.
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

private:
    struct Entry {
        bool directory = false;
        double date = 0;
    };
    struct Listing {
        bool listed = false;  // the directory could be listed
        std::map<std::string, Entry> entries;  // by name, letters folded to lower case
    };
    Listing& ListingOf(const std::string& directory);
    std::string ScratchFolderIn(const std::string& directory);

    bool listing_;
    std::map<std::string, Listing> listings_;        // by directory, folded
    std::map<std::string, std::string> scratches_;   // directory (folded) -> its scratch folder, or empty
};

// The directory part of path, up to and including its last backslash or drive colon.
std::string DirectoryPart(const std::string& path);

}  // namespace orvo
