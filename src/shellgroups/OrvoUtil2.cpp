/*
 * Looks up folder paths in the registry afresh on each call, then lists or creates directories
 * below them. Listing uses the lookup that yields an empty string, creation the one that throws,
 * so a new group's path is never built on an empty folder.
 */
#include "shellgroups/OrvoUtil2.h"

#include "platform/Errors.h"
#include "platform/sys/Sys.h"
#include "util/OrvoRegistry.h"

namespace orvo {

namespace {

const std::string ShellFoldersKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

}  // namespace

std::string ShellFolder(const std::string& name) {
    TOrvoRegistry registry(sys::RegistryRoot::CurrentUser);
    if (!registry.OpenKeyReadOnly(ShellFoldersKey))
        throw RegistryError("Folder key \"" + ShellFoldersKey + "\" not found");
    std::string folder = registry.ReadString(name);
    if (folder.empty()) throw RegistryError("\"" + name + "\" item not found in registry");
    return folder;
}

std::string ShellFolderPath(const std::string& name) {
    TOrvoRegistry registry(sys::RegistryRoot::CurrentUser);
    // The result can be ignored: if the key does not open, the read below yields the empty string
    // callers test for.
    registry.OpenKeyReadOnly(ShellFoldersKey);
    return registry.ReadString(name);
}

std::string ProgramsFolder() { return ShellFolderPath("Programs"); }

void ListProgramGroups(std::vector<std::string>& list) {
    list.clear();
    const std::string folder = ProgramsFolder();
    // Without a Programs folder there is nothing to list; "\*.*" would search the current
    // drive's root instead.
    if (folder.empty()) return;
    // "D:\" becomes "D:\*.*" and "D:\Menu" becomes "D:\Menu\*.*", without a doubled backslash.
    const std::string pattern = folder + (folder.back() == '\\' ? "*.*" : "\\*.*");
    for (const sys::FoundEntry& entry : sys::FindEntries(pattern)) {
        if (entry.name == "." || entry.name == ".." || !(entry.attributes & sys::AttributeDirectory)) continue;
        list.push_back(entry.name);
    }
}

bool CreateProgramGroup(const std::string& name, std::string* created) {
    const std::string path = ShellFolder("Programs") + "\\" + name;
    // -1 means the name is free. An existing directory gives true, a plain file false; both leave
    // created untouched.
    if (sys::FileGetAttr(path) != -1) return sys::DirectoryExists(path);
    if (!sys::CreateDir(path)) return false;
    if (created) *created = path;
    return true;
}

}  // namespace orvo
