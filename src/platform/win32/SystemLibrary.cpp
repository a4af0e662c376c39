/*
 * Builds a DLL's full path from the system directory and loads it from there.
 */
#include "platform/win32/SystemLibrary.h"

#include <string>

namespace orvo::win32 {

UniqueModule LoadSystemLibrary(const char* name) {
    char directory[MAX_PATH];
    const UINT length = ::GetSystemDirectoryA(directory, MAX_PATH);
    // MAX_PATH or more is the size needed, not a copied length.
    if (length == 0 || length >= MAX_PATH) return UniqueModule();
    const std::string path = std::string(directory, length) + "\\" + name;
    return UniqueModule(::LoadLibraryA(path.c_str()));
}

}  // namespace orvo::win32
