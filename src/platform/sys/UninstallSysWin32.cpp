// The OS services the uninstaller needs on Windows: the product's registry entry, the
// temporary directory, and starting and waiting for the processes of its two steps.

#include <windows.h>

#include "platform/sys/Sys.h"
#include "platform/sys/WideTextWin32.h"
#include "platform/win32/UniqueHandle.h"

namespace orvo::sys {

namespace {

using UniqueProcess = win32::UniqueHandle<HANDLE, win32::CloseFileHandle>;

// Opens the key, or creates it with any missing parents, for writing values only. The result is
// empty on failure, which SetValue tests before using it.
win32::UniqueKey CreateCurrentUserKey(const std::string& key) {
    HKEY created = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                          &created, nullptr) != ERROR_SUCCESS) {
        return {};
    }
    return win32::UniqueKey(created);
}

// Every registry write of this half ends here. The size is in bytes and, for a string, has to
// include its terminating null.
bool SetValue(const std::string& key, const std::string& name, DWORD type, const void* data, std::size_t size) {
    const win32::UniqueKey opened = CreateCurrentUserKey(key);
    return opened && ::RegSetValueExA(opened.Get(), name.c_str(), 0, type, static_cast<const BYTE*>(data),
                                      static_cast<DWORD>(size)) == ERROR_SUCCESS;
}

}  // namespace

bool WriteRegistryString(const std::string& key, const std::string& name, const std::string& value) {
    // The added 1 counts the terminating null, which REG_SZ data is stored with: "abc" is written
    // as 4 bytes.
    return SetValue(key, name, REG_SZ, value.c_str(), value.size() + 1);
}

bool WriteRegistryNumber(const std::string& key, const std::string& name, std::uint32_t value) {
    const DWORD number = value;
    return SetValue(key, name, REG_DWORD, &number, sizeof number);
}

std::optional<RegistryValue> ReadRegistryValue(const std::string& key, const std::string& name) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    const win32::UniqueKey held(opened);
    DWORD type = 0;
    DWORD size = 0;
    // The first query has no buffer and only asks for the type and the size in bytes; the second
    // fetches the data. A value that grows in between makes the second fail, and the result is
    // then nothing.
    if (::RegQueryValueExA(held.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    RegistryValue value{type, std::string(size, '\0')};
    if (::RegQueryValueExA(held.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.data.data()),
                           &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The second query sets size to the bytes it really wrote, which may be fewer than were
    // reserved.
    value.data.resize(size);
    return value;
}

bool WriteRegistryValue(const std::string& key, const std::string& name, const RegistryValue& value) {
    // No byte is added here: data read by ReadRegistryValue still holds the terminating null it
    // was stored with, so writing it back keeps the 4 bytes of "abc" at 4.
    return SetValue(key, name, value.type, value.data.data(), value.data.size());
}

bool DeleteRegistryKey(const std::string& key) {
    const LSTATUS status = ::RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
    // A key that is already gone is a success, so a removal can be repeated. RegDeleteKeyA refuses
    // a key that still has subkeys, and the result is then false.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool DeleteRegistryValue(const std::string& key, const std::string& name) {
    HKEY opened = nullptr;
    const LSTATUS open = ::RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE, &opened);
    // Without the key there is no value either, so the goal is met; other failures to open it,
    // such as denied access, are reported.
    if (open == ERROR_FILE_NOT_FOUND) return true;
    if (open != ERROR_SUCCESS) return false;
    const win32::UniqueKey held(opened);
    const LSTATUS status = ::RegDeleteValueA(held.Get(), name.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

std::vector<std::string> SubkeyValues(const std::string& key, const std::string& name) {
    std::vector<std::string> values;
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY opened = nullptr;
        // A root without the key adds nothing, and the search goes on with the next; values of the
        // current user come before those of the machine.
        if (::RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) continue;
        const win32::UniqueKey parent(opened);
        char subkey[256];  // a key's name has 255 characters at the most
        for (DWORD index = 0;; ++index) {
            // Set anew in each round, because RegEnumKeyExA replaces it with the length of the
            // name found; a short name would otherwise leave too little room for the next.
            DWORD length = sizeof subkey;
            if (::RegEnumKeyExA(parent.Get(), index, subkey, &length, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS) {
                break;
            }
            char value[1024];
            DWORD size = sizeof value;
            // RegGetValueA with this flag accepts only REG_SZ and ensures a terminating null,
            // which the std::string built from the buffer relies on. Subkeys without the value, or
            // with one over 1024 bytes, are left out.
            if (::RegGetValueA(parent.Get(), subkey, name.c_str(), RRF_RT_REG_SZ, nullptr, value, &size) ==
                ERROR_SUCCESS) {
                values.push_back(std::string(value));
            }
        }
    }
    return values;
}

std::string TempDirectory() {
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, path);
    // A length above MAX_PATH is the size the buffer would have needed, not that of a path written
    // to it.
    if (length == 0 || length > MAX_PATH) return {};
    // A path with a character that has no exact ANSI form also gives an empty result, so callers
    // have one failure value to test.
    return CodePageFromWide(std::wstring_view(path, length), CP_ACP).value_or(std::string());
}

std::string LocalDate() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    // The factors keep month and day at two digits: 7 March 2025 gives 20250000 + 300 + 7 =
    // 20250307.
    const unsigned date = now.wYear * 10000u + now.wMonth * 100u + now.wDay;
    return std::to_string(date);
}

std::uint32_t CurrentProcessId() { return ::GetCurrentProcessId(); }

bool WaitForProcessEnd(std::uint32_t processId, unsigned timeout) {
    const UniqueProcess process(::OpenProcess(SYNCHRONIZE, FALSE, processId));
    // No process has the id (it has ended); any other refusal (access denied) tells nothing.
    if (!process) return ::GetLastError() == ERROR_INVALID_PARAMETER;
    // The timeout is in milliseconds; when it runs out first, the result is false.
    return ::WaitForSingleObject(process.Get(), timeout) == WAIT_OBJECT_0;
}

// The path selects the program, while the command line is passed on as it stands, so it has to
// begin with the program's name if the program expects one there.
bool StartProcess(const std::string& path, const std::string& commandLine) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    std::string line = commandLine;  // CreateProcessA may write into its command line
    // In its own folder: the starter's current directory (an installation's folder, where a
    // removal was started from) would be held for the program's life.
    const std::string folder = path.substr(0, path.find_last_of('\\') + 1);
    // A path without a backslash leaves folder empty (npos + 1 is 0); the null then makes the
    // program inherit the starter's directory.
    if (!::CreateProcessA(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &started)) {
        return false;
    }
    // The program runs on without these handles.
    const UniqueProcess process(started.hProcess);
    const UniqueProcess thread(started.hThread);
    return true;
}

bool DeleteAtNextBoot(const std::string& path) {
    // A null target with this flag means deletion at the restart. True says only that the request
    // was recorded, which needs administrator rights.
    return ::MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

}  // namespace orvo::sys
