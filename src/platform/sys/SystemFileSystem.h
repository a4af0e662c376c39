#pragma once
// The system's own file system. Its methods are defined beside the other OS services of each
// build: SysWin32.cpp, ShellSysWin32.cpp and ShellLinkWin32.cpp on Windows, SysNative.cpp and
// ShellSysNative.cpp for the native test double. Inside them, a call of another service goes
// to the system too, never to the file system chosen for the process.

#include "platform/sys/FileSystem.h"

namespace orvo::sys {

class SystemFiles final : public FileSystem {
public:
    int FileGetAttr(const std::string& path) override;
    bool DirectoryExists(const std::string& path) override;
    std::vector<FoundEntry> FindEntries(const std::string& pattern) override;
    bool FindFile(const std::string& name, FoundFile& found) override;
    bool ListDirectory(const std::string& directory, std::vector<FoundFile>& entries) override;
    std::unique_ptr<FileReader> OpenReader(const std::string& path) override;
    std::unique_ptr<InputFile> OpenInput(const std::string& path, std::string& errorText) override;

    bool CreateDir(const std::string& path) override;
    bool SetFileAttributesA(const std::string& path, std::uint32_t attributes) override;
    bool DeleteFileA(const std::string& path) override;
    bool RemoveDirectoryA(const std::string& path, std::uint32_t& errorCode) override;
    std::unique_ptr<FileWriter> CreateNewFile(const std::string& path, bool& nameTaken) override;
    bool MoveFileReplacing(const std::string& from, const std::string& to) override;
    bool LinkFile(const std::string& existing, const std::string& link) override;
    std::uint32_t RenameFile(const std::string& from, const std::string& to) override;
    unsigned WinExec(const std::string& commandLine, unsigned show) override;
    void NotifyDirectoryChanged(const std::string& directory) override;
    std::unique_ptr<ShellLinkObject> CreateShellLink(std::int32_t& result) override;
};

}  // namespace orvo::sys
