#pragma once
// Reads a shortcut file back with lnkinfo (package liblnk-utils), a Linux program that knows
// nothing of our code or of Wine's: Wine starts Linux programs like its own, and the file
// names are handed over as the Linux paths Wine maps them to.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace orvo::test {

// The Linux path of a Windows path, through Wine's own export.
inline std::string UnixPath(const std::string& windowsPath) {
    using Convert = char*(CDECL*)(const wchar_t*);
    // Through void*: the exported function has another type than FARPROC's.
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
    if (!convert) return {};
    const std::wstring wide(windowsPath.begin(), windowsPath.end());
    char* unixPath = convert(wide.c_str());
    if (!unixPath) return {};
    std::string result(unixPath);
    ::HeapFree(::GetProcessHeap(), 0, unixPath);
    return result;
}

// Starts a Linux shell command; false when it cannot be started. Wine does not follow a Linux
// process, so waiting on its handle says nothing about its end.
inline bool StartLinuxCommand(const std::string& command) {
    std::string commandLine = "/bin/sh -c \"" + command + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
        return false;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return true;
}

// Waits up to half a minute for a file to appear.
inline bool AwaitFile(const std::filesystem::path& file) {
    for (int i = 0; i < 600 && !std::filesystem::exists(file); ++i) ::Sleep(50);
    return std::filesystem::exists(file);
}

// lnkinfo's report of the shortcut file as "name: value" pairs ("Local path", "Description",
// "Working directory", "Command line arguments"...); the whole report under "".
inline std::map<std::string, std::string> LnkInfo(const std::string& linkFile) {
    const std::string report =
        (std::filesystem::temp_directory_path() / ("orvo-lnkinfo-" + std::to_string(::GetCurrentProcessId()) + ".txt"))
            .string();
    std::map<std::string, std::string> fields;
    // Single quotes keep the blanks of the paths together; the paths hold no quote. The report
    // gets its name only when it is complete.
    const std::string part = UnixPath(report) + ".part";
    std::filesystem::remove(report);
    if (!StartLinuxCommand("lnkinfo '" + UnixPath(linkFile) + "' > '" + part + "' 2>&1; mv '" + part + "' '" +
                           UnixPath(report) + "'") ||
        !AwaitFile(report)) {
        return fields;
    }
    std::ifstream in(report);
    std::stringstream whole;
    whole << in.rdbuf();
    in.close();
    fields[""] = whole.str();
    std::istringstream lines(whole.str());
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        auto trim = [](std::string text) {
            const auto first = text.find_first_not_of(" \t\r");
            const auto last = text.find_last_not_of(" \t\r");
            return first == std::string::npos ? std::string{} : text.substr(first, last - first + 1);
        };
        fields.emplace(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }
    std::filesystem::remove(report);
    return fields;
}

}  // namespace orvo::test
