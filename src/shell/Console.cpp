#include "shell/Console.h"

#include <windows.h>

namespace orvo {

namespace {

// The standard error handle, attaching to the parent's console first when the program has
// been given none (as a GUI program started from a command prompt); null when there is none.
HANDLE StandardError() {
    HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        if (::AttachConsole(ATTACH_PARENT_PROCESS)) handle = ::GetStdHandle(STD_ERROR_HANDLE);
    }
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

}  // namespace

void ReportOnConsole(const std::string& text) {
    const HANDLE console = StandardError();
    const std::string line = text + "\r\n";
    DWORD written = 0;
    if (console && ::WriteFile(console, line.data(), static_cast<DWORD>(line.size()), &written, nullptr)) return;
    ::MessageBoxA(nullptr, text.c_str(), "Orvo-Install", MB_OK | MB_ICONERROR);
}

}  // namespace orvo
