// Native test double of the OS services. Script files are real files (POSIX); the
// well-known directories and the directory tree are in memory (see SysFake.h).

#include "platform/Errors.h"
#include "platform/sys/Sys.h"
#include "platform/sys/SysFake.h"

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

std::string Key(std::string path) {
    for (char& c : path) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (path.size() < 2 || path[1] != ':') path = (path.starts_with("\\") ? "c:" : "c:\\") + path;
    if (path.size() == 2) path += '\\';
    while (path.size() > 3 && path.back() == '\\') path.pop_back();
    return path;
}

std::string ParentKey(const std::string& key) {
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

// Results of the shell link double are COM results, for which the double knows no text.
std::string SystemErrorDescription(std::uint32_t code) {
    return code < 0x80000000u ? SystemErrorMessage(code) : std::string{};
}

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

}  // namespace orvo::sys
