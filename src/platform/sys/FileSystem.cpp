// The free functions of the file services: each asks the file system chosen for the process.
// One pointer and one indirect call per service, next to a system call.

#include "platform/sys/FileSystem.h"

#include "platform/sys/SystemFileSystem.h"

namespace orvo::sys {

namespace {

SystemFiles systemFiles;
// Not owned, and never null at the start, so the functions below call through it without a check.
FileSystem* chosen = &systemFiles;
FileSystem* chosenForSources = nullptr;  // none: the sources are read as everything else

}  // namespace

FileSystem& SystemFileSystem() { return systemFiles; }

FileSystem& ChosenFileSystem() { return *chosen; }

// Decided on each call: while no source choice lives, a later choice for the process moves the
// sources along with it.
FileSystem& SourceFileSystem() { return chosenForSources ? *chosenForSources : *chosen; }

// chosen_ is a reference to one of the two pointers above, so the destructor needs no record of
// which use was meant. It is declared before previous_ and so bound first, which lets previous_
// save the old pointer before the body overwrites it. The object given is not owned and must
// outlive the choice.
FileSystemChoice::FileSystemChoice(FileSystem& fileSystem, For use)
    : chosen_(use == For::Sources ? chosenForSources : chosen), previous_(chosen_) {
    chosen_ = &fileSystem;
}

// Choices for the same use must end in reverse order. If A is chosen, then B, ending B brings back
// A; ending A first would drop B early, and B's end would then bring A back after its time.
FileSystemChoice::~FileSystemChoice() { chosen_ = previous_; }

int FileGetAttr(const std::string& path) { return chosen->FileGetAttr(path); }

bool DirectoryExists(const std::string& path) { return chosen->DirectoryExists(path); }

std::vector<FoundEntry> FindEntries(const std::string& pattern) { return chosen->FindEntries(pattern); }

bool FindFile(const std::string& name, FoundFile& found) { return chosen->FindFile(name, found); }

bool ListDirectory(const std::string& directory, std::vector<FoundFile>& entries) {
    return chosen->ListDirectory(directory, entries);
}

// Opens through the process's choice, not the one for sources; a caller that wants a source file
// has to go through SourceFileSystem().
std::unique_ptr<FileReader> FileReader::Open(const std::string& path) { return chosen->OpenReader(path); }

std::unique_ptr<InputFile> InputFile::Open(const std::string& path, std::string& errorText) {
    return chosen->OpenInput(path, errorText);
}

bool CreateDir(const std::string& path) { return chosen->CreateDir(path); }

bool SetFileAttributesA(const std::string& path, std::uint32_t attributes) {
    return chosen->SetFileAttributesA(path, attributes);
}

bool DeleteFileA(const std::string& path) { return chosen->DeleteFileA(path); }

bool RemoveDirectoryA(const std::string& path, std::uint32_t& errorCode) {
    return chosen->RemoveDirectoryA(path, errorCode);
}

std::unique_ptr<FileWriter> FileWriter::CreateNew(const std::string& path, bool& nameTaken) {
    return chosen->CreateNewFile(path, nameTaken);
}

bool MoveFileReplacing(const std::string& from, const std::string& to) { return chosen->MoveFileReplacing(from, to); }

bool LinkFile(const std::string& existing, const std::string& link) { return chosen->LinkFile(existing, link); }

std::uint32_t RenameFile(const std::string& from, const std::string& to) { return chosen->RenameFile(from, to); }

unsigned WinExec(const std::string& commandLine, unsigned show) { return chosen->WinExec(commandLine, show); }

void NotifyDirectoryChanged(const std::string& directory) { chosen->NotifyDirectoryChanged(directory); }

// The link object comes from the chosen file system, so whatever is done with it later is also in
// that file system's hands.
std::unique_ptr<ShellLinkObject> ShellLinkObject::Create(std::int32_t& result) {
    return chosen->CreateShellLink(result);
}

}  // namespace orvo::sys
