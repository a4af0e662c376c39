#pragma once
// Path helpers and the file and shell routines of the installer. Directory strings end in
// exactly one backslash (or are empty) and are joined to names by plain concatenation.

#include <string>
#include <string_view>

namespace orvo {

// path with one trailing backslash; empty when path is empty or blank.
std::string AddBackslash(std::string_view path);
// Directory of the running executable, with a trailing backslash.
std::string ProgramDirectory();
// The Windows directory and the system directory, with a trailing backslash (empty when the
// system does not deliver them).
std::string WindowsDirectory();
std::string SystemDirectory();
// path names a drive ("x:..."), a network share or the root of the current drive ("\..."),
// also behind one leading double quote.
bool IsAbsolutePath(std::string_view path);
// An absolute path unchanged, any other path under ProgramDirectory().
std::string ResolveProgramPath(std::string_view path);

}  // namespace orvo
