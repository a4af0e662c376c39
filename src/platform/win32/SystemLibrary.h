#pragma once
// System DLLs that the program loads itself, by their path in the system directory, and the
// functions it looks up in them: the way to use a DLL that is no KnownDLL, which Windows
// would otherwise look for first in the program's directory (where anyone may have left one).

#include <windows.h>

#include "platform/win32/UniqueHandle.h"

namespace orvo::win32 {

// The DLL of this name in the system directory; no handle when it cannot be loaded.
UniqueModule LoadSystemLibrary(const char* name);

// The named function of a loaded module as the type of its declaration (decltype(&Function)),
// or null when the module has none.
template <typename Function>
Function SystemFunction(HMODULE module, const char* name) {
    // Through void (*)(), the type that converts to every function pointer without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

}  // namespace orvo::win32
