#pragma once
// The sources of a run started from a setup file (sys::SourceFileSystem), never the process's
// file system, so that no lookup of a target sees it: names below the setup's own directory
// that the archive holds (members and the directories their names imply) are answered from
// the archive, as plain files (attribute 0x20) and directories (0x10); everything else, every
// name the archive lacks and every change goes to the file system it wraps (the machine's, or
// a dry run's recording one). So the folder beside the setup still serves what the archive
// does not hold (a disk2 folder), and a directory both hold lists the entries of both, the
// archive's where a name is in each. The setup file itself reads as the stub alone.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/SetupArchive.h"
#include "platform/sys/FileSystem.h"

namespace orvo::archive {

class ArchiveFileSystem final : public sys::FileSystem {
public:
    // setupPath: the setup file's full path, whose directory the archive's names are below.
    ArchiveFileSystem(sys::FileSystem& wrapped, const std::string& setupPath, const SetupArchive& archive);

    int FileGetAttr(const std::string& path) override;
    bool DirectoryExists(const std::string& path) override;
    // A pattern whose name is "*", "*.*" or has no wildcard finds the archive's entries too.
    std::vector<sys::FoundEntry> FindEntries(const std::string& pattern) override;
    bool FindFile(const std::string& name, sys::FoundFile& found) override;
    bool ListDirectory(const std::string& directory, std::vector<sys::FoundFile>& entries) override;
    std::unique_ptr<sys::FileReader> OpenReader(const std::string& path) override;
    std::unique_ptr<sys::InputFile> OpenInput(const std::string& path, std::string& errorText) override;
    // The archive itself holds a file (not a directory) at path; the wrapped file system is not
    // asked.
    bool HoldsFile(const std::string& path) const;

    bool CreateDir(const std::string& path) override { return wrapped_.CreateDir(path); }
    bool SetFileAttributesA(const std::string& path, std::uint32_t attributes) override {
        return wrapped_.SetFileAttributesA(path, attributes);
    }
    bool DeleteFileA(const std::string& path) override { return wrapped_.DeleteFileA(path); }
    bool RemoveDirectoryA(const std::string& path, std::uint32_t& errorCode) override {
        return wrapped_.RemoveDirectoryA(path, errorCode);
    }
    std::unique_ptr<sys::FileWriter> CreateNewFile(const std::string& path, bool& nameTaken) override {
        return wrapped_.CreateNewFile(path, nameTaken);
    }
    bool MoveFileReplacing(const std::string& from, const std::string& to) override {
        return wrapped_.MoveFileReplacing(from, to);
    }
    bool LinkFile(const std::string& existing, const std::string& link) override {
        return wrapped_.LinkFile(existing, link);
    }
    std::uint32_t RenameFile(const std::string& from, const std::string& to) override {
        return wrapped_.RenameFile(from, to);
    }
    unsigned WinExec(const std::string& commandLine, unsigned show) override {
        return wrapped_.WinExec(commandLine, show);
    }
    void NotifyDirectoryChanged(const std::string& directory) override { wrapped_.NotifyDirectoryChanged(directory); }
    std::unique_ptr<sys::ShellLinkObject> CreateShellLink(std::int32_t& result) override {
        return wrapped_.CreateShellLink(result);
    }

private:
    // The name below the setup's directory that path gives, in UTF-8 and resolved as Windows
    // resolves it (MemberNames.h; "" for the directory itself), or nothing for a path outside it.
    std::optional<std::string> Relative(const std::string& path) const;
    // The archive's entry that path names: a member, or a directory (null member); nothing
    // when the archive holds no such name (the setup's directory itself included).
    std::optional<ArchiveEntry> Find(const std::string& path) const;
    // The archive's entries inside the directory, or nothing when it is none of the archive's.
    std::optional<std::vector<ArchiveEntry>> Listed(const std::string& directory) const;

    sys::FileSystem& wrapped_;
    std::string setupPath_;
    std::string directory_;  // the setup's, ending in a backslash
    const SetupArchive& archive_;
};

}  // namespace orvo::archive
