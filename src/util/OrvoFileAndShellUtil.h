#pragma once
// Path helpers and the file and shell routines of the installer. Directory strings end in
// exactly one backslash (or are empty) and are joined to names by plain concatenation.

#include <cstdint>
#include <functional>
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

// The copy engine (CopyEngine.cpp).

// A file as a search finds it.
struct TFileInfo {
    bool Found = false;
    std::string Name;  // without directory; empty when not found
    double Date = 0;   // local last-write time, days since 30 December 1899; 1 January 1980 when not found
    std::int32_t Size = 0;
};

// Copy status codes of CopyIfNewer and ExpandFile.
constexpr int CopyDone = 0;          // copied, or not newer; text empty
constexpr int CopyOpenFailed = -1;   // "Can not copy file from:" or "Can not copy file to:", CR, the path
constexpr int CopyFailed = -2;       // "Can not create file:", CR, the target path
constexpr int CopyOutOfMemory = -20;  // "out of memory" (source side) or "Out of memory" (target side)

// The longest path the engine copies from or to; a longer one is refused, never cut.
constexpr std::size_t MaxCopyPathLength = 254;

// Called between the chunks of a large file, so that the window keeps repainting.
using CopyProgress = std::function<void()>;

void GetFileInfo(const std::string& name, TFileInfo& info);
// The source's last-write time is later than the target's; a missing file dates 1 January 1980.
bool IsNewer(const std::string& source, const std::string& target);
// ExpandFile when the source is newer than the target; otherwise nothing, with code 0.
void CopyIfNewer(const std::string& source, const std::string& target, int& code, std::string& text,
                 const CopyProgress& progress = {});
// Copies source to target, expanding a file in the LZ library's compressed format. The target
// is replaced only by a complete copy, which takes the source's last-write time.
void ExpandFile(const std::string& source, const std::string& target, int& code, std::string& text,
                const CopyProgress& progress = {});
// A DOS date and time as days since 30 December 1899, the fraction the time of day.
double DosDateTimeToDateTime(std::uint16_t date, std::uint16_t time);

}  // namespace orvo
