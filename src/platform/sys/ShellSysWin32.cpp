// The OS services of the Start-menu work on Windows: renaming, pausing, the clock and the
// shell's change notification.

#include "platform/sys/Sys.h"
#include "platform/win32/UniqueHandle.h"

#include <windows.h>

#include <shlobj.h>

namespace orvo::sys {

std::uint32_t RenameFile(const std::string& from, const std::string& to) {
    return ::MoveFileA(from.c_str(), to.c_str()) ? 0 : ::GetLastError();
}

void Pause(unsigned milliseconds) { ::Sleep(milliseconds); }

std::uint64_t Milliseconds() { return ::GetTickCount64(); }

void NotifyDirectoryChanged(const std::string& directory) {
    ::SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_PATHA, directory.c_str(), nullptr);
}

}  // namespace orvo::sys
