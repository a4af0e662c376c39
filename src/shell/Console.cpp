#include "shell/Console.h"

#include "platform/sys/WideTextWin32.h"

namespace orvo {

namespace {

// A standard handle that leads somewhere: a program of the Windows subsystem has none unless
// its starter handed one down.
HANDLE UsableStandardHandle(DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
    return ::GetFileType(handle) == FILE_TYPE_UNKNOWN ? nullptr : handle;
}

}  // namespace

Console::Console() : output_(UsableStandardHandle(STD_OUTPUT_HANDLE)), error_(UsableStandardHandle(STD_ERROR_HANDLE)) {
    if ((output_ && error_) || !::AttachConsole(ATTACH_PARENT_PROCESS)) return;
    attached_ = win32::UniqueFile(::CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!attached_) return;
    if (!output_) output_ = attached_.Get();
    if (!error_) error_ = attached_.Get();
}

// A console shows characters in its own code page (437, 850...), not the process's: it is
// handed them in UTF-16. A pipe or a file gets the process's text as it is, UTF-8 where the
// manifest's code page is granted.
bool Console::Write(HANDLE handle, const std::string& line) {
    if (!handle) return false;
    const std::string text = line + "\r\n";
    DWORD written = 0;
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode)) {
        if (const auto wide = sys::WideFromCodePage(text, CP_ACP))
            return ::WriteConsoleW(handle, wide->data(), static_cast<DWORD>(wide->size()), &written, nullptr) != 0;
    }
    return ::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
}

void ReportOnConsole(const std::string& text, bool unattended) {
    Console console;
    if (!console.Error(text) && !unattended) ::MessageBoxA(nullptr, text.c_str(), "Orvo-Install", MB_OK | MB_ICONERROR);
}

}  // namespace orvo
