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

// A file written from the start, each write handed to the system at once; closed when the
// object goes away.
class OutputFile {
public:
    // Creates path (emptying a file that is there). On failure returns null and sets
    // errorText to the system's message for the failure.
    static std::unique_ptr<OutputFile> Create(const std::string& path, std::string& errorText);

    virtual ~OutputFile() = default;
    // Writes the bytes; false when the system refused them.
    virtual bool Write(const char* data, std::size_t size) = 0;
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

}  // namespace orvo::sys
