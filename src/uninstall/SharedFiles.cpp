/*
 * Reads the records of the other listed installations once, at construction, and works on those
 * copies in memory. SharedBy looks a path up, HandOver and HandOverDirectory change the copies and
 * mark them, and Save writes the marked ones back, so a change without a later Save is lost. In
 * each copy keys[i] belongs to record.entries[i], and a position found in one is used in the
 * other.
 */
#include "uninstall/SharedFiles.h"

#include <algorithm>

#include "platform/sys/Sys.h"
#include "uninstall/Registration.h"
#include "uninstall/UninstallerFiles.h"
#include "util/CopyTargets.h"
#include "util/OrvoStringUtil.h"

namespace orvo::uninstall {

SharedFiles::SharedFiles(const std::string& uninstaller) {
    for (const std::string& command :
         sys::SubkeyValues("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", "UninstallString")) {
        const std::string other = StartedUninstaller(command);
        if (other.empty() || SameText(other, uninstaller)) continue;
        const auto text = ReadRecordFile(RecordBeside(other));
        std::string error;
        Other read{other, ParseRecord(text.value_or(""), DirectoryPart(other), error), {}, false};
        // A missing file was parsed as empty text above; it is dropped here, as is a text without
        // the header line.
        if (!text || !error.empty()) continue;
        for (const RunEvent& entry : read.record.entries) read.keys.push_back(PathKey(entry.path));
        others_.push_back(std::move(read));
    }
}

const std::string* SharedFiles::SharedBy(const std::string& path) const {
    const std::string key = PathKey(path);
    for (const Other& other : others_) {
        if (std::find(other.keys.begin(), other.keys.end(), key) != other.keys.end()) return &other.uninstaller;
    }
    return nullptr;
}

void SharedFiles::HandOver(const std::string& path, bool newHere, const RunEvent* asLeft) {
    const std::string key = PathKey(path);
    for (Other& other : others_) {
        const auto first = std::find(other.keys.begin(), other.keys.end(), key);
        if (first == other.keys.end()) continue;
        // base() points one past the element found, hence the - 1. For keys a, b, a the first is
        // index 0 and the last index 2; with one entry both are the same.
        const auto last = std::find(other.keys.rbegin(), other.keys.rend(), key).base() - 1;
        RunEvent& firstEntry = other.record.entries[static_cast<std::size_t>(first - other.keys.begin())];
        RunEvent& newest = other.record.entries[static_cast<std::size_t>(last - other.keys.begin())];
        if (newHere) firstEntry.existedBefore = false;
        if (asLeft) {
            newest.size = asLeft->size;
            newest.stamp = asLeft->stamp;
            newest.localStamp = asLeft->localStamp;
        }
        other.changed = other.changed || newHere || asLeft;
    }
}

void SharedFiles::HandOverDirectory(const RunEvent& directory) {
    const std::string key = PathKey(directory.path);
    for (Other& other : others_) {
        const auto below = [&key](const std::string& each) { return each.size() > key.size() && each.starts_with(key); };
        const bool named = std::find(other.keys.begin(), other.keys.end(), key) != other.keys.end();
        if (named || std::none_of(other.keys.begin(), other.keys.end(), below)) continue;
        // At the front, because a removal goes newest first and so reaches the directory after
        // what lies below it. The key goes to the same place to keep the positions equal.
        other.record.entries.insert(other.record.entries.begin(), directory);
        other.keys.insert(other.keys.begin(), key);
        other.changed = true;
    }
}

void SharedFiles::Save() const {
    for (const Other& other : others_) {
        if (other.changed) WriteRecordFile(RecordBeside(other.uninstaller), other.record);
    }
}

}  // namespace orvo::uninstall
