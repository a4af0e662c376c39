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

// A UTF-8 value may take three bytes a character: the room grows to what it needs.
std::string EnvironmentVariable(const char* name) {
    std::string value(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = ::GetEnvironmentVariableA(name, value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) return {};
        if (length < value.size()) return value.substr(0, length);
        value.resize(length);
    }
}

}  // namespace

std::string SpecialFolderPath(SpecialFolder folder) {
    if (folder == SpecialFolder::NativeProgramFiles) return EnvironmentVariable("ProgramW6432");
    // Asked in UTF-16: the ANSI call returns no more bytes than MAX_PATH, which a path of
    // MAX_PATH characters in UTF-8 may exceed.
    wchar_t path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, FolderId(folder), nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return CodePageFromWide(path, CP_ACP).value_or(std::string());
}

}  // namespace orvo::sys
