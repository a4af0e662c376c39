/*
 * Carries out the program's requests for message boxes, sounds, waiting and the busy cursor by
 * passing them to Win32 and this namespace's helpers, and turns button codes into the caller's
 * answers.
 */
#include "platform/win32/Win32Application.h"

#include "platform/win32/Cursor.h"
#include "platform/win32/ErrorBox.h"
#include "platform/win32/MessagePump.h"

#include <windows.h>

namespace orvo::win32 {

void Win32Application::ProcessMessages() { PumpPendingMessages(); }

// Blocks the thread, and no messages are handled meanwhile.
void Win32Application::Sleep(unsigned milliseconds) { ::Sleep(milliseconds); }

void Win32Application::Beep(std::uint32_t type) { ::MessageBeep(type); }

void Win32Application::ShowMessage(const std::string& text) { ShowMessageBox(text, MB_OK); }

bool Win32Application::Confirm(const std::string& text) {
    // Any result but Yes counts as a refusal.
    return ShowMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

ui::ErrorAnswer Win32Application::AbortRetryIgnore(const std::string& text) {
    switch (ShowMessageBox(text, MB_ABORTRETRYIGNORE | MB_ICONERROR, "Error")) {
        case IDABORT:
            return ui::ErrorAnswer::Abort;
        case IDRETRY:
            return ui::ErrorAnswer::Retry;
        // Also taken for a result that is none of the three buttons.
        default:
            return ui::ErrorAnswer::Ignore;
    }
}

void Win32Application::ShowError(const std::string& text) { ShowErrorBox(text); }

// The qualified name reaches the free function; the plain one would call this method again without
// end.
void Win32Application::SetHourglass(bool busy) { win32::SetHourglass(busy); }

}  // namespace orvo::win32
