// Opening documents by their association, and running programs that lie beside the
// installer. Neither waits for what it starts.

#include "script/OrvoScript3.h"

#include "util/OrvoFileAndShellUtil.h"
#include "util/OrvoStringUtil.h"

namespace orvo {

namespace {

// A name in double quotes is tested without them: no file name holds a quote.
bool QuotedFileOrProgramExists(const std::string& name) { return FileOrProgramExists(WithoutQuotes(name)); }

// A line in double quotes gets the base directory inside its opening quote.
std::string NameToOpen(const std::string& base, const std::string& line) {
    if (IsAbsolutePath(line)) return line;
    if (line.starts_with('"')) return '"' + base + line.substr(1);
    return base + line;
}

}  // namespace

void TOrvoScript::LogOpened(const std::string& name, const OpenOutcome& outcome) {
    if (!LaunchSucceeded(outcome.launchResult)) {
        return LogEvent("not opened: " + name + " (" + LaunchFailure(outcome.launchResult) + ")");
    }
    LogEvent("opened: " + name + (outcome.associated ? " (by its association)" : " (started itself)"));
    Report({RunEvent::Kind::Started, name});
}

// The first option present names the base directory; without one, a relative name is taken
// as it stands, relative to the current directory.
void TOrvoScript::DoOpenFile(std::string& line, bool& IsCommand, int& ReadResult) {
    std::string base;
    if (ContainsText("-sourcedir", line)) {
        base = SourceDir;
    } else if (ContainsText("-targetdir", line)) {
        base = TargetDir;
    } else if (ContainsText("-windir", line)) {
        base = WindowsDirectory();
    } else if (ContainsText("-systemdir", line)) {
        base = SystemDirectory();  // SysWOW64's files for a 32-bit exe on 64-bit Windows
    }
    ReadLine(line, IsCommand, ReadResult);
    while (!IsCommand && ReadResult == ReadOk && !StopRequested) {
        const std::string name = NameToOpen(base, line);
        // Nobody can put the file there during an unattended run: it goes on without it.
        if (FindOrAskUser(QuotedFileOrProgramExists, name, !Unattended, "To be opened file does not exist: ")) {
            LogOpened(name, OpenByAssociation(name, ""));
        }
        if (StopRequested) return;
        ReadLine(line, IsCommand, ReadResult);
    }
}

// A program that cannot be started is not reported.
void TOrvoScript::DoRun(std::string& line, bool& IsCommand, int& ReadResult) {
    ReadLine(line, IsCommand, ReadResult);
    while (!IsCommand && ReadResult == ReadOk) {
        const std::string commandLine = ProgramCommandLine(ProgramDir, line);
        const unsigned launched = LaunchCommandLine(commandLine, MaxRunCommandLine);
        LogEvent(LaunchSucceeded(launched) ? "started: " + commandLine
                                           : "not started: " + commandLine + " (" + LaunchFailure(launched) + ")");
        if (LaunchSucceeded(launched)) Report({RunEvent::Kind::Started, commandLine});
        ReadLine(line, IsCommand, ReadResult);
    }
}

}  // namespace orvo
