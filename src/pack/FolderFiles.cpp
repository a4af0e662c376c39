/*
 * Walks a folder tree and gives its regular files as one sorted list, or throws at the first entry
 * that cannot be packed. Walk lists a directory and hands each entry to Add, which records a file
 * or calls Walk again for a folder. They share open_, the canonical paths of the folders on the
 * current branch, which keeps links from making the walk endless. Names are compared for clashes
 * after the walk, when the whole list is known.
 */
#include "pack/FolderFiles.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "archive/MemberNames.h"
#include "util/Utf8Text.h"
#include "pack/PackPaths.h"
#include "platform/Errors.h"

namespace orvo::pack {

namespace {

namespace fs = std::filesystem;

// The file's last-write time in Unix seconds, within what the ZIP's 32-bit time field holds
// read as signed, as unzip reads it: 1970 to 2038.
std::uint32_t LastWriteTime(const fs::path& path, const std::string& name) {
    std::error_code error;
    const fs::file_time_type time = fs::last_write_time(path, error);
    if (error) throw OrvoError("cannot read the time of " + name + ": " + error.message());
    // The file clock may count from an epoch of its own, so the time is first converted to the
    // system clock, which counts from 1970.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::to_sys(time));
    const std::int64_t unixTime = seconds.time_since_epoch().count();
    // A time in 1969 becomes 0 and one in 2040 becomes 2147483647, instead of wrapping round in
    // the cast.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(unixTime, 0, std::numeric_limits<std::int32_t>::max()));
}

// A name that is not UTF-8 as a message can show it: each byte above 0x7F as \xNN.
std::string Escaped(const std::string& name) {
    std::string shown;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            shown += c;
        } else {
            constexpr const char* Digits = "0123456789ABCDEF";
            // The byte 0xE9 is shown as \xE9: its upper half is 14, the digit E, and its lower
            // half 9.
            shown += std::string("\\x") + Digits[byte >> 4] + Digits[byte & 0xF];
        }
    }
    return shown;
}

class FolderWalk {
public:
    // root_ is declared before open_ and so is set first; open_ then starts with the canonical
    // root, and a link back to the root is caught like one to any other open folder.
    explicit FolderWalk(const fs::path& folder) : root_(Canonical(folder, "the folder")), open_{root_} {}

    std::vector<FolderFile> Files() {
        Walk(root_, "");
        // A directory lists its entries in no fixed order; sorting makes the result independent of
        // it. The order is bytewise, so B.txt comes before a.txt.
        std::sort(files_.begin(), files_.end(),
                  [](const FolderFile& a, const FolderFile& b) { return a.name < b.name; });
        RefuseNameClashes();
        return std::move(files_);
    }

private:
    static fs::path Canonical(const fs::path& path, const std::string& name) {
        std::error_code error;
        fs::path real = fs::canonical(path, error);
        if (error) throw OrvoError(name + " is a link that leads nowhere: " + error.message());
        return real;
    }

    void Walk(const fs::path& directory, const std::string& prefix) {
        std::error_code error;
        // A failed step sets error and ends the loop, and the check after it tells this from a
        // finished listing.
        for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error))
            Add(entry->path(), prefix + PathText(entry->path().filename()));
        if (error)
            throw OrvoError("cannot list " + (prefix.empty() ? PathText(root_) : prefix) + ": " + error.message());
    }

    void Add(const fs::path& path, const std::string& name) {
        // A setup's names are UTF-8 (archive/SetupFormat.h); the bytes of a Linux name in
        // another encoding would give the installer some other name.
        if (!IsUtf8(name))
            throw OrvoError(Escaped(name) + ": the name is not UTF-8, which a setup's names are");
        std::error_code error;
        // symlink_status looks at the link itself, while the status call below follows it to its
        // target.
        if (fs::is_symlink(fs::symlink_status(path, error))) {
            const fs::path target = Canonical(path, name);
            // A link to the root itself passes this test and is refused further down, because
            // open_ holds the root.
            if (!IsWithin(root_, target))
                throw OrvoError(name + " is a link to " + PathText(target) + ", outside the folder");
        }
        const fs::file_status status = fs::status(path, error);
        if (fs::is_regular_file(status)) {
            // The rule the setup's reader holds every member's name to.
            if (const char* fault = archive::NameFault(name)) throw OrvoError(name + ": " + fault);
            // A linked file is listed under the link's name, so one file reached by two names is
            // listed twice.
            files_.push_back({name, path, LastWriteTime(path, name)});
        } else if (fs::is_directory(status)) {
            const fs::path real = Canonical(path, name);
            // With a/x a link to b and b/y a link to a, the walk goes a, a/x, a/x/y and stops
            // there, as a is still open. A link to a folder that is not open is walked under the
            // link's own name.
            if (std::find(open_.begin(), open_.end(), real) != open_.end())
                throw OrvoError(name + " is a link to a folder that holds it");
            open_.push_back(real);
            Walk(path, name + '/');
            open_.pop_back();
        } else {
            throw OrvoError(name + " is neither a file nor a folder" + (error ? ": " + error.message() : ""));
        }
    }

    void RefuseNameClashes() const {
        std::vector<std::pair<std::string, std::size_t>> keyed;  // each file's key and index
        // The index goes along with the key, so that a clash found among the sorted keys leads
        // back to the names as the folder spells them.
        for (std::size_t i = 0; i < files_.size(); ++i) keyed.emplace_back(archive::NameKey(files_[i].name), i);
        std::sort(keyed.begin(), keyed.end());
        std::vector<std::string> sortedKeys;
        for (const auto& [key, index] : keyed) sortedKeys.push_back(key);
        const std::optional<archive::NameClash> clash = archive::FindNameClash(sortedKeys);
        if (!clash) return;
        const std::string& first = files_[keyed[clash->first].second].name;
        const std::string& second = files_[keyed[clash->second].second].name;
        if (clash->asFolder)
            throw OrvoError(first + " is a file, and " + second + " needs a folder of that name: Windows holds one of them");
        throw OrvoError("two files named " + first + " and " + second + " but for letter case: Windows keeps only one of them");
    }

    fs::path root_;
    std::vector<fs::path> open_;  // the directories being walked, outermost first
    std::vector<FolderFile> files_;
};

}  // namespace

std::vector<FolderFile> ListFolderFiles(const std::filesystem::path& folder) { return FolderWalk(folder).Files(); }

}  // namespace orvo::pack
