/*
 * Turns a script file into a printable report and an exit code. The lines are read first, and a
 * failure there ends the check with only the error and its exit code set. Otherwise the
 * installer's directory is settled, CheckScript goes over the lines with it, and its findings are
 * written out ahead of a summary.
 */
#include "check/CheckReport.h"

#include "check/CheckFiles.h"
#include "check/ScriptChecker.h"
#include "platform/Errors.h"
#include "platform/sys/FileSystem.h"
#include "script/ScriptLines.h"

namespace orvo::check {

namespace {

// A failed open and an InOutError while reading both end as false with the reason in error; other
// exceptions pass to the caller.
bool ReadLines(const std::string& path, unsigned legacyCodePage, std::vector<std::string>& lines, std::string& error) {
    std::string openError;
    const auto file = sys::SourceFileSystem().OpenInput(path, openError);
    if (!file) {
        error = path + ": the script file cannot be opened: " + openError;
        return false;
    }
    try {
        ReadScriptLines(*file, lines, legacyCodePage);
    } catch (const InOutError& readError) {
        error = path + ": the script file cannot be read: " + readError.what();
        return false;
    }
    return true;
}

std::string Summary(const std::string& path, std::size_t findings) {
    if (findings == 0) return path + ": no problems found";
    return path + ": " + std::to_string(findings) + (findings == 1 ? " problem" : " problems") + " found";
}

}  // namespace

CheckReport CheckScriptFile(const std::string& path, unsigned legacyCodePage,
                            const std::optional<std::string>& programDirectory, Shipping shipping,
                            const FileLookup& packedFile) {
    CheckReport report;
    std::vector<std::string> lines;
    if (!ReadLines(path, legacyCodePage, lines, report.error)) {
        report.exitCode = CheckScriptNotFound;
        return report;
    }
    // The separator stays on: "disk/a.txt" gives "disk/", while a bare "a.txt" gives an empty
    // string, meaning the current directory.
    const std::string directory = programDirectory.value_or(DirectoryPart(path));
    const ScriptPlace place{directory, InstallerDirectoryName(directory), shipping, packedFile};
    const std::vector<Finding> findings = CheckScript(lines, &place);
    for (const Finding& finding : findings) {
        report.lines.push_back(path + ':' + std::to_string(finding.line) + ": " + finding.text);
    }
    report.lines.push_back(Summary(path, findings.size()));
    report.exitCode = findings.empty() ? CheckPassed : CheckFoundProblems;
    return report;
}

}  // namespace orvo::check
