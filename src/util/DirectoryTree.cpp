// Creating a directory together with all its missing parents.

#include "platform/sys/Sys.h"
#include "util/OrvoFileAndShellUtil.h"
#include "util/OrvoStringUtil.h"

#include <algorithm>

namespace orvo {

static std::string UnableToCreate(const std::string& path) { return "Unable to create directory " + path; }

void ListParentDirectories(const std::string& path, std::vector<std::string>& list) {
    list.clear();
    if (Trim(path).empty()) return;
    std::string current = path;
    list.push_back(current);
    int pos = LastPos("\\", current);
    while (pos > 1) {
        current.resize(static_cast<std::size_t>(pos - 1));
        pos = LastPos("\\", current);
        if (pos == 0) current = current.ends_with(':') ? current + "\\" : "c:\\" + current;
        if (pos == 1) current = "c:" + current;
        list.push_back(current);
    }
}

void CreateSingleDirectory(const std::string& path, int& code, std::string& text) {
    if (sys::FileGetAttr(path) != -1) {
        code = DirectoryAlreadyExists;
        text = "Directory already exists";
    } else if (sys::CreateDir(path)) {
        code = DirectoryDone;
        text.clear();
    } else {
        code = DirectoryCreateFailed;
        text = UnableToCreate(path);
    }
}

std::vector<std::string> MissingDirectories(const std::string& path) {
    std::vector<std::string> list;
    const std::string placed = PlaceOnWindowsDrive(path);
    if (placed.empty()) return list;
    // Made absolute first, so that testing for the parents and creating them look at the
    // same drive and directory: a path without a drive is placed on the Windows directory's
    // drive, not on whatever drive happens to be current.
    ListParentDirectories(sys::FullPathName(placed), list);
    std::size_t missing = 0;
    while (missing < list.size() && !sys::DirectoryExists(list[missing])) ++missing;
    // Nothing of the path exists (a drive that is not there): nothing can be created.
    if (missing == list.size()) missing = 0;
    list.resize(missing);
    std::reverse(list.begin(), list.end());
    return list;
}

void CreateDirectoryTree(const std::string& path, int& code, std::string& text) {
    code = DirectoryDone;
    text.clear();
    const std::string placed = PlaceOnWindowsDrive(path);
    if (placed.empty()) return;

    for (const std::string& directory : MissingDirectories(placed)) CreateSingleDirectory(directory, code, text);

    // Whatever the last step said, the tree is only there when the directory is: nothing
    // creatable (a drive that is not there) or a file in the way is a failure.
    if (code != DirectoryCreateFailed && !sys::DirectoryExists(placed)) {
        code = DirectoryCreateFailed;
        text = UnableToCreate(placed);
    }
}

}  // namespace orvo
