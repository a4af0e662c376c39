// The installer's main routine: reads the command line, then checks the script (/check), or
// runs it in the main window until it closes, or unattended with the window hidden, or as a
// dry run that changes nothing. Its exit code tells how the run ended (script/ExitCodes.h).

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
#include "shell/DryRun.h"
#include "shell/MainForm.h"
#include "util/CommandLine.h"
#include "util/ShortcutWriter.h"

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

    Win32DialogFactory dialogs(app);
    ShortcutWriter.ResolveWithoutUi = line.unattended;  // nobody could answer the shell's search
    TFormMain form(app, dialogs, line.script);
    form.Script->Log = log;
    form.Script->Unattended = line.unattended;
    form.Script->DirectoryAnswer = line.dir;
    form.Script->GroupAnswer = line.group;
    form.Script->DiskLocations = line.disks;
    if (form.Terminated()) return form.ExitCode();
    if (!line.unattended) return RunInWindow(form);
    const int code = form.RunUnattended();
    // An error box the script asked for met nobody: no user stopped the run, an error did.
    return code == ExitCancelled && nobody.AnsweredAbort() ? ExitScriptError : code;
}

// Writes why the run could not go on to the log, when there is one.
void LogFailure(EventLog* log, const std::string& message) {
    if (!log) return;
    log->Write("error: " + message);
    log->Write("exit code " + std::to_string(ExitScriptError));
}

int RunInstaller() {
    const std::vector<std::string> arguments = Arguments();
    const bool unattended = NamesUnattended(arguments);
    std::string error;
    const std::optional<CommandLine> line = ParseCommandLine(arguments, error);
    if (!line) {
        ReportOnConsole(error, unattended);
        return ExitScriptError;
    }
    // A check shows no window: it reports on the console the installer was started from.
    if (line->check) return CheckOnConsole(*line);
    std::unique_ptr<FileEventLog> log;
    if (line->log && !(log = FileEventLog::Create(*line->log, error))) {
        ReportOnConsole("Cannot create the log " + *line->log + ": " + error, unattended);
        return ExitScriptError;
    }
    std::optional<DryRun> dryRun;
    if (line->dryRun) dryRun.emplace(log.get());
    EventLog* events = dryRun ? &dryRun->Log() : log.get();
    if (unattended) {
        // An error inside a window's message goes to the log, never to an error box.
        win32::SetExceptionHandler([events](std::exception_ptr failure) {
            if (events) events->Write("error: " + win32::ExceptionMessage(failure));
        });
    }
    int code = ExitScriptError;
    try {
        code = RunScript(*line, events);
    } catch (...) {
        // The window could not even be made (no display, say): the log still tells why, and an
        // unattended run ends with its exit code instead of an error box nobody answers.
        const std::string message = win32::ExceptionMessage(std::current_exception());
        LogFailure(events, message);
        if (!unattended) throw;
        ReportOnConsole(message, unattended);
        return ExitScriptError;
    }
    if (events) events->Write("exit code " + std::to_string(code));
    return code;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return orvo::win32::Guarded(RunInstaller, ExitScriptError); }
