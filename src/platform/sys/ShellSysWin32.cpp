// The OS services of the Start-menu work on Windows: directory searches, renaming, the
// registry (read only) and the shell's change notification.

#include "platform/sys/Sys.h"
#include "platform/win32/UniqueHandle.h"

#include <windows.h>

#include <shlobj.h>

namespace orvo::sys {

std::uint32_t RenameFile(const std::string& from, const std::string& to) {
    return ::MoveFileA(from.c_str(), to.c_str()) ? 0 : ::GetLastError();
}

void Pause(unsigned milliseconds) { ::Sleep(milliseconds); }

std::vector<FoundFile> FindFiles(const std::string& pattern) {
    WIN32_FIND_DATAA found;
    const win32::UniqueFind search(::FindFirstFileA(pattern.c_str(), &found));
    std::vector<FoundFile> entries;
    if (!search) return entries;
    do {
        entries.push_back({found.cFileName, found.dwFileAttributes});
    } while (::FindNextFileA(search.Get(), &found));
    return entries;
}

namespace {

HKEY RootKey(RegistryRoot root) { return root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_CLASSES_ROOT; }

class Win32RegistryKey final : public RegistryKey {
public:
    explicit Win32RegistryKey(HKEY key) : key_(key) {}

    std::string ReadString(const std::string& name) const override {
        DWORD type = 0;
        DWORD size = 0;
        if (::RegQueryValueExA(key_.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ) || size == 0) {
            return {};
        }
        std::string value(size, '\0');
        if (::RegQueryValueExA(key_.Get(), name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()),
                               &size) != ERROR_SUCCESS) {
            return {};
        }
        // The stored text may or may not carry its terminating zero.
        const auto end = value.find('\0');
        if (end != std::string::npos) value.resize(end);
        return value;
    }

private:
    win32::UniqueKey key_;
};

}  // namespace

std::unique_ptr<RegistryKey> RegistryKey::Open(RegistryRoot root, const std::string& path) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(RootKey(root), path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return nullptr;
    return std::make_unique<Win32RegistryKey>(key);
}

void NotifyDirectoryChanged(const std::string& directory) {
    ::SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_PATHA, directory.c_str(), nullptr);
}

}  // namespace orvo::sys
