#pragma once
// The per-user Programs folder of the test run's prefix pointed at a scratch folder for a
// test, and the registry value put back as it was afterwards, also after a failure.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

namespace orvo::test {

inline const char* const ShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The "Programs" value's text, or nothing when it is missing.
inline std::optional<std::string> ReadProgramsValue() {
    char value[MAX_PATH * 2] = {};
    DWORD size = sizeof value;
    if (::RegGetValueA(HKEY_CURRENT_USER, ShellFoldersKey, "Programs", RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::string(value);
}

// Sets the "Programs" value, or deletes it when given nothing.
inline void WriteProgramsValue(const std::optional<std::string>& value) {
    HKEY key = nullptr;
    ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, ShellFoldersKey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    if (value) {
        ::RegSetValueExA(key, "Programs", 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                         static_cast<DWORD>(value->size() + 1));
    } else {
        ::RegDeleteValueA(key, "Programs");
    }
    ::RegCloseKey(key);
}

class ScratchProgramsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder);
        WriteProgramsValue(Programs());
    }
    void TearDown() override {
        WriteProgramsValue(saved);
        std::filesystem::remove_all(folder);
    }
    std::string Programs() const { return folder.string(); }

    std::optional<std::string> saved = ReadProgramsValue();
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("orvo-programs-" + std::to_string(::GetCurrentProcessId())) / "Programs";
};

}  // namespace orvo::test
