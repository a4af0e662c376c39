#pragma once
// Controls of the native test double of the OS services: the values it reports and a small
// in-memory directory tree with Windows path rules (case-insensitive, backslashes).

#include <set>
#include <string>

namespace orvo::sys::fake {

struct State {
    std::string moduleFileName = "C:\\Orvo\\orvo-install.exe";
    std::string windowsDirectory = "C:\\WINDOWS";
    std::string systemDirectory = "C:\\WINDOWS\\system32";
    bool directoriesFail = false;  // makes every CreateDir fail
    std::set<std::string> directories{"c:\\"};  // lower-cased, without trailing backslash but for roots
    std::set<std::string> files;                // lower-cased
};

// The double's state; tests set it up and reset it with Reset().
State& Current();
void Reset();

}  // namespace orvo::sys::fake
