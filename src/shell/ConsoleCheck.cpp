#include "shell/ConsoleCheck.h"

#include "check/CheckReport.h"
#include "shell/Console.h"
#include "shell/ScriptFileChoice.h"
#include "util/OrvoFileAndShellUtil.h"

namespace orvo {

int CheckOnConsole(const CommandLine& commandLine, check::Shipping shipping) {
    Console console;
    const ScriptFileChoice choice = ChooseScriptFile(commandLine.script);
    if (!choice.found) {
        console.Error("No install.script or install.scr beside the installer in " + ProgramDirectory());
        return check::CheckScriptNotFound;
    }
    // The run takes copy sources below the installer's directory, wherever the script lies.
    const check::CheckReport report = check::CheckScriptFile(choice.path, ProgramDirectory(), shipping);
    if (!report.error.empty()) console.Error(report.error);
    for (const std::string& line : report.lines) console.Output(line);
    return report.exitCode;
}

}  // namespace orvo
