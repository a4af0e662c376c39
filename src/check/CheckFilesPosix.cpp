// The checker's file system on Linux: names are found without regard to letter case, part by
// part, since the script names them for Windows.

#include "check/CheckFiles.h"

#include "util/OrvoStringUtil.h"

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace orvo::check {

namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The entry of directory whose name equals name but for letter case; empty when none does.
std::string EntryIgnoringCase(const std::string& directory, const std::string& name) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(directory.empty() ? "." : directory.c_str()),
                                                      ::closedir);
    if (!listing) return {};
    while (const dirent* entry = ::readdir(listing.get())) {
        if (SameText(entry->d_name, name)) return entry->d_name;
    }
    return {};
}

// The parts of a path written with slashes or backslashes.
std::vector<std::string> PathParts(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : path + '/') {
        if (c != '/' && c != '\\') {
            part += c;
        } else if (!part.empty()) {
            parts.push_back(std::move(part));
            part.clear();
        }
    }
    return parts;
}

}  // namespace

bool FileExists(const std::string& path) {
    const std::vector<std::string> parts = PathParts(path);
    if (parts.empty()) return false;
    std::string found = path.starts_with('/') ? "/" : "";
    for (const std::string& part : parts) {
        std::string next = found + part;
        if (!Exists(next)) {
            const std::string entry = EntryIgnoringCase(found, part);
            if (entry.empty()) return false;
            next = found + entry;
        }
        found = next + '/';
    }
    found.pop_back();
    struct stat info {};
    return ::stat(found.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string InstallerDirectoryName(const std::string& directory) {
    const std::unique_ptr<char, void (*)(void*)> full(::realpath(directory.empty() ? "." : directory.c_str(), nullptr),
                                                      std::free);
    if (!full) return {};
    std::string name = std::string("Z:") + full.get();
    for (char& c : name) {
        if (c == '/') c = '\\';
    }
    return name.ends_with('\\') ? name : name + '\\';
}

}  // namespace orvo::check
