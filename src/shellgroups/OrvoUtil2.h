#pragma once
// The Start menu's program groups: directories directly under the current user's Programs
// folder, which the registry's per-user Shell Folders key names.

#include <string>
#include <vector>

namespace orvo {

// The path stored under the value name in the per-user Shell Folders key. Throws RegistryError
// when the key cannot be opened or the value is missing or empty.
std::string ShellFolder(const std::string& name);
// The path stored under the value name, or the empty string when the key or value is missing.
std::string ShellFolderPath(const std::string& name);
// The Programs folder's path, or the empty string when the key or value is missing.
std::string ProgramsFolder();
// The names of the Programs folder's subdirectories, in the file system's order.
void ListProgramGroups(std::vector<std::string>& list);
// Creates the group's directory, one level, unless something of that name exists. A failure
// to create it raises nothing; registry errors of ShellFolder pass through. True when the
// group's directory is there afterwards; created (when given) receives the directory when
// this call made it.
bool CreateProgramGroup(const std::string& name, std::string* created = nullptr);

}  // namespace orvo
