#pragma once
// The script file as the installer sees it: its lines, and which of them are command lines.
// The run loads a script through these, and so does the script checker.

#include "platform/sys/Sys.h"

#include <string>
#include <vector>

namespace orvo {

// Reads the whole file into lines, its text decoded as util/WrittenText.h says (a script that is
// not UTF-8 is in legacyCodePage): a line ends at a carriage return, optionally followed by
// a line feed (a lone line feed ends nothing); code 26 ends the file. Each line is trimmed of
// codes 0 to 32 and kept, empty or not. Throws InOutError when reading fails.
void ReadScriptLines(sys::InputFile& file, std::vector<std::string>& lines, unsigned legacyCodePage);

// A line that begins with "<" and ends with ">" is a command line; its text stands between.
inline bool IsCommandLine(const std::string& line) {
    return line.size() >= 2 && line.front() == '<' && line.back() == '>';
}

// The separator of the fields of a parameter line, as the engine is created with it.
constexpr char DefaultFieldSeparator = ',';

// The n-th field of a parameter line, counted from 1 and trimmed; the whole line is field 1
// when it has no separator; empty for n of 0 or below, and for a field that is not there.
std::string ScriptField(int n, const std::string& line, char separator);

}  // namespace orvo
