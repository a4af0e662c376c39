// The OS services on Windows: the product's side of platform/sys.

#include "platform/Errors.h"
#include "platform/sys/Sys.h"
#include "platform/sys/SystemFileSystem.h"
#include "platform/sys/WideTextWin32.h"
#include "platform/win32/UniqueHandle.h"

#include <windows.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace orvo::sys {

// Answers file, folder, registry and error-text requests by calling Win32. Paths arrive as strings
// in the ANSI code page, and most calls go through AtAnyLength, which has an ANSI and a wide form
// of the call to choose from. An opened handle is owned by a small class that callers reach
// through an abstract interface. Failure is mostly reported as null, false or -1, with text from
// SystemErrorMessage where the caller takes one, while InputFile reads and registry reads throw.
// For the registry, the root is chosen first, then a key is opened, and value lookups work on that
// key.
std::string ModuleFileName() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // A truncated result reports the full buffer size, so only a smaller length is a complete
        // path: 300 characters give 260 in the first buffer, then fit after doubling to 520. A
        // failed call gives 0 and so an empty string.
        if (length < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);  // truncated: try again with room for a long path
    }
}

// Returns the length without the terminating zero, or, when the buffer is too small, the size
// needed with it, so callers must compare the result with size. The leading :: keeps the call from
// resolving to this function itself.
unsigned GetWindowsDirectoryA(char* buffer, unsigned size) { return ::GetWindowsDirectoryA(buffer, size); }

// Follows the same rule for the return value as GetWindowsDirectoryA.
unsigned GetSystemDirectoryA(char* buffer, unsigned size) { return ::GetSystemDirectoryA(buffer, size); }

// Gives an empty string for a code the system has no text for; SystemErrorMessage relies on that
// to choose its fallback.
std::string SystemErrorDescription(std::uint32_t code) {
    char* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through the buffer
    // argument, hence the cast of &text, and the block must go back through LocalFree.
    // IGNORE_INSERTS leaves marks such as %1 in place, since there are no arguments to fill them.
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    // Copied before the system's buffer is released. When the call fails, text is still null,
    // which LocalFree accepts.
    std::string message = length ? std::string(text, length) : std::string{};
    ::LocalFree(text);
    // System messages usually end in a line break, which would spoil a message shown inside other
    // text.
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    return message;
}

// Does not come back empty: a code without a description, say 123456, becomes "System error
// 123456".
std::string SystemErrorMessage(std::uint32_t code) {
    std::string message = SystemErrorDescription(code);
    return message.empty() ? "System error " + std::to_string(code) : message;
}

namespace {

// CreateFile at any length of the path (WideTextWin32.h), with no security attributes or template.
HANDLE CreateFileAtAnyLength(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
    // The two calls must keep the same arguments, or a file would open differently depending on
    // the length of its path.
    return AtAnyLength(
        path, [&](const char* ansi) { return ::CreateFileA(ansi, access, share, nullptr, disposition, flags, nullptr); },
        [&](const wchar_t* wide) { return ::CreateFileW(wide, access, share, nullptr, disposition, flags, nullptr); });
}

}  // namespace

namespace {

class Win32InputFile final : public InputFile {
public:
    explicit Win32InputFile(win32::UniqueFile file) : file_(std::move(file)) {}

    // May return fewer bytes than asked for, and 0 at the end of the file, so callers read in a
    // loop. A failed read throws, which keeps it distinct from the end.
    std::size_t Read(char* buffer, std::size_t size) override {
        DWORD got = 0;
        // ReadFile takes a 32-bit count. Without the cap a size of 0x100000000 would be cast to 0
        // and look like the end of the file.
        const auto chunk = static_cast<DWORD>(size > 0x40000000 ? 0x40000000 : size);
        if (!::ReadFile(file_.Get(), buffer, chunk, &got, nullptr)) {
            // Saved first, because fetching the message makes further system calls that can change
            // the last error.
            const DWORD code = ::GetLastError();
            throw InOutError(SystemErrorMessage(code), code);
        }
        return got;
    }

private:
    win32::UniqueFile file_;
};

}  // namespace

// Sharing is for reading, so the open fails while another handle has the file open for writing.
// errorText is written only on failure.
std::unique_ptr<InputFile> SystemFiles::OpenInput(const std::string& path, std::string& errorText) {
    win32::UniqueFile file(CreateFileAtAnyLength(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    if (!file) {
        errorText = SystemErrorMessage(::GetLastError());
        return nullptr;
    }
    return std::make_unique<Win32InputFile>(std::move(file));
}

namespace {

// Serves reads by position. The offset comes with each request, so callers need not seek first or
// care where the previous read ended.
class Win32FileAtOffsets final : public FileAtOffsets {
public:
    Win32FileAtOffsets(win32::UniqueFile file, std::uint64_t size) : file_(std::move(file)), size_(size) {}

    // Succeeds only when the whole range was read. On false, part of the buffer may already have
    // been overwritten.
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override {
        auto* bytes = static_cast<char*>(buffer);
        while (size > 0) {
            // The handle is not opened for overlapped work, so the read still blocks; the
            // structure just carries the position. Offset 0x100000010 is split into Offset 0x10
            // and OffsetHigh 1.
            OVERLAPPED at{};
            at.Offset = static_cast<DWORD>(offset);
            at.OffsetHigh = static_cast<DWORD>(offset >> 32);
            DWORD got = 0;
            const auto chunk = static_cast<DWORD>(size > 0x40000000 ? 0x40000000 : size);
            // Reaching the end of the file before size bytes have arrived counts as failure. The
            // test for 0 also stops the loop from spinning without progress.
            if (!::ReadFile(file_.Get(), bytes, chunk, &got, &at) || got == 0) return false;
            bytes += got;
            offset += got;
            size -= got;
        }
        return true;
    }

    std::uint64_t Size() const override { return size_; }

    FileTime LastWriteTime() const override {
        FILETIME written{};
        ::GetFileTime(file_.Get(), nullptr, nullptr, &written);
        return static_cast<FileTime>(written.dwHighDateTime) << 32 | written.dwLowDateTime;
    }

private:
    win32::UniqueFile file_;
    // Measured once at opening. Both openers share the file for reading only, which keeps others
    // from opening it for writing in the meantime.
    std::uint64_t size_;
};

// Takes ownership of the handle, which may be empty, so callers can pass the result of an open
// unchecked. A file whose size cannot be read also gives null.
std::unique_ptr<FileAtOffsets> OpenedForOffsets(win32::UniqueFile file) {
    LARGE_INTEGER size{};
    if (!file || !::GetFileSizeEx(file.Get(), &size)) return nullptr;
    return std::make_unique<Win32FileAtOffsets>(std::move(file), static_cast<std::uint64_t>(size.QuadPart));
}

// The running executable's path in UTF-16, as the system knows it (every character kept).
std::wstring WideModuleFileName() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // As in ModuleFileName, a length equal to the buffer size means the path was cut off.
        if (length < buffer.size()) return buffer.substr(0, length);
        buffer.resize(buffer.size() * 2);
    }
}

// Calls visit(name, data) for each entry a search for pattern finds: the ANSI search, or the
// wide one for a path too long for it; false when the search finds nothing.
template <typename Visit>
bool Search(const std::string& pattern, FINDEX_INFO_LEVELS level, DWORD flags, Visit visit) {
    // The two branches pass visit different structure types, so a visitor takes its second
    // argument as const auto& and uses fields that both have.
    if (TooLongForAnsiCalls(pattern)) {
        WIN32_FIND_DATAW found;
        win32::UniqueFind search(
            ::FindFirstFileExW(WidePath(pattern).c_str(), level, &found, FindExSearchNameMatch, nullptr, flags));
        if (!search) return false;
        // The opening call has already filled in the first entry, so it is visited before the next
        // one is asked for.
        do {
            // Names are handed over in the ANSI code page on both branches; one that cannot be
            // converted arrives as "?".
            visit(CodePageFromWide(found.cFileName, CP_ACP).value_or("?"), found);
        } while (::FindNextFileW(search.Get(), &found));
        return true;
    }
    WIN32_FIND_DATAA found;
    win32::UniqueFind search(::FindFirstFileExA(pattern.c_str(), level, &found, FindExSearchNameMatch, nullptr, flags));
    if (!search) return false;
    do {
        visit(std::string(found.cFileName), found);
    } while (::FindNextFileA(search.Get(), &found));
    return true;
}

}  // namespace

std::unique_ptr<FileAtOffsets> FileAtOffsets::Open(const std::string& path) {
    return OpenedForOffsets(
        win32::UniqueFile(CreateFileAtAnyLength(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL)));
}

// Goes by the wide path rather than ModuleFileName, whose ANSI form can lose characters and then
// fail to name the executable.
std::unique_ptr<FileAtOffsets> FileAtOffsets::OpenOwnFile(std::string& errorText) {
    const std::wstring path = WithoutLengthLimit(WideModuleFileName());
    auto file = OpenedForOffsets(win32::UniqueFile(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!file) errorText = SystemErrorMessage(::GetLastError());
    return file;
}

// Gives the attribute bits, or -1 when they cannot be read. CreateNewFile uses the -1 to tell
// whether something has the name.
int SystemFiles::FileGetAttr(const std::string& path) {
    const DWORD attributes = AtAnyLength(path, ::GetFileAttributesA, ::GetFileAttributesW);
    return attributes == INVALID_FILE_ATTRIBUTES ? -1 : static_cast<int>(attributes);
}

bool SystemFiles::DirectoryExists(const std::string& path) {
    const DWORD attributes = AtAnyLength(path, ::GetFileAttributesA, ::GetFileAttributesW);
    // The invalid value has all bits set, including the directory bit, so it must be ruled out
    // first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// False also when the directory is already there. Parent directories are not created.
bool SystemFiles::CreateDir(const std::string& path) {
    return AtAnyLength(path, [](const char* ansi) { return ::CreateDirectoryA(ansi, nullptr); },
                       [](const wchar_t* wide) { return ::CreateDirectoryW(wide, nullptr); }) != 0;
}

// Identifies a folder by volume serial number and file index, so two spellings of a path that lead
// to the same folder give equal values. Opening a directory with CreateFile needs
// FILE_FLAG_BACKUP_SEMANTICS.
std::optional<FolderIdentity> IdentityOfFolder(const std::string& path) {
    // No access is asked for: only the folder's information is read, which any folder allows.
    win32::UniqueFile folder(CreateFileAtAnyLength(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
    BY_HANDLE_FILE_INFORMATION information{};
    // The open succeeds for ordinary files too, so the directory attribute is checked before an
    // identity is given.
    if (!folder || !::GetFileInformationByHandle(folder.Get(), &information) ||
        !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return FolderIdentity{information.dwVolumeSerialNumber,
                          static_cast<std::uint64_t>(information.nFileIndexHigh) << 32 | information.nFileIndexLow};
}

std::string LongPathName(const std::string& path) {
    std::string full(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = ::GetLongPathNameA(path.c_str(), full.data(), static_cast<DWORD>(full.size()));
        // The lookup needs the path to exist; when it fails, the caller gets its own text back
        // unchanged.
        if (length == 0) return path;
        // On success the length leaves out the terminating zero, but a too small buffer reports
        // the size with it. A 300-character result first returns 301, and after resizing returns
        // 300, which passes this test.
        if (length < full.size()) return full.substr(0, length);
        full.resize(length);  // too small: length is the size needed
    }
}

// Resolves against the current directory and does not require the file to exist. The retry works
// as in LongPathName, and a failure returns the path as given.
std::string FullPathName(const std::string& path) {
    std::string full(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = ::GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return path;
        if (length < full.size()) return full.substr(0, length);
        full.resize(length);  // too small: length is the size needed
    }
}

std::vector<FoundEntry> SystemFiles::FindEntries(const std::string& pattern) {
    std::vector<FoundEntry> entries;
    // Unlike ListDirectory, this keeps "." and ".." when the pattern matches them. No match simply
    // leaves the list empty.
    Search(pattern, FindExInfoStandard, 0,
           [&](std::string name, const auto& found) { entries.push_back({std::move(name), found.dwFileAttributes}); });
    return entries;
}

// The attributes replace the whole set, so a caller changing one bit must pass the others along.
// The :: in the body reaches the system call instead of this member.
bool SystemFiles::SetFileAttributesA(const std::string& path, std::uint32_t attributes) {
    return AtAnyLength(path, [&](const char* ansi) { return ::SetFileAttributesA(ansi, attributes); },
                       [&](const wchar_t* wide) { return ::SetFileAttributesW(wide, attributes); }) != 0;
}

bool SystemFiles::DeleteFileA(const std::string& path) { return AtAnyLength(path, ::DeleteFileA, ::DeleteFileW) != 0; }

// The directory must be empty. errorCode is written only on failure and keeps its old value
// otherwise.
bool SystemFiles::RemoveDirectoryA(const std::string& path, std::uint32_t& errorCode) {
    if (AtAnyLength(path, ::RemoveDirectoryA, ::RemoveDirectoryW)) return true;
    errorCode = ::GetLastError();
    return false;
}

// A result above 31 means the program was started; lower values are error codes.
unsigned SystemFiles::WinExec(const std::string& commandLine, unsigned show) {
    return ::WinExec(commandLine.c_str(), show);
}

namespace {

// Returns the text unexpanded when the system call fails.
std::string ExpandedEnvironmentStrings(const std::string& text) {
    std::string expanded(text.size() + 1, '\0');
    for (;;) {
        const DWORD needed = ::ExpandEnvironmentStringsA(text.c_str(), expanded.data(), static_cast<DWORD>(expanded.size()));
        if (needed == 0) return text;
        // Here the returned size includes the terminating zero, so an exact fit is enough and one
        // character is dropped: "C:\Windows" is reported as 11 and 10 are kept.
        if (needed <= expanded.size()) return expanded.substr(0, needed - 1);
        expanded.resize(needed);
    }
}

// Holds a root and at most one open key. Changing the root affects later opens; a key already open
// stays as it is.
class Win32Registry final : public Registry {
public:
    void SetRootKey(RegistryRoot root) override {
        root_ = root == RegistryRoot::ClassesRoot ? HKEY_CLASSES_ROOT : HKEY_CURRENT_USER;
    }

    // Opens a temporary key, so the one held in key_ for reading values is left alone.
    bool KeyExists(const std::string& key) override { return static_cast<bool>(Open(key)); }

    bool OpenKeyReadOnly(const std::string& key) override {
        // Replaces the previous key even when the open fails, so later lookups cannot read from
        // the old key by mistake.
        key_ = Open(key);
        return static_cast<bool>(key_);
    }

    bool ValueExists(const std::string& name) override {
        return key_ && ::RegQueryValueExA(key_.Get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    }

    // Starts with room for 0 bytes, so a value with data takes at least two rounds: the first
    // learns the size, the next reads. The loop also copes with a value that grows between the
    // two.
    std::string ReadString(const std::string& name) override {
        DWORD type = 0;
        DWORD size = 0;
        for (;;) {
            // The extra byte is beyond the size told to the system and stays zero, because
            // registry strings may be stored without a terminator.
            std::string data(size + 1, '\0');
            DWORD got = size;
            const LSTATUS status =
                ::RegQueryValueExA(key_.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got);
            if (status == ERROR_MORE_DATA) {
                size = got;  // the value is longer than the buffer: ask again with its size
                continue;
            }
            if (status != ERROR_SUCCESS) throw RegistryError("Failed to get data for '" + name + "'");
            if (type != REG_SZ && type != REG_EXPAND_SZ) throw RegistryError("Invalid data type for '" + name + "'");
            // Cuts at the first zero, or at the bytes received if that is sooner. Stored data of
            // "abc" plus its terminator gives got 4 and a zero at 3, so 3 characters remain.
            data.resize(std::min<std::size_t>(data.find('\0'), got));
            // An expandable string names its places through variables (the text files' open
            // command is "%SystemRoot%\system32\NOTEPAD.EXE %1" on Windows): the launcher
            // does not expand them, so they are expanded here.
            return type == REG_EXPAND_SZ ? ExpandedEnvironmentStrings(data) : data;
        }
    }

private:
    win32::UniqueKey Open(const std::string& key) const {
        // Leading backslashes are dropped because the system call expects a path relative to the
        // root: "\Software\X" is opened as "Software\X". An empty remainder opens the root itself.
        const std::size_t start = key.find_first_not_of('\\');
        const std::string below = start == std::string::npos ? std::string{} : key.substr(start);
        HKEY opened = nullptr;
        if (::RegOpenKeyExA(root_, below.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return {};
        return win32::UniqueKey(opened);
    }

    HKEY root_ = HKEY_CURRENT_USER;
    win32::UniqueKey key_;
};

}  // namespace

namespace {

FileTime ToFileTime(const FILETIME& time) {
    return (static_cast<FileTime>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME ToFiletime(FileTime time) {
    // FILETIME declares its low half first, so the order of these two values matters.
    return {static_cast<DWORD>(time & 0xFFFFFFFF), static_cast<DWORD>(time >> 32)};
}

// The local DOS date and time of a file time; 1 January 1980 00:00 for what DOS cannot hold.
void ToLocalDosDateTime(const FILETIME& time, FoundFile& found) {
    // Keeps the exact UTC time; only the DOS fields below are turned into local time.
    found.lastWrite = ToFileTime(time);
    FILETIME local;
    WORD date = 0;
    WORD dosTime = 0;
    if (!::FileTimeToLocalFileTime(&time, &local) || !::FileTimeToDosDateTime(&local, &date, &dosTime)) {
        // A DOS date packs the day in bits 0 to 4, the month in bits 5 to 8 and the years since
        // 1980 above them, so this is 33: day 1, month 1, year 0.
        date = (1 << 5) | 1;
        dosTime = 0;
    }
    found.dosDate = date;
    found.dosTime = dosTime;
}

class Win32FileReader final : public FileReader {
public:
    explicit Win32FileReader(win32::UniqueFile file) : file_(std::move(file)) {}

    // Returns -1 on failure, 0 at the end of the file, and otherwise a count that may be less than
    // size. The cap on chunk also keeps the count within a 32-bit ptrdiff_t.
    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        DWORD got = 0;
        const auto chunk = static_cast<DWORD>(size > 0x40000000 ? 0x40000000 : size);
        if (!::ReadFile(file_.Get(), buffer, chunk, &got, nullptr)) return -1;
        return static_cast<std::ptrdiff_t>(got);
    }

    FileTime LastWriteTime() const override {
        FILETIME written{};
        ::GetFileTime(file_.Get(), nullptr, nullptr, &written);
        return ToFileTime(written);
    }

    std::uint64_t Size() const override {
        LARGE_INTEGER size{};
        ::GetFileSizeEx(file_.Get(), &size);
        return static_cast<std::uint64_t>(size.QuadPart);
    }

private:
    win32::UniqueFile file_;
};

class Win32FileWriter final : public FileWriter {
public:
    explicit Win32FileWriter(win32::UniqueFile file) : file_(std::move(file)) {}

    // Repeats until everything is written, so a size of 0 succeeds at once. After false, an
    // earlier part of the data may already be in the file.
    bool Write(const char* data, std::size_t size) override {
        while (size > 0) {
            DWORD written = 0;
            const auto chunk = static_cast<DWORD>(size > 0x40000000 ? 0x40000000 : size);
            if (!::WriteFile(file_.Get(), data, chunk, &written, nullptr) || written == 0) return false;
            data += written;
            size -= written;
        }
        return true;
    }

    // Works through the open handle, so it has to come before Close.
    bool SetLastWriteTime(FileTime time) override {
        const FILETIME written = ToFiletime(time);
        return ::SetFileTime(file_.Get(), nullptr, nullptr, &written) != 0;
    }

    // Releasing the handle first keeps file_ from closing it again. Closing here lets the caller
    // see a failure; the writer must not be used afterwards.
    bool Close() override { return ::CloseHandle(file_.Release()) != 0; }

private:
    win32::UniqueFile file_;
};

}  // namespace

std::unique_ptr<Registry> Registry::Create() { return std::make_unique<Win32Registry>(); }

// Asks for the one name rather than searching its directory: under Wine a search for a name
// that is not there reads the whole directory, which made copying into a large directory
// slow down with every file.
bool SystemFiles::FindFile(const std::string& name, FoundFile& found) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(name.c_str(), GetFileExInfoStandard, &data)) return false;
    const auto cut = name.find_last_of("\\:");
    // The name keeps the caller's spelling, not the case stored on disk. Cutting at a colon as
    // well turns "C:a.txt" into "a.txt".
    found.name = cut == std::string::npos ? name : name.substr(cut + 1);
    found.attributes = data.dwFileAttributes;
    found.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    ToLocalDosDateTime(data.ftLastWriteTime, found);
    return true;
}

// Fills lastWrite as well as the two DOS fields, leaving the rest of found untouched.
void LocalDosDateTime(FileTime time, FoundFile& found) { ToLocalDosDateTime(ToFiletime(time), found); }

// One search with large fetches: under Wine the whole directory is read once, however many
// entries it holds.
bool SystemFiles::ListDirectory(const std::string& directory, std::vector<FoundFile>& entries) {
    return Search(directory + '*', FindExInfoBasic, FIND_FIRST_EX_LARGE_FETCH, [&](std::string name, const auto& found) {
        if (name == "." || name == "..") return;
        FoundFile& entry = entries.emplace_back();
        entry.name = std::move(name);
        entry.attributes = found.dwFileAttributes;
        entry.size = (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        ToLocalDosDateTime(found.ftLastWriteTime, entry);
    });
}

// Tells the system to expect reading from start to end, which suits its read-ahead. Failure gives
// null without a text.
std::unique_ptr<FileReader> SystemFiles::OpenReader(const std::string& path) {
    win32::UniqueFile file(CreateFileAtAnyLength(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN));
    if (!file) return nullptr;
    return std::make_unique<Win32FileReader>(std::move(file));
}

// A directory of that name refuses the file with access denied rather than "exists".
std::unique_ptr<FileWriter> SystemFiles::CreateNewFile(const std::string& path, bool& nameTaken) {
    constexpr DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN;
    // CREATE_NEW makes the check for an existing file and the creation one step, so two callers
    // cannot both get the name. Sharing 0 keeps others from opening the file while it is written.
    win32::UniqueFile file(CreateFileAtAnyLength(path, GENERIC_WRITE, 0, CREATE_NEW, flags));
    nameTaken = false;
    if (!file) {
        // Must be read before FileGetAttr below, whose own system call can replace it.
        const DWORD error = ::GetLastError();
        nameTaken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                    (error == ERROR_ACCESS_DENIED && FileGetAttr(path) != -1);
        return nullptr;
    }
    return std::make_unique<Win32FileWriter>(std::move(file));
}

// Empties an existing file as soon as it is opened, so its old content is gone even if a later
// write fails. Others may read the file while it is being written.
std::unique_ptr<FileWriter> FileWriter::CreateReplacing(const std::string& path, std::string& errorText) {
    win32::UniqueFile file(CreateFileAtAnyLength(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));
    if (!file) {
        errorText = SystemErrorMessage(::GetLastError());
        return nullptr;
    }
    return std::make_unique<Win32FileWriter>(std::move(file));
}

// Copying is not allowed as a substitute, so a move of a file to another volume fails.
bool SystemFiles::MoveFileReplacing(const std::string& from, const std::string& to) {
    return AtAnyLength(
               from, to, [](const char* a, const char* b) { return ::MoveFileExA(a, b, MOVEFILE_REPLACE_EXISTING); },
               [](const wchar_t* a, const wchar_t* b) { return ::MoveFileExW(a, b, MOVEFILE_REPLACE_EXISTING); }) != 0;
}

// Asks for nothing but the right to delete it, sharing everything: only a holder that does not
// share deletion refuses that.
bool HeldAgainstDeletion(const std::string& path) {
    constexpr DWORD everything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const win32::UniqueFile file(CreateFileAtAnyLength(path, DELETE, everything, OPEN_EXISTING, 0));
    // Other failures, such as a missing file or denied access, count as not held.
    return !file && ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// The system call takes the new name first, so link is passed before existing, the reverse of this
// method's order. Both must be on the same volume.
bool SystemFiles::LinkFile(const std::string& existing, const std::string& link) {
    return AtAnyLength(
               link, existing, [](const char* a, const char* b) { return ::CreateHardLinkA(a, b, nullptr); },
               [](const wchar_t* a, const wchar_t* b) { return ::CreateHardLinkW(a, b, nullptr); }) != 0;
}


}  // namespace orvo::sys
