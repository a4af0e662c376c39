#pragma once
// Path helpers and the file and shell routines of the installer. Directory strings end in
// exactly one backslash (or are empty) and are joined to names by plain concatenation.

#include <string>
#include <string_view>
#include <vector>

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
// A path without a drive letter placed on the drive of the Windows directory ("\\Apps" and
// "Apps" both become "C:\\Apps" there), so that it names the same directory whatever drive is
// current later; a path with a drive letter or a network path stays as it is.
std::string PlaceOnWindowsDrive(std::string_view path);
// An absolute path unchanged, any other path under ProgramDirectory().
std::string ResolveProgramPath(std::string_view path);

// Directory status codes of CreateDirectoryTree and CreateSingleDirectory.
constexpr int DirectoryDone = 0;            // done, or nothing to do; text empty
constexpr int DirectoryCreateFailed = -2;   // text: "Unable to create directory " + path
constexpr int DirectoryAlreadyExists = -3;  // text: "Directory already exists"

// Creates path and every missing parent. Fails (-2) unless path is a directory at the end.
void CreateDirectoryTree(const std::string& path, int& code, std::string& text);
// Fills list with path and its parents, deepest first; the last entry gets a drive ("c:"
// for a relative path or one from the root of the current drive).
void ListParentDirectories(const std::string& path, std::vector<std::string>& list);
// Creates one directory whose parent exists.
void CreateSingleDirectory(const std::string& path, int& code, std::string& text);

}  // namespace orvo
