// The OS services of the Start-menu work on Windows: renaming, pausing, the clock, the
// shell's change notification and the shell's special folders.

#include "platform/sys/Sys.h"
#include "platform/sys/SystemFileSystem.h"
#include "platform/sys/WideTextWin32.h"
#include "platform/win32/UniqueHandle.h"

#include <windows.h>

#include <shlobj.h>

namespace orvo::sys {

std::uint32_t SystemFiles::RenameFile(const std::string& from, const std::string& to) {
    return AtAnyLength(from, to, ::MoveFileA, ::MoveFileW) ? 0 : ::GetLastError();
}

void Pause(unsigned milliseconds) { ::Sleep(milliseconds); }

std::uint64_t Milliseconds() { return ::GetTickCount64(); }

void SystemFiles::NotifyDirectoryChanged(const std::string& directory) {
    ::SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_PATHA, directory.c_str(), nullptr);
}

namespace {

int FolderId(SpecialFolder folder) {
    switch (folder) {
        case SpecialFolder::ProgramFiles: return CSIDL_PROGRAM_FILES;
        case SpecialFolder::ProgramFilesX86: return CSIDL_PROGRAM_FILESX86;
        case SpecialFolder::SystemX86: return CSIDL_SYSTEMX86;
        case SpecialFolder::Profile: return CSIDL_PROFILE;
        case SpecialFolder::Desktop: return CSIDL_DESKTOPDIRECTORY;
        case SpecialFolder::Documents: return CSIDL_PERSONAL;
        case SpecialFolder::StartMenu: return CSIDL_STARTMENU;
        case SpecialFolder::Programs: return CSIDL_PROGRAMS;
        case SpecialFolder::NativeProgramFiles: break;
    }
    return -1;
}

std::string EnvironmentVariable(const char* name) {
    char value[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableA(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(value, length) : std::string{};
}

}  // namespace

std::string SpecialFolderPath(SpecialFolder folder) {
    if (folder == SpecialFolder::NativeProgramFiles) return EnvironmentVariable("ProgramW6432");
    char path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathA(nullptr, FolderId(folder), nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return path;
}

}  // namespace orvo::sys
