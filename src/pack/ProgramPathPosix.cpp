/*
 * Reads the running program's path from the link Linux keeps under /proc.
 */
#include "pack/ProgramPath.h"

namespace orvo::pack {

std::filesystem::path ProgramPath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

}  // namespace orvo::pack
