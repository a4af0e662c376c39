#pragma once
// Reading directories for the directory list box.

#include <string>
#include <vector>

namespace orvo::win32 {

// "C:\Apps\Sub" as {"C:\", "Apps", "Sub"}; the path is made absolute first.
std::vector<std::string> PathLevels(const std::string& directory);

// The first count levels joined again: {"C:\", "Apps", "Sub"}, 2 gives "C:\Apps".
std::string JoinPathLevels(const std::vector<std::string>& levels, std::size_t count);

// The visible subdirectories of directory, sorted without regard to case. Throws InOutError
// with the system's error code when the directory cannot be read.
std::vector<std::string> Subdirectories(const std::string& directory);

// directory, or its nearest parent that exists; the drive root when none does.
std::string NearestExistingDirectory(const std::string& directory);

}  // namespace orvo::win32
