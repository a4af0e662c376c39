#include "shell/ConsoleCheck.h"

#include "check/CheckReport.h"
#include "platform/win32/UniqueHandle.h"
#include "shell/ScriptFileChoice.h"
#include "util/CommandLine.h"
#include "util/OrvoFileAndShellUtil.h"
#include "util/OrvoStringUtil.h"

#include <windows.h>

#include <algorithm>

namespace orvo {

namespace {

// A standard handle that leads somewhere: a program of the Windows subsystem has none unless
// its starter handed one down (a pipe or a file; Wine hands down the Linux shell's).
HANDLE UsableStandardHandle(DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
    return ::GetFileType(handle) == FILE_TYPE_UNKNOWN ? nullptr : handle;
}

// Where the report goes: the standard output and error handed down, or else the console of
// the process that started the installer (cmd.exe, PowerShell), attached for the purpose.
class Console {
public:
    Console() : output_(UsableStandardHandle(STD_OUTPUT_HANDLE)), error_(UsableStandardHandle(STD_ERROR_HANDLE)) {
        if ((output_ && error_) || !::AttachConsole(ATTACH_PARENT_PROCESS)) return;
        attached_ = win32::UniqueFile(::CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                                    nullptr));
        if (!attached_) return;
        if (!output_) output_ = attached_.Get();
        if (!error_) error_ = attached_.Get();
    }

    void Output(const std::string& line) { Write(output_, line); }
    void Error(const std::string& line) { Write(error_, line); }

private:
    static void Write(HANDLE handle, const std::string& line) {
        if (!handle) return;
        const std::string text = line + "\r\n";
        DWORD written = 0;
        ::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }

    win32::UniqueFile attached_;
    HANDLE output_;
    HANDLE error_;
};

}  // namespace

bool AsksForCheck(const std::vector<std::string>& arguments) {
    return std::any_of(arguments.begin(), arguments.end(),
                       [](const std::string& argument) { return SameText(argument, "/check"); });
}

int CheckOnConsole(const std::vector<std::string>& arguments) {
    Console console;
    std::string error;
    const auto commandLine = ParseCommandLine(arguments, error);
    if (!commandLine) {
        console.Error(error);
        return check::CheckUsageError;
    }
    const ScriptFileChoice choice = ChooseScriptFile(commandLine->script);
    if (!choice.found) {
        console.Error("No install.script or install.scr beside the installer in " + ProgramDirectory());
        return check::CheckScriptNotFound;
    }
    const check::CheckReport report = check::CheckScriptFile(choice.path);
    if (!report.error.empty()) console.Error(report.error);
    for (const std::string& line : report.lines) console.Output(line);
    return report.exitCode;
}

}  // namespace orvo
