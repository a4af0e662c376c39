#pragma once
// Removing an installation by its record: exactly what the record names, newest first, and
// of that only what is still as the installation left it. Nothing is removed recursively; a
// directory goes only when it is empty, and never one of the system's or the user's folders.

#include <functional>
#include <string>
#include <vector>

#include "uninstall/SharedFiles.h"
#include "uninstall/UninstallRecord.h"

namespace orvo::uninstall {

// Something of the record that stays, and why.
struct KeptEntry {
    std::string path;
    std::string reason;
    bool failed = false;  // it should have gone but could not (in use, access denied)
};

struct RemovalResult {
    std::vector<std::string> removed;
    std::vector<KeptEntry> kept;
    // What a later removal still has to do: what could not be removed, and the directories
    // that were not empty yet. In the record's order.
    std::vector<RunEvent> left;
    bool Failed() const;
};

// Removes what the record names. rootDirectory is the installation's root (with a trailing
// backslash); a file or shortcut is removed only below it or below a directory the record
// says the installation created (a shortcut also below the Start menu's Programs folder), and
// only as one of the record's entries of its path tells it was installed.
// progress hears each path as it is removed. What killed runs left in those directories is put
// right first (CopyTargets::RepairAfterKilledRuns); an earlier version they kept of uninstaller,
// the program that removes the installation and goes after it, goes rather than back. A file
// that the records of other installations name stays, and they take it over (SharedFiles.h);
// shared may be null when none can.
RemovalResult RemoveInstallation(const UninstallRecord& record, const std::string& rootDirectory,
                                 const std::function<void(const std::string&)>& progress,
                                 const std::string& uninstaller = {}, SharedFiles* shared = nullptr);

// Removes the directories among entries that are empty now, newest first, with the same
// refusals; those that stay are given back. Nothing is put right or back: this is the last step
// of a removal, after the uninstaller went.
std::vector<RunEvent> RemoveEmptiedDirectories(const std::vector<RunEvent>& entries, const std::string& rootDirectory,
                                               const std::function<void(const std::string&)>& progress);

}  // namespace orvo::uninstall
