// orvo-check SCRIPT: checks an installation script on Linux, without Wine, the way
// "orvo-install.exe /check" does on Windows.

#include "check/CheckReport.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs("usage: orvo-check SCRIPT\n"
                   "Reports what a run of the installation script would skip or fail on without a word.\n"
                   "Exit code: 0 nothing found, 1 problems found, 2 wrong usage, 4 script not found.\n",
                   stderr);
        return orvo::check::CheckUsageError;
    }
    const orvo::check::CheckReport report = orvo::check::CheckScriptFile(argv[1]);
    if (!report.error.empty()) std::fprintf(stderr, "%s\n", report.error.c_str());
    for (const std::string& line : report.lines) std::printf("%s\n", line.c_str());
    return report.exitCode;
}
