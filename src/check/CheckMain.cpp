// orvo-check [--program-dir DIR] [--codepage N] SCRIPT: checks an installation script on Linux,
// without Wine, the way "orvo-install.exe /check" does on Windows.

#include "check/CheckReport.h"
#include "util/WrittenText.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

// An option left out stays empty, which lets Parse notice a repeated one and lets main fall back
// on a default.
struct Arguments {
    std::optional<std::string> programDirectory;
    std::optional<unsigned> codePage;
    std::string script;
};

// The directory as the checker's file functions take it: ending in its separator.
std::string WithSeparator(std::string directory) {
    if (!directory.ends_with('/') && !directory.ends_with('\\')) directory += '/';
    return directory;
}

std::optional<Arguments> Parse(int argc, char** argv) {
    Arguments arguments;
    int next = 1;
    // An option needs its value and one more argument after that for the script. With "--codepage
    // 1250 a.txt" argc is 4: next 1 enters, since 3 < 4, and next 3 stops the loop with the script
    // left over.
    for (; next + 2 < argc; next += 2) {
        const std::string_view option = argv[next];
        // An option given a second time finds its field filled, matches neither branch and ends in
        // the usage error.
        if (option == "--program-dir" && !arguments.programDirectory) {
            arguments.programDirectory = WithSeparator(argv[next + 1]);
        } else if (option == "--codepage" && !arguments.codePage) {
            arguments.codePage = orvo::CodePageNumber(argv[next + 1]);
            if (!arguments.codePage) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // Exactly one argument may remain. The count is tested first, so that argv[next] is not read
    // as a string when no argument was given; the '-' test then refuses an option standing alone
    // where the script belongs.
    if (argc != next + 1 || argv[next][0] == '-') return std::nullopt;
    arguments.script = argv[next];
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Arguments> arguments = Parse(argc, argv);
    if (!arguments) {
        std::fputs("usage: orvo-check [--program-dir DIR] [--codepage N] SCRIPT\n"
                   "Reports what a run of the installation script would skip or fail on without a word.\n"
                   "Copy sources are looked for below the installer's directory: DIR, or the script's own\n"
                   "directory (the installer sits beside its script).\n"
                   "A script that is not UTF-8 (nor UTF-16 with its mark) is read in the legacy Windows\n"
                   "code page N of its users, as the installer reads it there: 1252 unless given.\n"
                   "Exit code: 0 nothing found, 1 problems found, 2 wrong usage, 4 script not found.\n",
                   stderr);
        return orvo::check::CheckUsageError;
    }
    // The directory is passed on still optional, because CheckScriptFile derives the default from
    // the script's path.
    const orvo::check::CheckReport report =
        orvo::check::CheckScriptFile(arguments->script, arguments->codePage.value_or(orvo::WesternCodePage),
                                     arguments->programDirectory);
    // The reason for a failure goes to stderr and the findings to stdout, so redirected output
    // holds the report alone.
    if (!report.error.empty()) std::fprintf(stderr, "%s\n", report.error.c_str());
    for (const std::string& line : report.lines) std::printf("%s\n", line.c_str());
    return report.exitCode;
}
