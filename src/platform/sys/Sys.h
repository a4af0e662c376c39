#pragma once
// The operating-system services the installer calls, as thin free functions shaped like the
// Windows calls they wrap. The Win32 implementation is the product; the native build links
// a test double (SysFake.h) so the engine and the utilities run on Linux under sanitizers.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvo::sys {

// Full path of the running executable, as the system reports it for the process.
std::string ModuleFileName();

// Copy the directory into buffer (size bytes
// including the terminating zero); return its length, or 0 on failure, or the size needed
// when the buffer is too small.
unsigned GetWindowsDirectoryA(char* buffer, unsigned size);
unsigned GetSystemDirectoryA(char* buffer, unsigned size);

// The system's text for an error number (no trailing line break).
std::string SystemErrorMessage(std::uint32_t code);
// The same, or the empty string when the system has no text for the code.
std::string SystemErrorDescription(std::uint32_t code);

// A file opened for reading; closed when the object goes away.
class InputFile {
public:
    // Opens path for reading. On failure returns null and sets errorText to the system's
    // message for the failure.
    static std::unique_ptr<InputFile> Open(const std::string& path, std::string& errorText);

    virtual ~InputFile() = default;
    // Reads up to size bytes; returns 0 at the end of the file. Throws InOutError on a
    // read failure.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

// A time stamp as the file system keeps it: 100-nanosecond steps since 1 January 1601, UTC.
using FileTime = std::uint64_t;

// A file opened for reading at any offset, outside the file system chosen for the process: the
// installer reads its own setup file so. Closed when the object goes away. In the native build
// it is a real file, as InputFile's is.
class FileAtOffsets {
public:
    // Opens path for reading, sharing it with other readers; null when it cannot be opened.
    static std::unique_ptr<FileAtOffsets> Open(const std::string& path);
    // Opens the running executable's own file, wherever it lies: also under a name the ANSI code
    // page cannot spell and on a path longer than MAX_PATH. Null with the system's message in
    // errorText when it cannot be opened.
    static std::unique_ptr<FileAtOffsets> OpenOwnFile(std::string& errorText);
    virtual ~FileAtOffsets() = default;
    // Reads size bytes at offset into buffer; false when they cannot all be read.
    virtual bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) = 0;
    virtual std::uint64_t Size() const = 0;
    virtual FileTime LastWriteTime() const = 0;
};

// FileGetAttr: the attributes of whatever exists under path, or -1 when nothing does.
int FileGetAttr(const std::string& path);
// True when path names an existing directory.
bool DirectoryExists(const std::string& path);
// Creates one directory whose parent exists; false on failure.
bool CreateDir(const std::string& path);
// GetFullPathNameA: path made absolute against the current drive and directory, the way the
// file functions above would take it; path unchanged when the system cannot tell.
std::string FullPathName(const std::string& path);
// GetLongPathNameA: an existing path with each short (8.3) name in it replaced by the long name
// it stands for; path unchanged when the system cannot tell (it does not exist, say).
std::string LongPathName(const std::string& path);

// What a directory is, whatever path names it: its volume and its index there. Two paths name
// one directory when these agree (a short name, another drive letter mapped onto it, a link).
struct FolderIdentity {
    std::uint32_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const FolderIdentity&) const = default;
};
// The identity of the existing directory path names (a link is followed), or nothing.
std::optional<FolderIdentity> IdentityOfFolder(const std::string& path);

// File attribute bits as the system defines them.
constexpr std::uint32_t AttributeReadOnly = 0x1;
constexpr std::uint32_t AttributeHidden = 0x2;
constexpr std::uint32_t AttributeSystem = 0x4;
constexpr std::uint32_t AttributeVolumeLabel = 0x8;
constexpr std::uint32_t AttributeDirectory = 0x10;
constexpr std::uint32_t AttributeArchive = 0x20;
constexpr std::uint32_t AttributeReparsePoint = 0x400;  // a junction or symbolic link

// An entry a directory search found.
struct FoundEntry {
    std::string name;
    std::uint32_t attributes;
};
// FindFirstFileA / FindNextFileA with every attribute admitted: the entries that pattern
// matches, in the order the system lists them ("." and ".." included); empty when nothing
// matches or the search fails. The search is closed before it returns.
std::vector<FoundEntry> FindEntries(const std::string& pattern);
bool SetFileAttributesA(const std::string& path, std::uint32_t attributes);
bool DeleteFileA(const std::string& path);
// Removes an empty directory; on failure errorCode receives the system's error number.
bool RemoveDirectoryA(const std::string& path, std::uint32_t& errorCode);

// WinExec: starts commandLine without waiting for it; the result is the system's (above 31
// when the program was started).
unsigned WinExec(const std::string& commandLine, unsigned show);
constexpr unsigned SwShow = 5;  // SW_SHOW: shown in its current size and place

// The registry roots the installer reads under.
enum class RegistryRoot { CurrentUser, ClassesRoot };

// The registry access object: reads string values below a root key, one open key at a time,
// never creating or writing anything. The open key is closed with the object.
class Registry {
public:
    static std::unique_ptr<Registry> Create();

    virtual ~Registry() = default;
    virtual void SetRootKey(RegistryRoot root) = 0;
    // key is a path below the root; leading backslashes are allowed, "\" alone is the root.
    virtual bool KeyExists(const std::string& key) = 0;
    virtual bool OpenKeyReadOnly(const std::string& key) = 0;
    // About the open key ("" is its default value).
    virtual bool ValueExists(const std::string& name) = 0;
    // A plain string value as stored; an expandable one with its variables expanded. Throws
    // RegistryError "Invalid data type for 'name'" for a value of another type.
    virtual std::string ReadString(const std::string& name) = 0;
};

// The registry's write side, for the product's entry under HKEY_CURRENT_USER: each creates
// the key with its missing parents; false when the system refuses.
bool WriteRegistryString(const std::string& key, const std::string& name, const std::string& value);
bool WriteRegistryNumber(const std::string& key, const std::string& name, std::uint32_t value);
// A value as the registry stores it: its type (REG_SZ, REG_DWORD...) and its bytes.
struct RegistryValue {
    std::uint32_t type = 0;
    std::string data;
    bool operator==(const RegistryValue&) const = default;
};
// The value of the key as stored; nullopt when there is none.
std::optional<RegistryValue> ReadRegistryValue(const std::string& key, const std::string& name);
// Writes a value back as it was stored.
bool WriteRegistryValue(const std::string& key, const std::string& name, const RegistryValue& value);
// RegDeleteKeyA: the key with its values (it must hold no subkeys); true when it is gone.
bool DeleteRegistryKey(const std::string& key);
// RegDeleteValueA: one value of the key; true when it is gone (or was never there).
bool DeleteRegistryValue(const std::string& key, const std::string& name);
// The string value name of each subkey of key, under HKEY_CURRENT_USER and then
// HKEY_LOCAL_MACHINE; subkeys without it are passed over.
std::vector<std::string> SubkeyValues(const std::string& key, const std::string& name);

// GetTempPathA: the user's directory for temporary files, with a trailing backslash.
std::string TempDirectory();
// GetLocalTime's date as YYYYMMDD.
std::string LocalDate();
// GetCurrentProcessId.
std::uint32_t CurrentProcessId();
// Waits until the process with this id has ended, at most timeout milliseconds; true when it
// has (no such process is running), false while it runs or when the system will not tell.
bool WaitForProcessEnd(std::uint32_t processId, unsigned timeout);
// CreateProcessA: starts the program at path with commandLine (which names the program first),
// its own folder its current directory, and goes on at once; WinExec would wait up to 30 s for
// the program to read its first message.
// False when the program could not be started.
bool StartProcess(const std::string& path, const std::string& commandLine);
// MoveFileExA with MOVEFILE_DELAY_UNTIL_REBOOT: the file or empty directory goes at the next
// start of the system; false when that cannot be arranged (it needs administrator rights).
bool DeleteAtNextBoot(const std::string& path);

// MoveFileA: renames a file or directory within its volume; 0, or the system's error number.
std::uint32_t RenameFile(const std::string& from, const std::string& to);
// Sleep: the thread waits, and no window messages run meanwhile.
void Pause(unsigned milliseconds);
// A steady clock (GetTickCount64), for spacing work out in time; not a date.
std::uint64_t Milliseconds();

// The folders of the system and of the user that SHGetFolderPathA names. NativeProgramFiles
// is the 64-bit Program Files folder, which a 32-bit process on 64-bit Windows learns only
// from its environment (ProgramW6432); SystemX86 is SysWOW64 there.
enum class SpecialFolder {
    ProgramFiles,
    ProgramFilesX86,
    NativeProgramFiles,
    SystemX86,
    Profile,
    Desktop,
    Documents,
    StartMenu,
    Programs,
};
// The folder's path; empty when the system has no such folder (SysWOW64 on 32-bit Windows).
std::string SpecialFolderPath(SpecialFolder folder);

// Tells the shell that the directory's contents changed (SHChangeNotify, SHCNE_UPDATEDIR), so
// that an open Start menu or folder window shows new shortcuts.
void NotifyDirectoryChanged(const std::string& directory);

// What a shortcut file holds.
struct ShortcutProperties {
    std::string path, arguments, description, workingDirectory, iconFile;
    int iconIndex = 0;
    int showCommand = 0;
    std::uint16_t hotKey = 0;
};

// The shell's shortcut object (CLSID_ShellLink) through its IShellLinkA and IPersistFile
// interfaces. Every call gives back the COM result: negative is a failure. Destroying the
// object releases IPersistFile, when it was obtained, and then the object.
class ShellLinkObject {
public:
    // CoCreateInstance(CLSID_ShellLink, in-process, IID_IShellLinkA); null on failure, with the
    // result in result.
    static std::unique_ptr<ShellLinkObject> Create(std::int32_t& result);

    virtual ~ShellLinkObject() = default;
    virtual std::int32_t QueryPersistFile() = 0;
    virtual void ReleasePersistFile() = 0;
    virtual std::int32_t SetPath(const std::string& path) = 0;
    virtual std::int32_t SetArguments(const std::string& arguments) = 0;
    virtual std::int32_t SetDescription(const std::string& description) = 0;
    virtual std::int32_t SetWorkingDirectory(const std::string& directory) = 0;
    virtual std::int32_t SetIconLocation(const std::string& file, int index) = 0;
    virtual std::int32_t SetShowCmd(int showCommand) = 0;
    virtual std::int32_t SetHotkey(std::uint16_t hotKey) = 0;
    // IShellLinkA::Resolve with no window.
    virtual std::int32_t Resolve(std::uint32_t flags) = 0;
    // IPersistFile::Save and Load; the 8-bit file name is converted to UTF-16 with the ANSI
    // code page into room for 259 characters, and becomes empty when it does not fit.
    virtual std::int32_t Save(const std::string& fileName, bool remember) = 0;
    virtual std::int32_t Load(const std::string& fileName, std::uint32_t mode) = 0;
};

// Files as the copy engine reads and writes them.


// What a search for one name finds (FindFirstFileA): the name as stored, the attributes, the
// size, and the last-write time as a local DOS date and time (two-second steps; a time before
// 1980 reads as 1 January 1980) and as the file system keeps it.
struct FoundFile {
    std::string name;
    std::uint32_t attributes = 0;
    std::uint64_t size = 0;
    std::uint16_t dosDate = 0;
    std::uint16_t dosTime = 0;
    FileTime lastWrite = 0;
};
// Searches for name with every attribute allowed; false when nothing of that name exists.
bool FindFile(const std::string& name, FoundFile& found);
// Sets found's times to those of the file time, as FindFile reports a last-write time.
void LocalDosDateTime(FileTime time, FoundFile& found);
// Everything in the directory (a path ending in a backslash) as one search lists it, "." and
// ".." left out; false when the directory cannot be listed.
bool ListDirectory(const std::string& directory, std::vector<FoundFile>& entries);

// A file opened for reading its bytes as stored; closed when the object goes away.
class FileReader {
public:
    // Opens path for reading, sharing it with other readers; null when it cannot be opened.
    static std::unique_ptr<FileReader> Open(const std::string& path);
    virtual ~FileReader() = default;
    // Reads up to size bytes: the count read, fewer than size only at the end of the file (0
    // there), -1 on a read failure. The copy takes a short read for the file's end.
    virtual std::ptrdiff_t Read(char* buffer, std::size_t size) = 0;
    virtual FileTime LastWriteTime() const = 0;
    virtual std::uint64_t Size() const = 0;
};

// A file created for writing, each write handed to the system at once; closed when the object
// goes away.
class FileWriter {
public:
    // Creates path, which must not exist yet; null when it cannot be created, with nameTaken
    // telling whether that is because something of that name exists.
    static std::unique_ptr<FileWriter> CreateNew(const std::string& path, bool& nameTaken);
    // Creates path, emptying a file that is there; others may read it meanwhile. On failure
    // returns null and sets errorText to the system's message for the failure.
    static std::unique_ptr<FileWriter> CreateReplacing(const std::string& path, std::string& errorText);
    virtual ~FileWriter() = default;
    // Writes all size bytes; false when they could not all be written (a full disk).
    virtual bool Write(const char* data, std::size_t size) = 0;
    virtual bool SetLastWriteTime(FileTime time) = 0;
    // Closes the file now; false when the system could not finish writing it.
    virtual bool Close() = 0;
};

// MoveFileExA with MOVEFILE_REPLACE_EXISTING: the file from takes the name to, replacing a
// file of that name in one step.
bool MoveFileReplacing(const std::string& from, const std::string& to);
// CreateHardLinkA: a second name for the existing file, on its volume; false where the file
// system has no links (FAT) or refuses.
bool LinkFile(const std::string& existing, const std::string& link);
// Whether another program holds the file open without letting it be deleted, so that it can be
// neither deleted, nor moved, nor replaced (a running program's exe, say).
bool HeldAgainstDeletion(const std::string& path);

}  // namespace orvo::sys
