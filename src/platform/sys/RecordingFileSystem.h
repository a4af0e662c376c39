#pragma once
// The file system of a dry run: it reads the machine's own and records each change instead of
// making it. Later reads see the recorded changes (a directory it "created" is there, a file it
// "copied" has the source's size and date, a file it "deleted" is gone, a folder it "renamed"
// answers to its new name), so the run goes on as it would have; the machine is only read.
//
// A file the run would have written has no bytes here: read later, it reads as empty.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/FileSystem.h"

namespace orvo::sys {

class RecordingFileSystem final : public FileSystem {
public:
    explicit RecordingFileSystem(FileSystem& machine) : machine_(machine) {}

    // The changes recorded, in their order, one line each ("create directory C:\App").
    const std::vector<std::string>& Changes() const { return changes_; }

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
    // Refused: a dry run takes the way of a file system without links, which it can record.
    bool LinkFile(const std::string&, const std::string&) override { return false; }
    std::uint32_t RenameFile(const std::string& from, const std::string& to) override;
    // Records the command line; the result is the system's for a program that is not there
    // (2), else that of a started one (33).
    unsigned WinExec(const std::string& commandLine, unsigned show) override;
    void NotifyDirectoryChanged(const std::string& directory) override;
    std::unique_ptr<ShellLinkObject> CreateShellLink(std::int32_t& result) override;

    // For the recorded files and shortcuts this file system hands out.
    void FileWritten(const std::string& key, std::size_t size);
    void FileDated(const std::string& key, FileTime lastWrite);
    std::int32_t SaveShortcut(const std::string& fileName, const ShortcutProperties& shortcut);
    std::int32_t LoadShortcut(const std::string& fileName, ShortcutProperties& shortcut) const;

private:
    // A path as the run named it, made absolute, and its key: lower case, without a trailing
    // backslash but on a drive root. Windows tells names apart without regard to case.
    struct Name {
        std::string full;
        std::string key;
    };
    // An entry as the recorded changes left it.
    struct Entry {
        bool exists = false;  // false: deleted, or moved away
        std::uint32_t attributes = 0;
        FoundFile file;  // its name as recorded, size and date as a search reports them
        FileTime lastWrite = 0;
        std::optional<std::string> machineBytes;  // the machine's file that holds its bytes, if any
        std::optional<ShortcutProperties> shortcut;
    };
    // A rename recorded: what the machine has under from answers to to.
    struct Rename {
        std::string fromKey;
        std::string toKey;
        std::string fromFull;
    };

    static Name NameOf(const std::string& path);
    static Name ParentOf(const Name& name);
    const Entry* Recorded(const std::string& key) const;
    std::optional<std::string> OnMachine(const Name& name) const;
    int Attributes(const Name& name) const;
    bool IsDirectory(const Name& name) const;
    bool IsEmptyDirectory(const Name& name);
    Entry Seen(const Name& name) const;
    Entry& NewEntry(const Name& name, std::uint32_t attributes);
    void Forget(const Name& name);
    void MoveEntries(const Name& from, const Name& to);
    std::vector<FoundEntry> List(const Name& directory, const std::string& pattern) const;
    void Note(const std::string& change) { changes_.push_back(change); }

    FileSystem& machine_;
    std::map<std::string, Entry> entries_;
    std::vector<Rename> renames_;
    std::vector<std::string> changes_;
};

}  // namespace orvo::sys
