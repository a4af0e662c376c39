/*
 * Asks Windows for the running program's path with a buffer that grows until it fits.
 */
#include <windows.h>

#include <string>

#include "pack/ProgramPath.h"

namespace orvo::pack {

std::filesystem::path ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A length equal to the buffer's size means a truncated path.
        if (length < path.size()) return path.substr(0, length);
        path.resize(path.size() * 2);
    }
}

}  // namespace orvo::pack
