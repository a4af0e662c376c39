#include "shell/ConsoleCheck.h"

#include "check/CheckReport.h"
#include "platform/sys/AnsiNames.h"
#include "shell/Console.h"
#include "shell/OwnSetup.h"
#include "shell/ScriptFileChoice.h"
#include "util/OrvoFileAndShellUtil.h"

namespace orvo {

namespace {

// Why there is no script to check: only a setup looks for the name an argument gives, in its
// archive alone.
std::string NoScriptText(const CommandLine& commandLine, const std::string& path) {
    if (commandLine.script) return "The setup holds no script file " + path;
    if (OwnSetup::Running()) return "The setup holds no install.script or install.scr";
    return "No install.script or install.scr beside the installer in " + ProgramDirectory();
}

}  // namespace

int CheckOnConsole(const CommandLine& commandLine) {
    Console console;
    const ScriptFileChoice choice = ChooseScriptFile(commandLine.script);
    if (!choice.found) {
        console.Error(NoScriptText(commandLine, choice.path));
        return check::CheckScriptNotFound;
    }
    // The run takes copy sources below the installer's directory, wherever the script lies; a
    // setup's are packed.
    const check::Shipping shipping = OwnSetup::Running() ? check::Shipping::OneFile : check::Shipping::Folder;
    const check::CheckReport report = check::CheckScriptFile(choice.path, sys::LegacyCodePage(), ProgramDirectory(), shipping);
    if (!report.error.empty()) console.Error(report.error);
    for (const std::string& line : report.lines) console.Output(line);
    return report.exitCode;
}

}  // namespace orvo
