#pragma once
// orvo-pack's command line and its run: an installation folder packed into a one-file setup.
//   orvo-pack [--stub STUB] [--codepage N] [--force] -o OUT DIR

#include <filesystem>
#include <string>
#include <vector>

namespace orvo::pack {

constexpr int PackDone = 0;
constexpr int PackScriptFindings = 1;  // the script checker found something; nothing was written
constexpr int PackFailed = 2;          // wrong usage, or a file could not be read or written

// Packs what the arguments (without the program's name) say, tells what it packed on the
// standard output and failures on the standard error, and gives the exit code. program is
// this program's path, beside which the default stub lies.
int RunPackCommand(const std::vector<std::string>& arguments, const std::filesystem::path& program);

}  // namespace orvo::pack
