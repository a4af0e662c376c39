// Native test double of the OS services. Script files are real files (POSIX); the
// well-known directories and the directory tree are in memory (see SysFake.h).

#include "platform/Errors.h"
#include "platform/sys/Sys.h"
#include "platform/sys/SysFake.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orvo::sys {

namespace fake {

State& Current() {
    static State state;
    return state;
}

void Reset() { Current() = State{}; }

// The key under which the double keeps a path: lower case, drive-qualified, no trailing
// backslash except on a drive root.
static std::string Key(std::string path) {
    for (char& c : path) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (path.size() < 2 || path[1] != ':') path = (path.starts_with("\\") ? "c:" : "c:\\") + path;
    if (path.size() == 2) path += '\\';
    while (path.size() > 3 && path.back() == '\\') path.pop_back();
    return path;
}

static std::string ParentKey(const std::string& key) {
    const auto cut = key.find_last_of('\\');
    return cut <= 2 ? key.substr(0, 3) : key.substr(0, cut);
}

}  // namespace fake

std::string ModuleFileName() { return fake::Current().moduleFileName; }

static unsigned CopyOut(const std::string& value, char* buffer, unsigned size) {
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

namespace {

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
            if (errno != EINTR) {
                const auto code = static_cast<std::uint32_t>(errno);
                throw InOutError(SystemErrorMessage(code), code);
            }
        }
    }

private:
    int fd_;
};

}  // namespace

std::unique_ptr<InputFile> InputFile::Open(const std::string& path, std::string& errorText) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        errorText = SystemErrorMessage(static_cast<std::uint32_t>(errno));
        return nullptr;
    }
    return std::make_unique<PosixInputFile>(fd);
}

int FileGetAttr(const std::string& path) {
    const auto key = fake::Key(path);
    if (fake::Current().directories.contains(key)) return 0x10;  // FILE_ATTRIBUTE_DIRECTORY
    if (fake::Current().files.contains(key)) return 0x20;        // FILE_ATTRIBUTE_ARCHIVE
    return -1;
}

bool DirectoryExists(const std::string& path) {
    return fake::Current().directories.contains(fake::Key(path));
}

bool CreateDir(const std::string& path) {
    auto& state = fake::Current();
    const auto key = fake::Key(path);
    if (state.directoriesFail || FileGetAttr(path) != -1) return false;
    if (!state.directories.contains(fake::ParentKey(key))) return false;
    state.directories.insert(key);
    return true;
}

// The double's current directory is the root of drive c.
std::string FullPathName(const std::string& path) {
    if (path.size() >= 2 && path[1] == ':') return path;
    if (path.starts_with("\\\\")) return path;
    return (path.starts_with("\\") ? "c:" : "c:\\") + path;
}

namespace fake {

void AddFile(const std::string& path, const std::string& bytes, FileTime lastWrite) {
    const auto key = Key(path);
    Current().files.insert(key);
    Current().fileData[key] = {bytes, lastWrite};
}

const State::FileData* FindFileData(const std::string& path) {
    const auto key = Key(path);
    if (!Current().files.contains(key)) return nullptr;
    return &Current().fileData[key];
}

}  // namespace fake

namespace {

// The double's local time is UTC. A date from days since 1 January 1970 (the civil calendar).
void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0));
}

void ToDosDateTime(FileTime time, FoundFile& found) {
    constexpr std::int64_t UnixEpochSeconds = 11644473600;  // from 1601 to 1970
    const std::int64_t seconds = static_cast<std::int64_t>(time / 10000000) - UnixEpochSeconds;
    const std::int64_t days = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
    const std::int64_t secondOfDay = seconds - days * 86400;
    int year = 0, month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    if (year < 1980 || year > 2107) {
        found.dosDate = (1 << 5) | 1;
        found.dosTime = 0;
        return;
    }
    found.dosDate = static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
    found.dosTime = static_cast<std::uint16_t>(((secondOfDay / 3600) << 11) | ((secondOfDay / 60 % 60) << 5) |
                                               (secondOfDay % 60 / 2));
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
        const std::size_t count = std::min(size, data_.bytes.size() - position_);
        std::memcpy(buffer, data_.bytes.data() + position_, count);
        position_ += count;
        return static_cast<std::ptrdiff_t>(count);
    }
    FileTime LastWriteTime() const override { return data_.lastWrite; }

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
        if (limit && bytes.size() + size > *limit) {
            bytes.append(data, *limit - std::min(*limit, bytes.size()));
            return false;
        }
        bytes.append(data, size);
        return true;
    }
    bool SetLastWriteTime(FileTime time) override {
        fake::Current().fileData[key_].lastWrite = time;
        return true;
    }
    bool Close() override { return true; }

private:
    std::string key_;
};

}  // namespace

bool FindFile(const std::string& name, FoundFile& found) {
    const auto key = fake::Key(name);
    const auto& state = fake::Current();
    if (!state.files.contains(key) && !state.directories.contains(key)) return false;
    const auto data = state.fileData.find(key);
    found.name = LastComponent(name);
    found.size = data == state.fileData.end() ? 0 : data->second.bytes.size();
    ToDosDateTime(data == state.fileData.end() ? 0 : data->second.lastWrite, found);
    return true;
}

std::unique_ptr<FileReader> FileReader::Open(const std::string& path) {
    const auto* data = fake::FindFileData(path);
    if (!data) return nullptr;
    return std::make_unique<FakeFileReader>(*data);
}

std::unique_ptr<FileWriter> FileWriter::CreateNew(const std::string& path) {
    const auto key = fake::Key(path);
    auto& state = fake::Current();
    if (FileGetAttr(path) != -1 || !state.directories.contains(fake::ParentKey(key))) return nullptr;
    state.files.insert(key);
    state.fileData[key] = {};
    return std::make_unique<FakeFileWriter>(key);
}

bool MoveFileReplacing(const std::string& from, const std::string& to) {
    auto& state = fake::Current();
    const auto fromKey = fake::Key(from);
    const auto toKey = fake::Key(to);
    if (!state.files.contains(fromKey) || state.directories.contains(toKey) ||
        !state.directories.contains(fake::ParentKey(toKey))) {
        return false;
    }
    auto data = state.fileData[fromKey];
    RemoveFile(from);
    state.files.insert(toKey);
    state.fileData[toKey] = std::move(data);
    return true;
}

bool RemoveFile(const std::string& path) {
    const auto key = fake::Key(path);
    fake::Current().fileData.erase(key);
    return fake::Current().files.erase(key) > 0;
}

}  // namespace orvo::sys
