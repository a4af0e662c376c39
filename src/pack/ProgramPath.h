#pragma once
// Where the running program's own file is, to find the stub beside it.

#include <filesystem>

namespace orvo::pack {

// The running program's path; empty when the system cannot tell.
std::filesystem::path ProgramPath();

}  // namespace orvo::pack
