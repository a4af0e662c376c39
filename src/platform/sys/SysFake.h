#pragma once
// Controls of the native test double of the OS services: the values it reports and a small
// in-memory directory tree with Windows path rules (case-insensitive, backslashes).

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace orvo::sys::fake {

struct State {
    std::string moduleFileName = "C:\\Orvo\\orvo-install.exe";
    std::string windowsDirectory = "C:\\WINDOWS";
    std::string systemDirectory = "C:\\WINDOWS\\system32";
    bool directoriesFail = false;  // makes every CreateDir fail
    std::set<std::string> directories{"c:\\"};  // lower-cased, without trailing backslash but for roots
    std::set<std::string> files;                // lower-cased
    // Attributes of entries that have other ones than the plain directory (0x10) or file (0x20).
    std::map<std::string, std::uint32_t> attributes;

    // The registry: "hkcu" or "hkcr", a backslash and the key's path, lower-cased (the root
    // alone for the root itself) -> value name (lower-cased, "" the default) -> value.
    struct RegistryValue {
        std::string data;
        bool isString = true;  // false: a value of another type, such as a number
    };
    std::map<std::string, std::map<std::string, RegistryValue>> registry;

    std::vector<std::string> started;  // the command lines handed to WinExec, in order
};

// The double's state; tests set it up and reset it with Reset().
State& Current();
void Reset();

}  // namespace orvo::sys::fake
