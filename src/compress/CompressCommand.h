#pragma once
// orvo-compress's command line: which files to compress where, and the run over them.
//   orvo-compress [-r] FILE...    each FILE into FILE_ (with -r: its extension's last
//                                 character replaced by '_')
//   orvo-compress -o OUT FILE     FILE into OUT

#include <string>
#include <vector>

namespace orvo {

constexpr int CompressDone = 0;
constexpr int CompressFileFailed = 1;  // a file could not be read or written; each is named
constexpr int CompressUsageError = 2;

// Compresses what the arguments (without the program's name) say, tells failures on the
// standard error and gives the exit code.
int RunCompressCommand(const std::vector<std::string>& arguments);

}  // namespace orvo
