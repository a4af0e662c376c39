#pragma once
// The operating-system services the installer calls, as thin free functions shaped like the
// Windows calls they wrap. The Win32 implementation is the product; the native build links
// a test double (SysFake.h) so the engine and the utilities run on Linux under sanitizers.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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

// FileGetAttr: the attributes of whatever exists under path, or -1 when nothing does.
int FileGetAttr(const std::string& path);
// True when path names an existing directory.
bool DirectoryExists(const std::string& path);
// Creates one directory whose parent exists; false on failure.
bool CreateDir(const std::string& path);
// GetFullPathNameA: path made absolute against the current drive and directory, the way the
// file functions above would take it; path unchanged when the system cannot tell.
std::string FullPathName(const std::string& path);

// Files as the copy engine reads and writes them.

// A time stamp as the file system keeps it: 100-nanosecond steps since 1 January 1601, UTC.
using FileTime = std::uint64_t;

// What a search for one name finds (FindFirstFileA): the name as stored, the size, and the
// last-write time as a local DOS date and time (two-second steps; a time before 1980 reads as
// 1 January 1980).
struct FoundFile {
    std::string name;
    std::uint64_t size = 0;
    std::uint16_t dosDate = 0;
    std::uint16_t dosTime = 0;
};
// Searches for name with every attribute allowed; false when nothing of that name exists.
bool FindFile(const std::string& name, FoundFile& found);

// A file opened for reading its bytes as stored; closed when the object goes away.
class FileReader {
public:
    // Opens path for reading, sharing it with other readers; null when it cannot be opened.
    static std::unique_ptr<FileReader> Open(const std::string& path);
    virtual ~FileReader() = default;
    // Reads up to size bytes: the count read, 0 at the end of the file, -1 on a read failure.
    virtual std::ptrdiff_t Read(char* buffer, std::size_t size) = 0;
    virtual FileTime LastWriteTime() const = 0;
};

// A file created for writing; closed when the object goes away.
class FileWriter {
public:
    // Creates path, which must not exist yet; null when it exists or cannot be created.
    static std::unique_ptr<FileWriter> CreateNew(const std::string& path);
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
// DeleteFileA: removes one file; false when it could not.
bool RemoveFile(const std::string& path);

}  // namespace orvo::sys
