#include "shell/Console.h"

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

bool Console::Write(HANDLE handle, const std::string& line) {
    if (!handle) return false;
    const std::string text = line + "\r\n";
    DWORD written = 0;
    return ::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
}

void ReportOnConsole(const std::string& text, bool unattended) {
    Console console;
    if (!console.Error(text) && !unattended) ::MessageBoxA(nullptr, text.c_str(), "Orvo-Install", MB_OK | MB_ICONERROR);
}

}  // namespace orvo
