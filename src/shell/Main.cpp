// The installer's main routine: creates the main window and runs the message loop until the
// window closes.

#include "dialogs/Win32DialogFactory.h"
#include "platform/win32/ExceptionHandler.h"
#include "platform/win32/MessagePump.h"
#include "platform/win32/OleSession.h"
#include "shell/MainForm.h"

#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::optional<std::string> FirstArgument() {
    if (__argc < 2) return std::nullopt;
    return std::string(__argv[1]);
}

int RunInstaller() {
    const orvo::win32::OleSession ole;
    orvo::win32::Win32Application app;
    orvo::Win32DialogFactory dialogs;
    orvo::TFormMain FormMain(app, dialogs, FirstArgument());
    if (FormMain.Terminated()) return 0;
    ::ShowWindow(FormMain.Handle(), SW_SHOW);
    return orvo::win32::RunMessageLoop();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return orvo::win32::Guarded(RunInstaller, 1); }
