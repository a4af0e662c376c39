#pragma once
// The services through which a run changes the machine (directories, files, shortcuts, started
// programs), together with the reads that must see those changes. The free functions of Sys.h
// call the file system chosen for the process: the system's own, unless a way of running chose
// another one at its start (a dry run records the changes instead of making them).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/Sys.h"

namespace orvo::sys {

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // What the free functions of the same names do.
    virtual int FileGetAttr(const std::string& path) = 0;
    virtual bool DirectoryExists(const std::string& path) = 0;
    virtual std::vector<FoundEntry> FindEntries(const std::string& pattern) = 0;
    virtual bool FindFile(const std::string& name, FoundFile& found) = 0;
    virtual bool ListDirectory(const std::string& directory, std::vector<FoundFile>& entries) = 0;
    virtual std::unique_ptr<FileReader> OpenReader(const std::string& path) = 0;  // FileReader::Open
    virtual std::unique_ptr<InputFile> OpenInput(const std::string& path, std::string& errorText) = 0;  // InputFile::Open

    virtual bool CreateDir(const std::string& path) = 0;
    virtual bool SetFileAttributesA(const std::string& path, std::uint32_t attributes) = 0;
    virtual bool DeleteFileA(const std::string& path) = 0;
    virtual bool RemoveDirectoryA(const std::string& path, std::uint32_t& errorCode) = 0;
    // FileWriter::CreateNew
    virtual std::unique_ptr<FileWriter> CreateNewFile(const std::string& path, bool& nameTaken) = 0;
    virtual bool MoveFileReplacing(const std::string& from, const std::string& to) = 0;
    virtual bool LinkFile(const std::string& existing, const std::string& link) = 0;
    virtual std::uint32_t RenameFile(const std::string& from, const std::string& to) = 0;
    virtual unsigned WinExec(const std::string& commandLine, unsigned show) = 0;
    virtual void NotifyDirectoryChanged(const std::string& directory) = 0;
    // ShellLinkObject::Create
    virtual std::unique_ptr<ShellLinkObject> CreateShellLink(std::int32_t& result) = 0;
};

// The system's own file system (on Windows the Win32 calls; in the native build the test
// double), whichever is chosen.
FileSystem& SystemFileSystem();
// The file system chosen for the process now, for one that wraps it.
FileSystem& ChosenFileSystem();
// The file system a run reads its sources through (its script, the files it copies, a next
// disk's files): the one chosen for sources, else the one chosen for the process. A one-file
// setup chooses its archive here, wrapping the process's file system, so that every lookup of
// a target, every change and every other read still meets the disk alone.
FileSystem& SourceFileSystem();

// Chooses the file system for the process, or for the run's sources, while the object lives;
// the one chosen before comes back when it goes. Chosen once, at the start of a run, before any
// file is touched.
class FileSystemChoice {
public:
    enum class For { Process, Sources };
    explicit FileSystemChoice(FileSystem& fileSystem, For use = For::Process);
    ~FileSystemChoice();
    FileSystemChoice(const FileSystemChoice&) = delete;
    FileSystemChoice& operator=(const FileSystemChoice&) = delete;

private:
    FileSystem*& chosen_;
    FileSystem* previous_;
};

}  // namespace orvo::sys
