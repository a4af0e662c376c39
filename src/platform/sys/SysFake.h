#pragma once
// Controls of the native test double of the OS services: the values it reports and a small
// in-memory directory tree with Windows path rules (case-insensitive, backslashes).

#include "platform/sys/Sys.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orvo::sys::fake {

// A shortcut file as the shell link double keeps it.
using SavedLink = ShortcutProperties;

struct State {
    std::string moduleFileName = "C:\\Orvo\\orvo-install.exe";
    std::string windowsDirectory = "C:\\WINDOWS";
    std::string systemDirectory = "C:\\WINDOWS\\system32";
    std::map<SpecialFolder, std::string> specialFolders{
        {SpecialFolder::ProgramFiles, "C:\\Program Files"},
        {SpecialFolder::Profile, "C:\\users\\orvo"},
        {SpecialFolder::Desktop, "C:\\users\\orvo\\Desktop"},
        {SpecialFolder::Documents, "C:\\users\\orvo\\Documents"},
        {SpecialFolder::StartMenu, "C:\\users\\orvo\\Start Menu"},
        {SpecialFolder::Programs, "C:\\users\\orvo\\Start Menu\\Programs"},
    };
    bool directoriesFail = false;  // makes every CreateDir fail
    std::set<std::string> directories{"c:\\"};  // lower-cased, without trailing backslash but for roots
    std::set<std::string> files;                // lower-cased
    // Other names of directories (a short name, another drive letter): the key of the name ->
    // the key of the directory it names.
    std::map<std::string, std::string> sameFolders;
    // Attributes of entries that have other ones than the plain directory (0x10) or file (0x20).
    std::map<std::string, std::uint32_t> attributes;

    // The registry: "hkcu" or "hkcr", a backslash and the key's path, lower-cased (the root
    // alone for the root itself) -> value name (lower-cased, "" the default) -> value.
    struct RegistryValue {
        std::string data;
        bool isString = true;  // false: a value of another type, such as a number
        bool operator==(const RegistryValue&) const = default;
    };
    std::map<std::string, std::map<std::string, RegistryValue>> registry;
    bool registryRefused = false;  // every write of a value fails

    std::string tempDirectory = "C:\\users\\orvo\\Temp\\";
    std::vector<std::string> deletedAtNextBoot;  // what DeleteAtNextBoot was given, in order
    std::vector<std::string> started;  // the command lines handed to WinExec or StartProcess, in order
    std::set<std::uint32_t> runningProcesses;  // the ids of processes that have not ended
    // Refuses a rename, or a move over a file (a program that runs from it, say), when it gives
    // true; each one asks it once.
    std::function<bool(const std::string& from, const std::string& to)> renameRefused;
    std::vector<std::string> renames;         // "from > to" of every rename that was done
    std::vector<std::string> notifications;   // directories the shell was told about
    unsigned paused = 0;                      // milliseconds of every Pause
    // Shell link objects: every call in order ("Create", "SetPath C:\\x", "Release"...), the
    // calls that fail with their result, and the files saved (by lower-cased path).
    std::vector<std::string> shellLinkCalls;
    std::map<std::string, std::int32_t> shellLinkFailures;
    std::map<std::string, SavedLink> links;
    // What the files hold; a file listed above without an entry here is empty and dated 1601.
    struct FileData {
        std::string bytes;
        FileTime lastWrite = 0;
    };
    std::map<std::string, FileData> fileData;   // by the same keys as files
    std::optional<std::size_t> fileSizeLimit;   // writing a file beyond this size fails: a full disk
    bool filesRefused = false;                  // creating a new file fails (access denied)
    unsigned filesCreated = 0;                  // attempts to create a new file
    unsigned directoryListings = 0;             // directories listed whole
    unsigned lookups = 0;                       // names looked up one by one (FindFile)
    // The last-write time of every directory: as recent as a directory's own time usually is
    // (it changes whenever an entry comes or goes), so later than any source file's.
    FileTime directoryTime = 134100000000000000;  // 12 December 2025
    // The code page of the double's 8-bit names, as Windows' ANSI code page: 65001, UTF-8,
    // keeps a UTF-8 name as it is; 932 gives double-byte names (platform/sys/AnsiNames.h).
    unsigned ansiCodePage = 65001;
    // The machine's legacy code page, in which scripts of earlier versions were written.
    unsigned legacyCodePage = 1252;
    bool readsFail = false;                     // every read of an opened file fails
    unsigned millisecondsPerRead = 0;           // the double's clock moves on by this at each read
};

// The key under which the double keeps a path: lower case, drive-qualified, no trailing
// backslash except on a drive root; and the key of its parent directory.
std::string Key(std::string path);
std::string ParentKey(const std::string& key);

// Sets a string value of the double's registry, creating its key.
void SetRegistryValue(const std::string& key, const std::string& name, const std::string& value);

// The double's state; tests set it up and reset it with Reset().
State& Current();
void Reset();

// Puts a file with these bytes and this last-write time at path (whose directory must be
// listed for the engine to create anything beside it).
void AddFile(const std::string& path, const std::string& bytes, FileTime lastWrite);
// The data of the file at path, or null when there is no such file.
const State::FileData* FindFileData(const std::string& path);

}  // namespace orvo::sys::fake
