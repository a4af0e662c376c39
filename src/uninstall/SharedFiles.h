#pragma once
// Files that installations share: a file that two of them put at one path (a DLL that two
// products install into one folder). A removal leaves such a file while the record of another
// installation Windows lists names it, and that record takes over what the removal's record
// knew of it: that no file stood there before the first of them, and how the file was left when
// it still is so. The last removal then meets the file as its own and takes it; a file that stood
// there before any of them, or that the user changed, stays as ever. So does a directory that the
// first of them created: the others' records take it over, and the last removal removes it. The records themselves are
// the count: no second list to keep in step through kills and undone runs.

#include <string>
#include <vector>

#include "uninstall/UninstallRecord.h"

namespace orvo::uninstall {

class SharedFiles {
public:
    // Reads the records of the installations Windows lists, but for the one of this uninstaller.
    explicit SharedFiles(const std::string& uninstaller);

    // The uninstaller of another installation whose record names the file, or null.
    const std::string* SharedBy(const std::string& path) const;
    // The records that name the file take it over: as new when it was new to this installation's
    // first entry, and at this installation's size and stamp when it still is as left (asLeft,
    // else null).
    void HandOver(const std::string& path, bool newHere, const RunEvent* asLeft);
    // The records that name something below a directory this installation created, and that
    // stays for it, take the directory over as if they had created it first.
    void HandOverDirectory(const RunEvent& directory);
    // Writes back the records that took a file or directory over.
    void Save() const;

private:
    struct Other {
        std::string uninstaller;
        UninstallRecord record;
        std::vector<std::string> keys;  // PathKey of each entry
        bool changed = false;
    };
    std::vector<Other> others_;
};

}  // namespace orvo::uninstall
