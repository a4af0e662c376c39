#include "platform/sys/RecordingFileSystem.h"

#include <string_view>

#include "util/OrvoStringUtil.h"

namespace orvo::sys {

namespace {

// The system's error numbers and COM results the recorded calls give back.
constexpr std::uint32_t NoSuchFile = 2;       // ERROR_FILE_NOT_FOUND
constexpr std::uint32_t NoSuchPath = 3;       // ERROR_PATH_NOT_FOUND
constexpr std::uint32_t NotEmpty = 145;       // ERROR_DIR_NOT_EMPTY
constexpr std::uint32_t AlreadyExists = 183;  // ERROR_ALREADY_EXISTS
constexpr std::uint32_t NotADirectory = 267;  // ERROR_DIRECTORY
constexpr unsigned ProgramStarted = 33;       // WinExec: any result above 31
constexpr std::int32_t ComFileNotFound = static_cast<std::int32_t>(0x80070002u);
constexpr std::int32_t ComPathNotFound = static_cast<std::int32_t>(0x80070003u);
constexpr std::int32_t ComAccessDenied = static_cast<std::int32_t>(0x80070005u);
constexpr std::int32_t ComInvalidName = static_cast<std::int32_t>(0x8007007Bu);
constexpr std::size_t ShortcutNameRoom = 259;  // IPersistFile::Save takes the name in MAX_PATH characters

std::string LastName(std::string_view path) {
    const auto cut = path.find_last_of("\\:");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// A name the file system takes: not empty, no control character and none of <>:"/|?*.
bool IsValidEntryName(const std::string& name) {
    if (name.empty()) return false;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 32 || std::string_view("<>:\"/|?*").find(c) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

bool IsRoot(const std::string& key) { return key.ends_with('\\'); }

// An entry is there (attributes not -1) and has one of the bits.
bool HasAny(int attributes, std::uint32_t bits) {
    return attributes != -1 && (static_cast<std::uint32_t>(attributes) & bits) != 0;
}

// key names prefix itself or an entry below it.
bool IsAtOrBelow(const std::string& key, const std::string& prefix) {
    if (!key.starts_with(prefix)) return false;
    return key.size() == prefix.size() || IsRoot(prefix) || key[prefix.size()] == '\\';
}

std::string Below(const std::string& directory, const std::string& name) {
    return IsRoot(directory) ? directory + name : directory + '\\' + name;
}

// The program a command line starts: its first word, or what its opening quotes enclose.
std::string ProgramOf(const std::string& commandLine) {
    if (commandLine.starts_with('"')) return commandLine.substr(1, commandLine.find('"', 1) - 1);
    return commandLine.substr(0, commandLine.find_first_of(" \t"));
}

// A file opened for reading that the run would have written: it has no bytes here.
class RecordedFileReader final : public FileReader {
public:
    RecordedFileReader(FileTime lastWrite, std::uint64_t size) : lastWrite_(lastWrite), size_(size) {}
    std::ptrdiff_t Read(char*, std::size_t) override { return 0; }
    FileTime LastWriteTime() const override { return lastWrite_; }
    std::uint64_t Size() const override { return size_; }

private:
    FileTime lastWrite_;
    std::uint64_t size_;
};

// A new file: what is written is counted and dated, and kept nowhere.
class RecordedFileWriter final : public FileWriter {
public:
    RecordedFileWriter(RecordingFileSystem& files, std::string key) : files_(files), key_(std::move(key)) {}
    bool Write(const char*, std::size_t size) override {
        files_.FileWritten(key_, size);
        return true;
    }
    bool SetLastWriteTime(FileTime time) override {
        files_.FileDated(key_, time);
        return true;
    }
    bool Close() override { return true; }

private:
    RecordingFileSystem& files_;
    std::string key_;
};

// The shell's shortcut object, held in memory: saving records the shortcut file.
class RecordedShellLink final : public ShellLinkObject {
public:
    explicit RecordedShellLink(RecordingFileSystem& files) : files_(files) {}

    std::int32_t QueryPersistFile() override { return 0; }
    void ReleasePersistFile() override {}
    std::int32_t SetPath(const std::string& path) override { return Set(link_.path, path); }
    std::int32_t SetArguments(const std::string& arguments) override { return Set(link_.arguments, arguments); }
    std::int32_t SetDescription(const std::string& description) override { return Set(link_.description, description); }
    std::int32_t SetWorkingDirectory(const std::string& directory) override {
        return Set(link_.workingDirectory, directory);
    }
    std::int32_t SetIconLocation(const std::string& file, int index) override {
        link_.iconIndex = index;
        return Set(link_.iconFile, file);
    }
    std::int32_t SetShowCmd(int showCommand) override {
        link_.showCommand = showCommand;
        return 0;
    }
    std::int32_t SetHotkey(std::uint16_t hotKey) override {
        link_.hotKey = hotKey;
        return 0;
    }
    std::int32_t Resolve(std::uint32_t) override { return 0; }
    std::int32_t Save(const std::string& fileName, bool) override { return files_.SaveShortcut(fileName, link_); }
    std::int32_t Load(const std::string& fileName, std::uint32_t) override {
        return files_.LoadShortcut(fileName, link_);
    }

private:
    static std::int32_t Set(std::string& field, const std::string& value) {
        field = value;
        return 0;
    }

    RecordingFileSystem& files_;
    ShortcutProperties link_;
};

}  // namespace

// --- names and what the machine shows through ------------------------------------------------

RecordingFileSystem::Name RecordingFileSystem::NameOf(const std::string& path) {
    std::string full = FullPathName(path.empty() ? "." : path);
    while (full.size() > 3 && full.back() == '\\') full.pop_back();
    if (full.size() == 2 && full[1] == ':') full += '\\';
    return {full, LowerCase(full)};
}

RecordingFileSystem::Name RecordingFileSystem::ParentOf(const Name& name) {
    const auto cut = name.key.find_last_of('\\');
    if (cut == std::string::npos || IsRoot(name.key)) return name;
    const std::size_t length = cut <= 2 ? 3 : cut;  // "c:\x" lies in the root "c:\"
    return {name.full.substr(0, length), name.key.substr(0, length)};
}

const RecordingFileSystem::Entry* RecordingFileSystem::Recorded(const std::string& key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

// The machine's path whose entry the name shows, the renames undone newest first; none when the
// machine's entry of that name was renamed away.
std::optional<std::string> RecordingFileSystem::OnMachine(const Name& name) const {
    std::string key = name.key;
    std::string full = name.full;
    for (auto rename = renames_.rbegin(); rename != renames_.rend(); ++rename) {
        if (IsAtOrBelow(key, rename->toKey)) {
            full = rename->fromFull + full.substr(rename->toKey.size());
            key = rename->fromKey + key.substr(rename->toKey.size());
        } else if (IsAtOrBelow(key, rename->fromKey)) {
            return std::nullopt;
        }
    }
    return full;
}

int RecordingFileSystem::Attributes(const Name& name) const {
    if (const Entry* entry = Recorded(name.key)) return entry->exists ? static_cast<int>(entry->attributes) : -1;
    const auto onMachine = OnMachine(name);
    return onMachine ? machine_.FileGetAttr(*onMachine) : -1;
}

bool RecordingFileSystem::IsDirectory(const Name& name) const { return HasAny(Attributes(name), AttributeDirectory); }

bool RecordingFileSystem::IsEmptyDirectory(const Name& name) {
    for (const FoundEntry& entry : List(name, "*.*")) {
        if (entry.name != "." && entry.name != "..") return false;
    }
    return true;
}

// The entry as the run sees it now: recorded, or else the machine's.
RecordingFileSystem::Entry RecordingFileSystem::Seen(const Name& name) const {
    if (const Entry* entry = Recorded(name.key)) return *entry;
    Entry entry;
    const auto onMachine = OnMachine(name);
    const int attributes = onMachine ? machine_.FileGetAttr(*onMachine) : -1;
    if (attributes == -1) return entry;
    entry.exists = true;
    entry.attributes = static_cast<std::uint32_t>(attributes);
    machine_.FindFile(*onMachine, entry.file);
    entry.file.name = LastName(name.full);
    entry.machineBytes = onMachine;
    return entry;
}

RecordingFileSystem::Entry& RecordingFileSystem::NewEntry(const Name& name, std::uint32_t attributes) {
    Entry& entry = entries_[name.key] = Entry{};
    entry.exists = true;
    entry.attributes = attributes;
    entry.file.name = LastName(name.full);
    LocalDosDateTime(0, entry.file);
    return entry;
}

void RecordingFileSystem::Forget(const Name& name) { entries_[name.key] = Entry{}; }

// The entries of a directory: the machine's, less those the run changed, and the recorded ones.
// Recorded entries are listed for "*" and "*.*", the only patterns that list a directory here.
std::vector<FoundEntry> RecordingFileSystem::List(const Name& directory, const std::string& pattern) const {
    std::vector<FoundEntry> entries;
    if (!IsDirectory(directory)) return entries;
    if (!IsRoot(directory.key)) entries = {{".", AttributeDirectory}, {"..", AttributeDirectory}};
    if (const auto onMachine = OnMachine(directory)) {
        for (FoundEntry& entry : machine_.FindEntries(Below(*onMachine, pattern))) {
            if (entry.name == "." || entry.name == "..") continue;
            if (!Recorded(Below(directory.key, LowerCase(entry.name)))) entries.push_back(std::move(entry));
        }
    }
    if (pattern != "*" && pattern != "*.*") return entries;
    const std::string prefix = Below(directory.key, "");
    for (auto it = entries_.lower_bound(prefix); it != entries_.end() && it->first.starts_with(prefix); ++it) {
        const bool child = it->first.find('\\', prefix.size()) == std::string::npos;
        if (child && it->second.exists) entries.push_back({it->second.file.name, it->second.attributes});
    }
    return entries;
}

// --- reads ------------------------------------------------------------------------------------

int RecordingFileSystem::FileGetAttr(const std::string& path) { return Attributes(NameOf(path)); }

bool RecordingFileSystem::DirectoryExists(const std::string& path) {
    const Name name = NameOf(path);
    if (Recorded(name.key)) return IsDirectory(name);
    const auto onMachine = OnMachine(name);
    return onMachine && machine_.DirectoryExists(*onMachine);
}

std::vector<FoundEntry> RecordingFileSystem::FindEntries(const std::string& pattern) {
    const std::string last = LastName(pattern);
    // A name that ends in a backslash or a drive's colon names nothing.
    if (last.empty()) return machine_.FindEntries(pattern);
    if (last.find_first_of("*?") != std::string::npos) {
        return List(NameOf(pattern.substr(0, pattern.size() - last.size())), last);
    }
    const Name name = NameOf(pattern);
    if (const Entry* entry = Recorded(name.key)) {
        if (!entry->exists) return {};
        return {{entry->file.name, entry->attributes}};
    }
    const auto onMachine = OnMachine(name);
    return onMachine ? machine_.FindEntries(*onMachine) : std::vector<FoundEntry>{};
}

bool RecordingFileSystem::FindFile(const std::string& name, FoundFile& found) {
    const Entry entry = Seen(NameOf(name));
    if (!entry.exists) return false;
    found = entry.file;
    found.name = LastName(name);
    found.attributes = entry.attributes;
    return true;
}

// The directory's entries as the recorded changes left them: its search, each entry described.
bool RecordingFileSystem::ListDirectory(const std::string& directory, std::vector<FoundFile>& entries) {
    if (!IsDirectory(NameOf(directory))) return false;
    for (const FoundEntry& entry : FindEntries(directory + '*')) {
        if (entry.name == "." || entry.name == "..") continue;
        FoundFile& found = entries.emplace_back();
        FindFile(directory + entry.name, found);
        found.name = entry.name;
    }
    return true;
}

std::unique_ptr<FileReader> RecordingFileSystem::OpenReader(const std::string& path) {
    const Entry entry = Seen(NameOf(path));
    if (!entry.exists || (entry.attributes & AttributeDirectory)) return nullptr;
    if (entry.machineBytes) return machine_.OpenReader(*entry.machineBytes);
    return std::make_unique<RecordedFileReader>(entry.lastWrite, entry.file.size);
}

// The script and the checker read files a run does not write: the machine's own.
std::unique_ptr<InputFile> RecordingFileSystem::OpenInput(const std::string& path, std::string& errorText) {
    return machine_.OpenInput(path, errorText);
}

// --- changes, recorded --------------------------------------------------------------------------

bool RecordingFileSystem::CreateDir(const std::string& path) {
    const Name name = NameOf(path);
    if (Attributes(name) != -1 || !IsDirectory(ParentOf(name)) || !IsValidEntryName(LastName(name.full))) return false;
    NewEntry(name, AttributeDirectory);
    Note("create directory " + name.full);
    return true;
}

// The directory bit stays what it is: no attribute turns a file into a directory.
bool RecordingFileSystem::SetFileAttributesA(const std::string& path, std::uint32_t attributes) {
    const Name name = NameOf(path);
    Entry entry = Seen(name);
    if (!entry.exists) return false;
    entry.attributes = (attributes & ~AttributeDirectory) | (entry.attributes & AttributeDirectory);
    entries_[name.key] = entry;
    Note("set attributes of " + name.full);
    return true;
}

// A read-only file stays, as on Windows.
bool RecordingFileSystem::DeleteFileA(const std::string& path) {
    const Name name = NameOf(path);
    const int attributes = Attributes(name);
    if (attributes == -1 || HasAny(attributes, AttributeDirectory | AttributeReadOnly)) return false;
    Forget(name);
    Note("delete file " + name.full);
    return true;
}

bool RecordingFileSystem::RemoveDirectoryA(const std::string& path, std::uint32_t& errorCode) {
    const Name name = NameOf(path);
    if (Attributes(name) == -1) {
        errorCode = NoSuchFile;
    } else if (!IsDirectory(name)) {
        errorCode = NotADirectory;
    } else if (!IsEmptyDirectory(name)) {
        errorCode = NotEmpty;
    } else {
        Forget(name);
        Note("remove directory " + name.full);
        return true;
    }
    return false;
}

std::unique_ptr<FileWriter> RecordingFileSystem::CreateNewFile(const std::string& path, bool& nameTaken) {
    const Name name = NameOf(path);
    nameTaken = Attributes(name) != -1;
    if (nameTaken || !IsDirectory(ParentOf(name)) || !IsValidEntryName(LastName(name.full))) {
        return nullptr;
    }
    NewEntry(name, AttributeArchive);
    Note("create file " + name.full);
    return std::make_unique<RecordedFileWriter>(*this, name.key);
}

void RecordingFileSystem::FileWritten(const std::string& key, std::size_t size) {
    const auto found = entries_.find(key);
    if (found != entries_.end()) found->second.file.size += size;
}

void RecordingFileSystem::FileDated(const std::string& key, FileTime lastWrite) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return;
    found->second.lastWrite = lastWrite;
    LocalDosDateTime(lastWrite, found->second.file);
}

// A target that is a directory or read-only is not replaced, as on Windows (Wine replaces a
// read-only file: a dry run under Wine predicts what Windows would do).
bool RecordingFileSystem::MoveFileReplacing(const std::string& from, const std::string& to) {
    const Name source = NameOf(from);
    const Name target = NameOf(to);
    Entry moved = Seen(source);
    if (!moved.exists || (moved.attributes & AttributeDirectory) || !IsDirectory(ParentOf(target))) return false;
    if (HasAny(Attributes(target), AttributeDirectory | AttributeReadOnly)) return false;
    if (source.key == target.key) return true;
    moved.file.name = LastName(target.full);
    Forget(source);
    entries_[target.key] = moved;
    Note("move file " + source.full + " to " + target.full);
    return true;
}

std::uint32_t RecordingFileSystem::RenameFile(const std::string& from, const std::string& to) {
    const Name source = NameOf(from);
    const Name target = NameOf(to);
    if (Attributes(source) == -1) return NoSuchFile;
    if (Attributes(target) != -1) return AlreadyExists;
    if (!IsDirectory(ParentOf(target))) return NoSuchPath;
    MoveEntries(source, target);
    Note("rename " + source.full + " to " + target.full);
    return 0;
}

// What was recorded under from and below it goes to to; what the machine has there answers to
// to from now on. What was recorded under to before (a deleted entry) goes.
void RecordingFileSystem::MoveEntries(const Name& from, const Name& to) {
    std::map<std::string, Entry> moved;
    for (auto& [key, entry] : entries_) {
        if (IsAtOrBelow(key, to.key)) continue;
        moved[IsAtOrBelow(key, from.key) ? to.key + key.substr(from.key.size()) : key] = std::move(entry);
    }
    if (const auto top = moved.find(to.key); top != moved.end()) top->second.file.name = LastName(to.full);
    entries_.swap(moved);
    renames_.push_back({from.key, to.key, from.full});
}

unsigned RecordingFileSystem::WinExec(const std::string& commandLine, unsigned) {
    Note("start " + commandLine);
    const std::string program = ProgramOf(commandLine);
    // A bare name is searched for along the system's path: not judged here.
    if (program.find_first_of("\\:") == std::string::npos) return ProgramStarted;
    const auto isFile = [this](const std::string& path) {
        const int attributes = FileGetAttr(path);
        return attributes != -1 && !HasAny(attributes, AttributeDirectory);
    };
    const bool withoutExtension = LastName(program).find('.') == std::string::npos;
    return isFile(program) || (withoutExtension && isFile(program + ".exe")) ? ProgramStarted : NoSuchFile;
}

void RecordingFileSystem::NotifyDirectoryChanged(const std::string& directory) {
    Note("tell the shell of " + directory);
}

std::unique_ptr<ShellLinkObject> RecordingFileSystem::CreateShellLink(std::int32_t& result) {
    result = 0;
    return std::make_unique<RecordedShellLink>(*this);
}

std::int32_t RecordingFileSystem::SaveShortcut(const std::string& fileName, const ShortcutProperties& shortcut) {
    const Name name = NameOf(fileName);
    if (fileName.size() > ShortcutNameRoom || !IsValidEntryName(LastName(name.full))) return ComInvalidName;
    if (!IsDirectory(ParentOf(name))) return ComPathNotFound;
    if (HasAny(Attributes(name), AttributeDirectory | AttributeReadOnly)) return ComAccessDenied;
    NewEntry(name, AttributeArchive).shortcut = shortcut;
    Note("write shortcut " + name.full + " to " + shortcut.path);
    return 0;
}

std::int32_t RecordingFileSystem::LoadShortcut(const std::string& fileName, ShortcutProperties& shortcut) const {
    const Entry* entry = Recorded(NameOf(fileName).key);
    if (!entry || !entry->exists || !entry->shortcut) return ComFileNotFound;
    shortcut = *entry->shortcut;
    return 0;
}

}  // namespace orvo::sys
