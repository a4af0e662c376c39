// The installer's main routine: reads the command line, then checks the script (/check), or
// runs it in the main window until it closes, or unattended without a window, or as a dry run
// that changes nothing. Its exit code tells how the run ended (script/ExitCodes.h).

#include "dialogs/Win32DialogFactory.h"
#include "platform/Errors.h"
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
#include "shell/OwnSetup.h"
#include "shell/RemovalForm.h"
#include "shell/ScriptFileChoice.h"
#include "shell/WindowlessRun.h"
#include "uninstall/InstallationRecorder.h"
#include "uninstall/UninstallRecord.h"
#include "uninstall/UninstallRun.h"
#include "uninstall/UninstallerFiles.h"
#include "util/CommandLine.h"
#include "util/IntegerText.h"
#include "util/OrvoFileAndShellUtil.h"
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

// The application services a run talks to the user through: the windows' or, unattended,
// nobody's; logged when there is a log.
class RunApplication {
public:
    RunApplication(bool unattended, EventLog* log) {
        ui::Application& answering = unattended ? static_cast<ui::Application&>(nobody_) : windows_;
        if (log) logging_.emplace(answering, *log);
        app_ = logging_ ? &*logging_ : &answering;
    }
    ui::Application& App() { return *app_; }
    bool AnsweredAbort() const { return nobody_.AnsweredAbort(); }

private:
    win32::Win32Application windows_;
    UnattendedApplication nobody_;
    std::optional<LoggingApplication> logging_;
    ui::Application* app_ = nullptr;
};

// What the command line tells the engine, in a window or without one.
void PrepareScript(TOrvoScript& script, const CommandLine& line, EventLog* log, DryRun* dryRun,
                   uninstall::InstallationRecorder& recorder) {
    if (dryRun) {
        script.Uninstaller = &dryRun->Uninstaller();
    } else {
        script.Events = &recorder;
        script.Uninstaller = &recorder;
    }
    script.Log = log;
    script.Unattended = line.unattended;
    script.DirectoryAnswer = line.dir;
    script.GroupAnswer = line.group;
    script.DiskLocations = line.disks;
    script.KeepWhenEndedEarly = line.keep;
}

int RunScript(const CommandLine& line, EventLog* log, DryRun* dryRun, const OwnSetup& setup) {
    const win32::OleSession ole;  // the shell's shortcut object needs OLE on this thread
    RunApplication run(line.unattended, log);
    ui::Application& app = run.App();

    // Outlives the run it records; its uninstaller is the installer's own program, never a file
    // of the setup's archive.
    uninstall::InstallationRecorder recorder(log, [&setup] { return setup.OpenProgram(); });
    Win32DialogFactory dialogs(app);
    ShortcutWriter.ResolveWithoutUi = line.unattended;  // nobody could answer the shell's search
    if (!line.unattended) {
        TFormMain form(app, dialogs, line.script);
        PrepareScript(*form.Script, line, log, dryRun, recorder);
        return form.Terminated() ? form.ExitCode() : RunInWindow(form);
    }
    WindowlessRun windowless(app, dialogs);
    PrepareScript(windowless.Script, line, log, dryRun, recorder);
    const int code = windowless.Run(line.script);
    // An error box the script asked for met nobody: no user stopped the run, an error did.
    return code == ExitCancelled && run.AnsweredAbort() ? ExitScriptError : code;
}

// Writes why the run could not go on to the log, when there is one.
void LogFailure(EventLog* log, const std::string& message) {
    if (!log) return;
    log->Write("error: " + message);
    log->Write("exit code " + std::to_string(ExitScriptError));
}

// An uninstaller started without a switch, beside its record and no script, removes.
bool StartedAsUninstaller(const CommandLine& line) {
    if (line.script || line.check) return false;
    return !ChooseScriptFile(std::nullopt).found &&
           sys::FileGetAttr(uninstall::RecordBeside(sys::ModuleFileName())) != -1;
}

// Interactive, the removal shows what it removes in a window of the installer's look; a dry
// one tells on the console and in the log what it would remove. It leaves the current directory
// it was started in (the installation's folder, from a prompt there): a process's current
// directory cannot be removed.
int RemoveInstallation(const CommandLine& line, EventLog* log) {
    char system[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryA(system, MAX_PATH);
    if (length > 0 && length < MAX_PATH) ::SetCurrentDirectoryA(system);
    RunApplication run(line.unattended, log);
    std::optional<TFormRemoval> form;
    if (!line.unattended) form.emplace(run.App());
    return uninstall::RemoveInstallationOf(sys::ModuleFileName(),
                                           {run.App(), log, line.unattended, form ? &*form : nullptr, line.dryRun});
}

// The uninstaller's temporary copy finishes what the uninstaller could not do to itself.
int FinishRemoval(const CommandLine& line) {
    const auto firstStep = static_cast<std::uint32_t>(ParseInteger(line.waitFor.value_or("0")).value_or(0));
    return uninstall::FinishRemoval(*line.finishUninstall, firstStep);
}

// Tells why the run ends before its script, in the log and, unless a dry run's log is the console
// already, in a box or, unattended, on the console.
int TellFailure(const std::string& message, EventLog* log, bool unattended, bool logOnConsole) {
    LogFailure(log, message);
    if (logOnConsole) return ExitScriptError;
    if (unattended) {
        ReportOnConsole(message, unattended);
    } else {
        win32::Win32Application().ShowError(message);
    }
    return ExitScriptError;
}

// A damaged setup, or an installer that cannot read its own file and so cannot tell whether it
// is one, changes nothing: it says which, and why.
std::optional<std::string> WhyNotToStart(const OwnSetup& setup) {
    if (!setup.Unreadable().empty()) return UnreadableSetupMessage + setup.Unreadable();
    if (setup.Damaged()) return std::string(DamagedSetupMessage);
    return std::nullopt;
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
    // A check shows no window: it reports on the console the installer was started from. A
    // setup's check reads the script its archive holds and finds the files it holds.
    if (line->check) {
        const OwnSetup setup;
        if (const std::optional<std::string> refusal = WhyNotToStart(setup))
            return TellFailure(*refusal, nullptr, true, false);
        return CheckOnConsole(*line);
    }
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
    if (line->finishUninstall) return FinishRemoval(*line);
    const OwnSetup setup;
    if (const std::optional<std::string> refusal = WhyNotToStart(setup))
        return TellFailure(*refusal, events, unattended, dryRun.has_value());
    const bool removing = line->uninstall || StartedAsUninstaller(*line);
    int code = ExitScriptError;
    try {
        code = removing ? RemoveInstallation(*line, events) : RunScript(*line, events, dryRun ? &*dryRun : nullptr, setup);
    } catch (const DamagedSetupError&) {
        // A member read back other than it was packed: the run, undone already, ends as one
        // refused at its start does.
        return TellFailure(DamagedSetupMessage, events, unattended, dryRun.has_value());
    } catch (...) {
        // The window could not even be made (no display, say): the log still tells why, and an
        // unattended run ends with its exit code instead of an error box nobody answers.
        const std::string message = win32::ExceptionMessage(std::current_exception());
        if (!unattended) {
            LogFailure(events, message);
            throw;
        }
        return TellFailure(message, events, unattended, dryRun.has_value());
    }
    if (events) events->Write("exit code " + std::to_string(code));
    return code;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return orvo::win32::Guarded(RunInstaller, ExitScriptError); }
