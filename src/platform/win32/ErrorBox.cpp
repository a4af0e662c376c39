#include "platform/win32/ErrorBox.h"

namespace orvo::win32 {

int ShowMessageBox(const std::string& text, UINT flags, const char* caption) {
    // The box disables its owner while it is shown, like every modal window of ours.
    return ::MessageBoxA(::GetActiveWindow(), text.c_str(), caption, flags | MB_TASKMODAL);
}

void ShowErrorBox(const std::string& text) { ShowMessageBox(text, MB_OK | MB_ICONERROR); }

}  // namespace orvo::win32
