#pragma once
// The folders under %TEMP% that the uninstaller's temporary copies run from, one per removal:
// orvo-uninstall-<id of the removal's first step>, holding the copy uninstall.exe alone. A
// standard user cannot have Windows delete them at the next start, so the next removal or
// installation removes those whose removal has ended.

#include <cstdint>
#include <string>

namespace orvo::uninstall {

// The folder (without a trailing backslash) for the copy of the removal in this process.
std::string TemporaryCopyFolder(std::uint32_t firstStep);

// Removes each such folder whose first step has ended, with the copy in it. A folder that holds
// anything else, or whose name is not exactly ours, is not ours and stays.
void RemoveEndedCopies();

}  // namespace orvo::uninstall
