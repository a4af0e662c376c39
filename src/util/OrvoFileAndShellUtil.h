#pragma once
// Path helpers and the file and shell routines of the installer. Directory strings end in
// exactly one backslash (or are empty) and are joined to names by plain concatenation.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvo {

namespace sys {
class FileReader;
}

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
// path (placed on the Windows directory's drive when it has none) and those of its parents
// that are not there, outermost first: what CreateDirectoryTree creates.
std::vector<std::string> MissingDirectories(const std::string& path);
// Fills list with path and its parents, deepest first; the last entry gets a drive ("c:"
// for a relative path or one from the root of the current drive).
void ListParentDirectories(const std::string& path, std::vector<std::string>& list);
// Creates one directory whose parent exists.
void CreateSingleDirectory(const std::string& path, int& code, std::string& text);

// The copy engine (CopyEngine.cpp). It reads its sources through the run's sources
// (sys::SourceFileSystem: a setup's archive first) and looks up and writes its targets through
// the process's file system, which never shows the archive.

// A file as a search finds it.
struct TFileInfo {
    bool Found = false;
    std::string Name;  // without directory; empty when not found
    double Date = 0;   // local last-write time, days since 30 December 1899; 1 January 1980 when not found
    std::int32_t Size = 0;
    bool Directory = false;  // what was found is a directory
};

// The date of a file that is not there: 1 January 1980 00:00, the earliest a DOS date holds.
constexpr double MissingFileDate = 29221.0;

// Copy status codes of CopyIfNewer and ExpandFile.
constexpr int CopyDone = 0;          // copied, or not newer; text empty
constexpr int CopyOpenFailed = -1;   // "Can not copy file from:" or "Can not copy file to:", CR, the path
constexpr int CopyFailed = -2;       // "Can not create file:", CR, the target path
constexpr int CopyOutOfMemory = -20;  // "out of memory" (source side) or "Out of memory" (target side)
constexpr int CopyStopped = -3;       // "Copy stopped:", CR, the target path (the user quit)

// The longest path the engine copies from or to, in characters (UTF-16 units, as Windows counts
// them); a longer one is refused, never cut.
constexpr std::size_t MaxCopyPathLength = 254;
// The length of path as Windows counts it: a UTF-8 name's characters (UTF-16 units), an 8-bit
// code page's bytes.
std::size_t PathLength(std::string_view path);

// Called between the chunks of a large file with the bytes written of it so far, so that the
// window keeps repainting and shows how far the copy has come; false stops the copy.
using CopyProgress = std::function<bool(std::uint64_t written)>;

// What one copy did, told by the engine itself so that whoever reports or records it needs
// no second look at the files.
struct CopyOutcome {
    enum class Result {
        Copied,        // the target now holds the source
        NotNewer,      // the target is as new as the source: passed over
        NoSource,      // there is no source: passed over
        SourceFailed,  // the source could not be read (another disk may hold it)
        TargetFailed,  // the target could not be written (no other disk helps)
        Stopped,       // the progress said stop: the target is as it was
    };
    Result result = Result::NoSource;
    bool expanded = false;   // the source was in the compressed format (told once it is opened)
    std::uint64_t stored = 0;     // a compressed source's size as stored, and the size its
    std::uint64_t expandsTo = 0;  // header gives: told before its first chunk is written
    bool targetStood = false;  // something stood at the target before (as the command's listing tells)
    std::uint64_t size = 0;  // the bytes written
    std::uint64_t lastWrite = 0;  // the copied file's last-write time (a sys::FileTime), the source's
    std::string keptAs;  // where the file it replaced waits until the run ends (KeptAside.h), or empty
};

// What the copies of one command know about their target directories (CopyTargets.h).
class CopyTargets;

// A target, or any path but a source, as the process's file system shows it.
void GetFileInfo(const std::string& name, TFileInfo& info);
// The same, with the whole size (Size holds its low 32 bits).
void GetFileInfo(const std::string& name, TFileInfo& info, std::uint64_t& size);
// The same for a source, as the run's sources show it (a setup's archive first). A target is
// never looked up so, and so never meets the archive.
void GetSourceInfo(const std::string& source, TFileInfo& info, std::uint64_t& size);
// The source exists and the target does not, or is a directory, or is a file with an earlier
// last-write time.
bool IsNewer(const std::string& source, const std::string& target);
// ExpandFile when the source is newer than the target, the source read from the run's sources;
// otherwise nothing, with code 0.
void CopyIfNewer(const std::string& source, const std::string& target, int& code, std::string& text,
                 const CopyProgress& progress = {});
// The same for one file of a command's copies, telling what it did.
void CopyIfNewer(const std::string& source, const std::string& target, int& code, std::string& text,
                 CopyTargets& targets, CopyOutcome& outcome, const CopyProgress& progress);
// The bytes CopyIfNewer would read: the source's size as its directory's listing gives it, or
// 0 when the file would be passed over (missing, not newer, a directory). A compressed file
// writes more: its copy tells how much (CopyOutcome::expandsTo) when it opens the file.
std::uint64_t SizeToCopy(const std::string& source, const std::string& target, CopyTargets& targets);
// Copies source to target, expanding a file in the LZ library's compressed format. The target
// is replaced only by a complete copy, which takes the source's last-write time. The source is
// no run's source but a file as the process's file system shows it (the uninstaller that copies
// itself), never a member of a setup's archive.
void ExpandFile(const std::string& source, const std::string& target, int& code, std::string& text,
                const CopyProgress& progress = {});
// The same from a source opened already, or null when it could not be opened (sourceName names
// it in the failure's text), telling what it did (where the file it replaced waits, say).
void ExpandFile(const std::unique_ptr<sys::FileReader>& source, const std::string& sourceName, const std::string& target,
                int& code, std::string& text, CopyOutcome& outcome, const CopyProgress& progress = {});
// A DOS date and time as days since 30 December 1899, the fraction the time of day.
double DosDateTimeToDateTime(std::uint16_t date, std::uint16_t time);

// Deleting files and directory trees (DeleteTree.cpp).

// An entry of exactly this name exists and is a directory; respectively, it is neither a
// directory nor a volume label. A name that ends in a backslash, a drive root and a name with
// a wildcard character ('*', '?') name no entry.
bool IsDirectory(const std::string& path);
bool IsPlainFile(const std::string& path);
// The same as the run's sources show it (sys::SourceFileSystem: a setup's archive first).
bool IsPlainSource(const std::string& path);
// Sets or clears the four bits of the file's attributes, leaving the others; writes only
// when they change, and does nothing when they cannot be read.
void SetFileAttributeFlags(const std::string& name, bool archive, bool hidden, bool readOnly, bool system);
// Told of each file (isDirectory false) and directory a tree deletion removed, in that order.
using TreeEntryRemoved = std::function<void(const std::string& path, bool isDirectory)>;
// Deletes directory with everything in it, depth first, clearing the attributes of the files
// first. Returns 1 when it was removed; 0 with errorText "Directory does not exist" when no
// such directory exists. A junction or symbolic link inside is never entered nor removed:
// it stays, so the directory that holds it cannot be removed. A directory that cannot be
// removed raises InOutError with the system's code (a link named itself: code 5).
int DeleteTree(const std::string& directory, std::string& errorText, const TreeEntryRemoved& removed = {});
// Deletes what it can of the tree, as DeleteTree does, and raises nothing; whether it is gone.
bool RemoveTree(const std::string& directory, const TreeEntryRemoved& removed = {});
// Whether the directory is a junction or symbolic link, or holds one anywhere below it.
bool TreeHoldsLinks(const std::string& directory);
// Whether another program holds a file anywhere in the tree against its deletion.
bool TreeHoldsHeldFile(const std::string& directory);
// The system's error number for a refused access.
constexpr std::uint32_t ErrorAccessDenied = 5;
constexpr std::uint32_t ErrorDirectoryNotEmpty = 145;
// The input/output error's message for a system error code.
std::string InOutErrorMessage(std::uint32_t code);

// Opening documents and starting programs (Launch.cpp).

// The longest command lines handed to the launcher: by the opener, and by "run ".
constexpr std::size_t MaxOpenCommandLine = 250;
constexpr std::size_t MaxRunCommandLine = 255;

// The extension of name: from the last "." after the last backslash or colon, dot included;
// empty when there is none.
std::string FileExtension(std::string_view name);
// name without one leading and one trailing double quote.
std::string WithoutQuotes(std::string_view name);
// A file (not a directory) of that name exists; a name without extension also counts when
// it exists with ".exe", ".com" or ".bat" appended.
bool FileOrProgramExists(const std::string& name);
// Starts the open command the registry holds for the extension (the name's own when
// extension is blank) with the name in it; without one, starts the name itself. name may
// be in double quotes: it then reaches the command line in quotes.
struct OpenOutcome {
    bool associated;        // the association's command was used, not the name itself
    unsigned launchResult;  // the launcher's result (see LaunchSucceeded)
};
OpenOutcome OpenByAssociation(const std::string& name, const std::string& extension);
// Starts commandLine (at most MaxOpenCommandLine characters) without waiting for it; gives
// back the launcher's result.
unsigned ExecCommandLine(const std::string& commandLine);
// Starts commandLine shown normally, without waiting, and gives back the launcher's result;
// a program that cannot be started is not reported. A command line longer than maxLength
// raises OrvoError "CommandLine too long", CR, the command line, and nothing is started.
unsigned LaunchCommandLine(const std::string& commandLine, std::size_t maxLength);
// The launcher started the program (its result is above 31).
inline bool LaunchSucceeded(unsigned launchResult) { return launchResult > 31; }
// Why the launcher could not start a program, for the install log: its error number and the
// system's text for it.
std::string LaunchFailure(unsigned launchResult);
// What "run " starts for a line: the program in directory, its name quoted (the directory
// may hold blanks), followed by the rest of the line. A line that begins with a double quote
// is quoted by the script already: the directory goes in right after that quote.
std::string ProgramCommandLine(const std::string& directory, const std::string& line);

}  // namespace orvo
