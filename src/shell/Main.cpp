// The installer's main routine: reads the command line, then checks the script (/check), or
// runs it in the main window until it closes, or unattended with the window hidden. Its exit
// code tells how the run ended (script/ExitCodes.h).

#include "dialogs/Win32DialogFactory.h"
#include "platform/win32/ExceptionHandler.h"
#include "platform/win32/MessagePump.h"
#include "platform/win32/OleSession.h"
#include "platform/win32/Win32Application.h"
#include "script/ExitCodes.h"
#include "script/LoggingApplication.h"
#include "script/UnattendedApplication.h"
#include "shell/Console.h"
#include "shell/ConsoleCheck.h"
#include "shell/MainForm.h"
#include "util/CommandLine.h"

#include <windows.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace orvo;

std::vector<std::string> Arguments() { return std::vector<std::string>(__argv + 1, __argv + __argc); }

// Shows the window and runs its messages until it closes; the run starts from its timer.
int RunInWindow(TFormMain& form) {
    ::ShowWindow(form.Handle(), SW_SHOW);
    win32::RunMessageLoop();
    return form.ExitCode();
}

int RunScript(const CommandLine& line, EventLog* log) {
    const win32::OleSession ole;  // the shell's shortcut object needs OLE on this thread
    win32::Win32Application windows;
    UnattendedApplication nobody;
    ui::Application& answering = line.unattended ? static_cast<ui::Application&>(nobody) : windows;
    std::optional<LoggingApplication> logging;
    if (log) logging.emplace(answering, *log);
    ui::Application& app = logging ? static_cast<ui::Application&>(*logging) : answering;

    Win32DialogFactory dialogs;
    TFormMain form(app, dialogs, line.script);
    form.Script->Log = log;
    form.Script->Unattended = line.unattended;
    form.Script->DirectoryAnswer = line.dir;
    form.Script->GroupAnswer = line.group;
    form.Script->DiskLocations = line.disks;
    if (form.Terminated()) return form.ExitCode();
    return line.unattended ? form.RunUnattended() : RunInWindow(form);
}

int RunInstaller() {
    std::string error;
    const std::optional<CommandLine> line = ParseCommandLine(Arguments(), error);
    if (!line) {
        ReportOnConsole(error);
        return ExitScriptError;
    }
    // A check shows no window: it reports on the console the installer was started from.
    if (line->check) return CheckOnConsole(*line);
    std::unique_ptr<FileEventLog> log;
    if (line->log && !(log = FileEventLog::Create(*line->log, error))) {
        ReportOnConsole("Cannot create the log " + *line->log + ": " + error);
        return ExitScriptError;
    }
    int code = ExitScriptError;
    try {
        code = RunScript(*line, log.get());
    } catch (...) {
        // The window could not even be made (no display, say): the log still tells why.
        if (log) {
            log->Write("error: " + win32::ExceptionMessage(std::current_exception()));
            log->Write("exit code " + std::to_string(ExitScriptError));
        }
        throw;
    }
    if (log) log->Write("exit code " + std::to_string(code));
    return code;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return orvo::win32::Guarded(RunInstaller, ExitScriptError); }
