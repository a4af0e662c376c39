// Limits the search for every DLL that the program or a system DLL loads by name to the
// system directory, before any other code of the program runs. An installer is started from
// a Downloads folder, where a web page can leave a file named like a system DLL, and Windows
// looks in the program's own directory first for every DLL that is no KnownDLL: a planted
// one would run its code inside the program. The statically imported DLLs load before this
// runs, so the program imports only KnownDLLs (tools/known-dll-imports.sh checks it).
//
// Linked into each exe of ours as an object file: nothing refers to it, and a library's
// member that nothing refers to is left out.

#include "platform/win32/SystemLibrary.h"

namespace {

// Looked up, not imported: Windows 7 has the function only with update KB2533623, and there
// an exe that imports it would not start at all.
// Priority 101, the first one a program may use: before every other static constructor.
__attribute__((constructor(101))) void SearchSystemDirectoryOnly() {
    const auto searchOnly = orvo::win32::SystemFunction<decltype(&::SetDefaultDllDirectories)>(
        ::GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories");
    if (searchOnly) searchOnly(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace
