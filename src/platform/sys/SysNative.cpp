// Native test double of the OS services. Script files are real files (POSIX); the
// well-known directories and the directory tree are in memory (see SysFake.h).

#include "platform/Errors.h"
#include "platform/sys/Sys.h"
#include "platform/sys/SysFake.h"
#include "platform/sys/SystemFileSystem.h"
#include "util/DosStamp.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvo::sys {

namespace fake {

// Stands in for the operating system in the native build by reading and changing one process-wide
// state. Directories, files, attributes and file bytes are separate collections there, joined by
// the key that Key makes of a path; whether an entry exists is decided by the directory and file
// sets, not by its bytes or attributes. Readers work on a copy of the bytes taken at opening,
// while writers change the state at once. InputFile and FileAtOffsets are the exception and use
// real POSIX descriptors. Tests fill the state before calling the services and start afresh with
// Reset.
State& Current() {
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static State state;
    return state;
}

// Assigns into the same object: references from Current() stay valid, but pointers into its maps,
// such as those FindFileData returns, do not.
void Reset() { Current() = State{}; }

// Lower case: the double compares paths and registry names as Windows does.
static std::string Lower(std::string text) {
    for (char& c : text) {
        // Only ASCII letters change. The bytes of a UTF-8 name above 127 pass through, so names
        // that differ in the case of an accented letter stay different.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The key under which the double keeps a path: lower case, drive-qualified, no trailing
// backslash except on a drive root.
std::string Key(std::string path) {
    path = Lower(std::move(path));
    // A path without a drive is taken from the root of c: "Temp\" becomes "c:\temp\" here and
    // "c:\temp" below, and an empty path becomes "c:\". Dots are not resolved; a caller that needs
    // that runs FullPathName first.
    if (path.size() < 2 || path[1] != ':') path = (path.starts_with("\\") ? "c:" : "c:\\") + path;
    // A bare "c:" gets its backslash, so that a drive root has one spelling, the one the directory
    // set uses.
    if (path.size() == 2) path += '\\';
    while (path.size() > 3 && path.back() == '\\') path.pop_back();
    return path;
}

std::string ParentKey(const std::string& key) {
    const auto cut = key.find_last_of('\\');
    // "c:\orvo\x" gives "c:\orvo". With the last backslash at index 2 the parent is the drive
    // root, so "c:\orvo" gives "c:\" and the root is its own parent; code that looks for children
    // must therefore leave out the key itself.
    return cut <= 2 ? key.substr(0, 3) : key.substr(0, cut);
}

}  // namespace fake

std::string ModuleFileName() { return fake::Current().moduleFileName; }

static unsigned CopyOut(const std::string& value, char* buffer, unsigned size) {
    // size counts the terminating zero. "C:\WINDOWS" has 10 characters: a size of 11 is enough,
    // while 10 returns 11 and leaves the buffer untouched.
    if (value.size() + 1 > size) return static_cast<unsigned>(value.size() + 1);
    std::memcpy(buffer, value.c_str(), value.size() + 1);
    return static_cast<unsigned>(value.size());
}

unsigned GetWindowsDirectoryA(char* buffer, unsigned size) {
    return CopyOut(fake::Current().windowsDirectory, buffer, size);
}

unsigned GetSystemDirectoryA(char* buffer, unsigned size) {
    return CopyOut(fake::Current().systemDirectory, buffer, size);
}

std::string SystemErrorMessage(std::uint32_t code) { return std::strerror(static_cast<int>(code)); }

// Results of the shell link double are COM results, for which the double knows no text.
std::string SystemErrorDescription(std::uint32_t code) {
    // A failed COM result has its top bit set when read as unsigned, which keeps it away from
    // strerror; smaller codes are taken as errno values.
    return code < 0x80000000u ? SystemErrorMessage(code) : std::string{};
}

namespace {

// Owns the descriptor. Copying is ruled out because a second close could hit a descriptor that has
// since been given to another file.
class PosixInputFile final : public InputFile {
public:
    explicit PosixInputFile(int fd) : fd_(fd) {}
    ~PosixInputFile() override { ::close(fd_); }
    PosixInputFile(const PosixInputFile&) = delete;
    PosixInputFile& operator=(const PosixInputFile&) = delete;

    std::size_t Read(char* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, size);
            if (got >= 0) return static_cast<std::size_t>(got);
            // A read interrupted by a signal before it got anything is repeated; other errors are
            // thrown.
            if (errno != EINTR) {
                // Saved first, because making the message text may change errno before the
                // exception takes the code.
                const auto code = static_cast<std::uint32_t>(errno);
                throw InOutError(SystemErrorMessage(code), code);
            }
        }
    }

private:
    int fd_;
};

}  // namespace

// The path goes to the real file system as it stands, not through Key, so a file put in place with
// AddFile cannot be opened this way.
std::unique_ptr<InputFile> SystemFiles::OpenInput(const std::string& path, std::string& errorText) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        errorText = SystemErrorMessage(static_cast<std::uint32_t>(errno));
        return nullptr;
    }
    return std::make_unique<PosixInputFile>(fd);
}

namespace {

// Owns its descriptor as PosixInputFile does. The size is fixed at opening, while the last-write
// time is asked of the system at each call.
class PosixFileAtOffsets final : public FileAtOffsets {
public:
    PosixFileAtOffsets(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    ~PosixFileAtOffsets() override { ::close(fd_); }
    PosixFileAtOffsets(const PosixFileAtOffsets&) = delete;
    PosixFileAtOffsets& operator=(const PosixFileAtOffsets&) = delete;

    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override {
        auto* bytes = static_cast<char*>(buffer);
        while (size > 0) {
            // pread may deliver less than asked, so the rest is fetched from where it stopped: 6
            // of 10 bytes leave 4 to read at offset + 6. It does not use the descriptor's own
            // position, so reads may come in any order.
            const ::ssize_t got = ::pread(fd_, bytes, size, static_cast<::off_t>(offset));
            // Zero means the file ended before size bytes were read. The buffer may be partly
            // filled by then.
            if (got <= 0) return false;
            bytes += got;
            offset += static_cast<std::uint64_t>(got);
            size -= static_cast<std::size_t>(got);
        }
        return true;
    }

    std::uint64_t Size() const override { return size_; }

    FileTime LastWriteTime() const override {
        struct ::stat status {};
        if (::fstat(fd_, &status) != 0) return 0;
        constexpr std::int64_t SecondsFrom1601To1970 = 11644473600;
        // Seconds become 100-nanosecond steps and nanoseconds are divided down to them. One second
        // after the start of 1970 gives (1 + 11644473600) * 10000000 = 116444736010000000.
        return static_cast<FileTime>((status.st_mtim.tv_sec + SecondsFrom1601To1970) * 10000000 +
                                     status.st_mtim.tv_nsec / 100);
    }

private:
    int fd_;
    std::uint64_t size_;
};

}  // namespace

std::unique_ptr<FileAtOffsets> FileAtOffsets::Open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // The end position is the size. Leaving the descriptor there does no harm, since ReadAt gives
    // its own offsets. No object owns the descriptor yet, so the failure path closes it by hand.
    const ::off_t size = ::lseek(fd, 0, SEEK_END);
    if (size < 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixFileAtOffsets>(fd, static_cast<std::uint64_t>(size));
}

std::unique_ptr<FileAtOffsets> FileAtOffsets::OpenOwnFile(std::string& errorText) {
    // On Linux this link leads to the running executable wherever it lies; State::moduleFileName
    // plays no part.
    auto file = Open("/proc/self/exe");
    if (!file) errorText = SystemErrorMessage(static_cast<std::uint32_t>(errno));
    return file;
}

namespace {

// The attributes of an entry of the double, as FileGetAttr reports them.
int Attributes(const std::string& path) {
    const auto& state = fake::Current();
    const auto key = fake::Key(path);
    const auto given = state.attributes.find(key);
    // A given value replaces the default whole: a directory whose entry is 0x1 reports 0x1,
    // without the directory bit. An attribute entry alone does not make a path exist.
    if (state.directories.contains(key)) return static_cast<int>(given != state.attributes.end() ? given->second : 0x10);
    if (state.files.contains(key)) return static_cast<int>(given != state.attributes.end() ? given->second : 0x20);
    return -1;
}

}  // namespace

int SystemFiles::FileGetAttr(const std::string& path) { return Attributes(path); }

bool SystemFiles::DirectoryExists(const std::string& path) {
    return fake::Current().directories.contains(fake::Key(path));
}

bool SystemFiles::CreateDir(const std::string& path) {
    auto& state = fake::Current();
    const auto key = fake::Key(path);
    // A file of that name blocks the directory just as a directory does.
    if (state.directoriesFail || Attributes(path) != -1) return false;
    // Parents are not created along the way: "c:\a\b" needs "c:\a" first.
    if (!state.directories.contains(fake::ParentKey(key))) return false;
    state.directories.insert(key);
    return true;
}

namespace {

// The length of the path's root: "x:\\" or "\\\\server\\share\\" (without the last backslash
// when the path ends there).
std::size_t RootLength(const std::string& path) {
    if (!path.starts_with("\\\\")) return path.size() >= 3 && path[2] == '\\' ? 3 : std::min<std::size_t>(path.size(), 2);
    const auto server = path.find('\\', 2);
    // For "\\server\share\dir" the backslash after the server is at 8 and the one after the share
    // at 14, so the root is 15 characters long. When either is missing, the whole path is the
    // root.
    const auto share = server == std::string::npos ? server : path.find('\\', server + 1);
    return share == std::string::npos ? path.size() : share + 1;
}

// "." and ".." resolved as the system resolves them: ".." never climbs above the root.
std::string WithDotsResolved(const std::string& path) {
    const std::size_t root = RootLength(path);
    std::vector<std::string> parts;
    std::size_t start = root;
    while (start < path.size()) {
        // The minimum turns "no further backslash" into the end of the path, so the last part is
        // handled like the others.
        const std::size_t end = std::min(path.find('\\', start), path.size());
        const std::string part = path.substr(start, end - start);
        // With nothing left to remove, ".." is simply dropped: "c:\a\..\..\b" gives "c:\b". The
        // next line also drops the empty parts that doubled backslashes leave.
        if (part == ".." && !parts.empty()) parts.pop_back();
        if (part != "." && part != ".." && !part.empty()) parts.push_back(part);
        start = end + 1;
    }
    std::string resolved = path.substr(0, root);
    for (const std::string& part : parts) resolved += part + "\\";
    // The loop ends each part with a backslash; the last one stays only if the path had it.
    // Without parts only the root is left, and its backslash must stay: "c:\a\.." gives "c:\".
    if (!parts.empty() && !path.ends_with("\\")) resolved.pop_back();
    return resolved;
}

}  // namespace

// The double's directories are themselves, or what State::sameFolders makes of them.
std::optional<FolderIdentity> IdentityOfFolder(const std::string& path) {
    const auto& state = fake::Current();
    // Dots are resolved before the key is made, so "c:\a\..\b" and "C:\B" get the same identity.
    std::string key = fake::Key(FullPathName(path));
    // Looked up once and for the whole key: a folder below another name is not translated unless
    // it has an entry of its own.
    if (const auto same = state.sameFolders.find(key); same != state.sameFolders.end()) key = same->second;
    if (!state.directories.contains(key)) return std::nullopt;
    // Equal keys give equal hashes, which is what makes two names of one folder compare equal. The
    // volume is 0 throughout.
    return FolderIdentity{0, std::hash<std::string>{}(key)};
}

// The double's names have no short forms.
std::string LongPathName(const std::string& path) { return path; }

// No program of the native build holds a file against its deletion.
bool HeldAgainstDeletion(const std::string&) { return false; }

// The double's current directory is the root of drive c.
std::string FullPathName(const std::string& path) {
    // Unlike Key, this keeps the letters' case: "C:\Orvo\.\x" gives "C:\Orvo\x".
    if ((path.size() >= 2 && path[1] == ':') || path.starts_with("\\\\")) return WithDotsResolved(path);
    return WithDotsResolved((path.starts_with("\\") ? "c:" : "c:\\") + path);
}

namespace {

bool HasChildren(const std::string& key) {
    const auto& state = fake::Current();
    // The first test matters for a drive root, which is its own parent and would otherwise never
    // count as empty.
    const auto isChild = [&](const std::string& entry) { return entry != key && fake::ParentKey(entry) == key; };
    return std::any_of(state.directories.begin(), state.directories.end(), isChild) ||
           std::any_of(state.files.begin(), state.files.end(), isChild);
}

void ListChildren(const std::string& key, std::vector<FoundEntry>& entries) {
    const auto& state = fake::Current();
    if (!state.directories.contains(key)) return;
    if (key.size() > 3) entries.insert(entries.end(), {{".", 0x10}, {"..", 0x10}});  // not in a drive root
    // Directories come first, then files, each in the sorted order of its set. The names are cut
    // from the keys and so are in lower case.
    for (const auto* names : {&state.directories, &state.files}) {
        for (const std::string& entry : *names) {
            if (entry == key || fake::ParentKey(entry) != key) continue;
            entries.push_back(
                {entry.substr(entry.find_last_of('\\') + 1), static_cast<std::uint32_t>(Attributes(entry))});
        }
    }
}

}  // namespace

// Knows two kinds of pattern: a directory followed by "\*.*", and an exact name. Like the
// system, it finds nothing for a name that ends in a backslash.
std::vector<FoundEntry> SystemFiles::FindEntries(const std::string& pattern) {
    std::vector<FoundEntry> entries;
    if (pattern.ends_with("\\*.*")) {
        // Cutting four characters takes the backslash too: "C:\Orvo\*.*" leaves "C:\Orvo", and
        // "C:\*.*" leaves "C:", which Key turns back into the root.
        ListChildren(fake::Key(pattern.substr(0, pattern.size() - 4)), entries);
    } else if (!pattern.ends_with("\\") && Attributes(pattern) != -1) {
        const std::string key = fake::Key(pattern);
        entries.push_back({key.substr(key.find_last_of('\\') + 1), static_cast<std::uint32_t>(Attributes(pattern))});
    }
    return entries;
}

bool SystemFiles::SetFileAttributesA(const std::string& path, std::uint32_t attributes) {
    if (Attributes(path) == -1) return false;
    // Stored as given, in place of the default; a directory keeps its directory bit only if the
    // caller includes it.
    fake::Current().attributes[fake::Key(path)] = attributes;
    return true;
}

// A read-only file stays, as on Windows.
bool SystemFiles::DeleteFileA(const std::string& path) {
    auto& state = fake::Current();
    const auto key = fake::Key(path);
    const int attributes = Attributes(path);
    // Directories are not in the file set, so they are refused here; bit 1 is the read-only
    // attribute.
    if (!state.files.contains(key) || (attributes & 1)) return false;
    state.files.erase(key);
    // Attributes and bytes go with the name, or a later file of the same name would inherit them.
    state.attributes.erase(key);
    state.fileData.erase(key);
    return true;
}

bool SystemFiles::RemoveDirectoryA(const std::string& path, std::uint32_t& errorCode) {
    auto& state = fake::Current();
    const auto key = fake::Key(path);
    if (!state.directories.contains(key)) {
        errorCode = 2;  // ERROR_FILE_NOT_FOUND
        return false;
    }
    if (HasChildren(key)) {
        errorCode = 145;  // ERROR_DIR_NOT_EMPTY
        return false;
    }
    state.directories.erase(key);
    state.attributes.erase(key);
    return true;
}

unsigned SystemFiles::WinExec(const std::string& commandLine, unsigned) {
    fake::Current().started.push_back(commandLine);
    // A result above 31 means started; the double records the command line and runs nothing.
    return 33;
}

namespace {

// Callers choose the root, open a key and then ask for values. The object holds only its root and
// open key; the data is in the shared state, so changes a test makes are seen at once.
class FakeRegistry final : public Registry {
public:
    void SetRootKey(RegistryRoot root) override { root_ = root == RegistryRoot::ClassesRoot ? "hkcr" : "hkcu"; }

    bool KeyExists(const std::string& key) override {
        // The root exists even in an empty registry. Other keys need an entry of their own; being
        // the parent of a listed key is not enough.
        return Path(key) == root_ || fake::Current().registry.contains(Path(key));
    }

    bool OpenKeyReadOnly(const std::string& key) override {
        if (!KeyExists(key)) return false;
        // The full path with its root is kept, so a later SetRootKey does not move the open key.
        // When opening fails, the key opened before stays open.
        open_ = Path(key);
        return true;
    }

    bool ValueExists(const std::string& name) override { return Value(name) != nullptr; }

    std::string ReadString(const std::string& name) override {
        const auto* value = Value(name);
        // A missing value throws as well, so a caller for whom it is optional asks ValueExists
        // first.
        if (!value) throw RegistryError("Failed to get data for '" + name + "'");
        if (!value->isString) throw RegistryError("Invalid data type for '" + name + "'");
        return value->data;
    }

private:
    std::string Path(const std::string& key) const {
        const std::size_t start = key.find_first_not_of('\\');
        // With root hkcu, "\Software\Orvo" becomes "hkcu\software\orvo"; an empty key, or one of
        // backslashes alone, is the root itself.
        return start == std::string::npos ? root_ : fake::Lower(root_ + "\\" + key.substr(start));
    }

    const fake::State::RegistryValue* Value(const std::string& name) const {
        const auto& registry = fake::Current().registry;
        const auto key = registry.find(open_);
        if (key == registry.end()) return nullptr;
        const auto value = key->second.find(fake::Lower(name));
        return value == key->second.end() ? nullptr : &value->second;
    }

    std::string root_ = "hkcu";
    std::string open_;
};

}  // namespace

namespace fake {

void AddFile(const std::string& path, const std::string& bytes, FileTime lastWrite) {
    const auto key = Key(path);
    // Both collections are filled, because the bytes alone would not make the file exist.
    Current().files.insert(key);
    Current().fileData[key] = {bytes, lastWrite};
}

const State::FileData* FindFileData(const std::string& path) {
    const auto key = Key(path);
    if (!Current().files.contains(key)) return nullptr;
    // The subscript creates an empty entry, dated 1601, for a file listed without data, so null
    // means only that there is no such file.
    return &Current().fileData[key];
}

}  // namespace fake

namespace {

// The double's local time is UTC.
void ToDosDateTime(FileTime time, FoundFile& found) {
    const std::uint32_t stamp = UtcDosStamp(time);
    // The date is the upper half of the stamp and the time the lower; lastWrite keeps the
    // precision that DOS time loses.
    found.dosDate = static_cast<std::uint16_t>(stamp >> 16);
    found.dosTime = static_cast<std::uint16_t>(stamp);
    found.lastWrite = time;
}

std::string LastComponent(const std::string& path) {
    const auto cut = path.find_last_of("\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

class FakeFileReader final : public FileReader {
public:
    explicit FakeFileReader(const fake::State::FileData& data) : data_(data) {}

    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        if (fake::Current().readsFail) return -1;
        // Reading time is added to the same counter as pauses, also for the read that finds the
        // end.
        fake::Current().paused += fake::Current().millisecondsPerRead;
        // position_ never passes the size, so the subtraction cannot wrap. Ten bytes read four at
        // a time give 4, 4, 2 and then 0.
        const std::size_t count = std::min(size, data_.bytes.size() - position_);
        std::memcpy(buffer, data_.bytes.data() + position_, count);
        position_ += count;
        return static_cast<std::ptrdiff_t>(count);
    }
    FileTime LastWriteTime() const override { return data_.lastWrite; }
    std::uint64_t Size() const override { return data_.bytes.size(); }

private:
    fake::State::FileData data_;  // as the file was when opened
    std::size_t position_ = 0;
};

class FakeFileWriter final : public FileWriter {
public:
    explicit FakeFileWriter(std::string key) : key_(std::move(key)) {}

    bool Write(const char* data, std::size_t size) override {
        std::string& bytes = fake::Current().fileData[key_].bytes;
        const auto limit = fake::Current().fileSizeLimit;
        // Reaching the limit exactly is allowed. With a limit of 10 and 8 bytes present, writing 5
        // stores 2 and fails, leaving a partial file as a full disk does. The inner minimum keeps
        // the count at zero when the file is already over the limit.
        if (limit && bytes.size() + size > *limit) {
            bytes.append(data, *limit - std::min(*limit, bytes.size()));
            return false;
        }
        bytes.append(data, size);
        return true;
    }
    bool SetLastWriteTime(FileTime time) override {
        // Later writes do not touch this time, so it may be set before or after the data.
        fake::Current().fileData[key_].lastWrite = time;
        return true;
    }
    bool Close() override { return true; }

private:
    std::string key_;
};

}  // namespace

std::unique_ptr<Registry> Registry::Create() { return std::make_unique<FakeRegistry>(); }

namespace {

bool Describe(const std::string& name, FoundFile& found) {
    const auto key = fake::Key(name);
    const auto& state = fake::Current();
    if (!state.files.contains(key) && !state.directories.contains(key)) return false;
    // The name keeps the caller's spelling, since the keys hold only lower case.
    found.name = LastComponent(name);
    found.attributes = static_cast<std::uint32_t>(Attributes(name));
    if (state.directories.contains(key)) {
        found.size = 0;
        ToDosDateTime(state.directoryTime, found);
        return true;
    }
    const auto data = state.fileData.find(key);
    found.size = data == state.fileData.end() ? 0 : data->second.bytes.size();
    ToDosDateTime(data == state.fileData.end() ? 0 : data->second.lastWrite, found);
    return true;
}

}  // namespace

bool SystemFiles::FindFile(const std::string& name, FoundFile& found) {
    // Misses count too. ListDirectory calls Describe directly, so its entries do not add to this
    // counter.
    ++fake::Current().lookups;
    return Describe(name, found);
}

void LocalDosDateTime(FileTime time, FoundFile& found) { ToDosDateTime(time, found); }

bool SystemFiles::ListDirectory(const std::string& directory, std::vector<FoundFile>& entries) {
    ++fake::Current().directoryListings;
    std::vector<FoundEntry> children;
    ListChildren(fake::Key(directory), children);
    // A missing directory and an empty drive root both yield no children; this test tells failure
    // from an empty listing.
    if (!fake::Current().directories.contains(fake::Key(directory))) return false;
    for (const FoundEntry& child : children) {
        if (child.name == "." || child.name == "..") continue;
        // The name is joined on directly, so directory must end in a backslash. Entries are added
        // after those already in the vector.
        Describe(directory + child.name, entries.emplace_back());
    }
    return true;
}

std::unique_ptr<FileReader> SystemFiles::OpenReader(const std::string& path) {
    const auto* data = fake::FindFileData(path);
    if (!data) return nullptr;
    return std::make_unique<FakeFileReader>(*data);
}

namespace {

// An empty file under key, in place of one that may be there.
std::unique_ptr<FileWriter> EmptyFile(const std::string& key) {
    fake::Current().files.insert(key);
    // Drops the old bytes and sets the date back to 1601; a reader opened earlier keeps its own
    // copy.
    fake::Current().fileData[key] = {};
    return std::make_unique<FakeFileWriter>(key);
}

}  // namespace

std::unique_ptr<FileWriter> SystemFiles::CreateNewFile(const std::string& path, bool& nameTaken) {
    auto& state = fake::Current();
    const auto key = fake::Key(path);
    ++state.filesCreated;
    // Set before the other checks, so that null with nameTaken false means a refusal or a missing
    // parent directory.
    nameTaken = Attributes(path) != -1;
    if (nameTaken || state.filesRefused || !state.directories.contains(fake::ParentKey(key))) return nullptr;
    return EmptyFile(key);
}

std::unique_ptr<FileWriter> FileWriter::CreateReplacing(const std::string& path, std::string& errorText) {
    const auto key = fake::Key(path);
    const auto& directories = fake::Current().directories;
    if (directories.contains(key) || !directories.contains(fake::ParentKey(key))) {
        errorText = SystemErrorMessage(ENOENT);
        return nullptr;
    }
    return EmptyFile(key);
}

bool SystemFiles::MoveFileReplacing(const std::string& from, const std::string& to) {
    auto& state = fake::Current();
    const auto fromKey = fake::Key(from);
    const auto toKey = fake::Key(to);
    // renameRefused comes last, so it is asked only about moves that would otherwise succeed.
    if (!state.files.contains(fromKey) || state.directories.contains(toKey) ||
        !state.directories.contains(fake::ParentKey(toKey)) || (state.renameRefused && state.renameRefused(from, to))) {
        return false;
    }
    // Copied out before DeleteFileA erases the entry. This also lets from and to be the same file.
    auto data = state.fileData[fromKey];
    DeleteFileA(from);
    state.files.insert(toKey);
    state.fileData[toKey] = std::move(data);
    return true;
}

// The double's files are replaced, never written over in place: a copy serves as a second name.
bool SystemFiles::LinkFile(const std::string& existing, const std::string& link) {
    auto& state = fake::Current();
    const auto key = fake::Key(existing);
    // The new name must be free: a link never replaces anything.
    if (!state.files.contains(key) || Attributes(link) != -1 || !state.directories.contains(fake::ParentKey(fake::Key(link)))) {
        return false;
    }
    state.files.insert(fake::Key(link));
    state.fileData[fake::Key(link)] = state.fileData[key];
    return true;
}

}  // namespace orvo::sys
