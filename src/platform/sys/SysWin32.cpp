// The OS services on Windows: the product's side of platform/sys.

#include "platform/Errors.h"
#include "platform/sys/Sys.h"
#include "platform/win32/UniqueHandle.h"

#include <windows.h>

#include <vector>

namespace orvo::sys {

std::string ModuleFileName() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);  // truncated: try again with room for a long path
    }
}

unsigned GetWindowsDirectoryA(char* buffer, unsigned size) { return ::GetWindowsDirectoryA(buffer, size); }

unsigned GetSystemDirectoryA(char* buffer, unsigned size) { return ::GetSystemDirectoryA(buffer, size); }

std::string SystemErrorDescription(std::uint32_t code) {
    char* text = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length ? std::string(text, length) : std::string{};
    ::LocalFree(text);
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    return message;
}

std::string SystemErrorMessage(std::uint32_t code) {
    std::string message = SystemErrorDescription(code);
    return message.empty() ? "System error " + std::to_string(code) : message;
}

namespace {

class Win32InputFile final : public InputFile {
public:
    explicit Win32InputFile(win32::UniqueFile file) : file_(std::move(file)) {}

    std::size_t Read(char* buffer, std::size_t size) override {
        DWORD got = 0;
        const auto chunk = static_cast<DWORD>(size > 0x40000000 ? 0x40000000 : size);
        if (!::ReadFile(file_.Get(), buffer, chunk, &got, nullptr)) {
            const DWORD code = ::GetLastError();
            throw InOutError(SystemErrorMessage(code), code);
        }
        return got;
    }

private:
    win32::UniqueFile file_;
};

}  // namespace

std::unique_ptr<InputFile> InputFile::Open(const std::string& path, std::string& errorText) {
    win32::UniqueFile file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        errorText = SystemErrorMessage(::GetLastError());
        return nullptr;
    }
    return std::make_unique<Win32InputFile>(std::move(file));
}

int FileGetAttr(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes == INVALID_FILE_ATTRIBUTES ? -1 : static_cast<int>(attributes);
}

bool DirectoryExists(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateDir(const std::string& path) { return ::CreateDirectoryA(path.c_str(), nullptr) != 0; }

std::string FullPathName(const std::string& path) {
    std::string full(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = ::GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return path;
        if (length < full.size()) return full.substr(0, length);
        full.resize(length);  // too small: length is the size needed
    }
}

}  // namespace orvo::sys
