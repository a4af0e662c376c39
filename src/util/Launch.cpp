// Opening documents through their association and starting programs.

#include "platform/Errors.h"
#include "platform/sys/Sys.h"
#include "util/OrvoFileAndShellUtil.h"
#include "util/OrvoRegistry.h"
#include "util/OrvoStringUtil.h"

#include <algorithm>

namespace orvo {

namespace {

std::string Quoted(const std::string& text) { return '"' + text + '"'; }

// The placeholder at position stands between double quotes in the template ("%1").
bool IsQuotedPlaceholder(const std::string& command, std::size_t position) {
    return position > 0 && command[position - 1] == '"' && position + 2 < command.size() && command[position + 2] == '"';
}

}  // namespace

std::string FileExtension(std::string_view name) {
    const std::size_t dot = name.find_last_of('.');
    const std::size_t separator = name.find_last_of("\\:");
    if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)) return {};
    return std::string(name.substr(dot));
}

std::string WithoutQuotes(std::string_view name) {
    if (name.starts_with('"')) name.remove_prefix(1);
    if (name.ends_with('"')) name.remove_suffix(1);
    return std::string(name);
}

bool FileOrProgramExists(const std::string& name) {
    if (!FileExtension(name).empty()) return IsPlainFile(name);
    for (const char* extension : {"", ".exe", ".com", ".bat"}) {
        if (IsPlainFile(name + extension)) return true;
    }
    return false;
}

OpenOutcome OpenByAssociation(const std::string& name, const std::string& extension) {
    const std::string bare = WithoutQuotes(name);
    std::string command;
    if (!FindAssociationCommand(Trim(extension).empty() ? FileExtension(bare) : extension, command)) {
        // Quoted: unquoted, a name with blanks would start "C:\My.exe" for "C:\My Files\app".
        return {false, ExecCommandLine(Quoted(bare))};
    }
    const std::size_t placeholder = command.find("%1");
    if (placeholder == std::string::npos) {
        command += ' ' + Quoted(bare);
    } else {
        // A name the script quoted goes in quoted, unless the template quotes it already.
        const bool quote = bare != name && !IsQuotedPlaceholder(command, placeholder);
        ReplaceFirst("%1", command, quote ? Quoted(bare) : bare);
    }
    return {true, ExecCommandLine(command)};
}

unsigned ExecCommandLine(const std::string& commandLine) { return LaunchCommandLine(commandLine, MaxOpenCommandLine); }

unsigned LaunchCommandLine(const std::string& commandLine, std::size_t maxLength) {
    if (commandLine.size() > maxLength) throw OrvoError("CommandLine too long\r" + commandLine);
    return sys::WinExec(commandLine, sys::SwShow);
}

// WinExec gives 0 when the system is out of memory or resources, else a system error number.
std::string LaunchFailure(unsigned launchResult) {
    const std::string text =
        launchResult == 0 ? "out of memory or resources" : sys::SystemErrorDescription(launchResult);
    return "error " + std::to_string(launchResult) + (text.empty() ? "" : ": " + text);
}

std::string ProgramCommandLine(const std::string& directory, const std::string& line) {
    if (line.starts_with('"')) return '"' + directory + line.substr(1);
    const std::size_t end = std::min(line.find_first_of(" \t"), line.size());
    return Quoted(directory + line.substr(0, end)) + line.substr(end);
}

}  // namespace orvo
