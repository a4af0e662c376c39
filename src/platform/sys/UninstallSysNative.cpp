// The native double of the uninstaller's OS services (see SysFake.h).

#include <algorithm>

#include "platform/sys/Sys.h"
#include "platform/sys/SysFake.h"
#include "util/OrvoStringUtil.h"

namespace orvo::sys {

namespace {

// The two type codes the double tells apart, with the numbers Windows gives them, so that a
// RegistryValue means the same in either build.
constexpr std::uint32_t RegistryString = 1;  // REG_SZ
constexpr std::uint32_t RegistryNumber = 4;  // REG_DWORD

// The double's registry keys: the root's name, a backslash and the path, in lower case.
std::string RegistryKeyOf(const std::string& key) {
    // For an empty key, or one of backslashes alone, find_first_not_of gives npos; min turns that
    // into the key's size, so substr yields an empty text instead of throwing. \Software\X becomes
    // hkcu\software\x.
    return LowerCase("hkcu\\" + key.substr(std::min(key.find_first_not_of('\\'), key.size())));
}

}  // namespace

bool WriteRegistryString(const std::string& key, const std::string& name, const std::string& value) {
    return WriteRegistryValue(key, name, {RegistryString, value});
}

// A number is kept as its decimal text, marked as no string.
bool WriteRegistryNumber(const std::string& key, const std::string& name, std::uint32_t value) {
    return WriteRegistryValue(key, name, {RegistryNumber, std::to_string(value)});
}

// The double keeps a value's text and whether it is a string: its type reads back as REG_SZ or
// REG_DWORD.
std::optional<RegistryValue> ReadRegistryValue(const std::string& key, const std::string& name) {
    // Both lookups use find, since operator[] would add an empty key or value merely by reading.
    const auto found = fake::Current().registry.find(RegistryKeyOf(key));
    if (found == fake::Current().registry.end()) return std::nullopt;
    const auto value = found->second.find(LowerCase(name));
    if (value == found->second.end()) return std::nullopt;
    return RegistryValue{value->second.isString ? RegistryString : RegistryNumber, value->second.data};
}

bool WriteRegistryValue(const std::string& key, const std::string& name, const RegistryValue& value) {
    // The string and number writers come through here too, so this one flag makes each of them
    // fail, with the registry left as it was.
    if (fake::Current().registryRefused) return false;
    fake::SetRegistryValue(RegistryKeyOf(key), name, value.data);
    // SetRegistryValue gets only the text, so the type is set afterwards, under the lower-case
    // name that ReadRegistryValue looks up.
    fake::Current().registry[RegistryKeyOf(key)][LowerCase(name)].isString = value.type == RegistryString;
    return true;
}

bool DeleteRegistryKey(const std::string& key) {
    // Erases this one entry; keys below it are entries of their own and stay. A missing key counts
    // as deleted.
    fake::Current().registry.erase(RegistryKeyOf(key));
    return true;
}

bool DeleteRegistryValue(const std::string& key, const std::string& name) {
    const auto found = fake::Current().registry.find(RegistryKeyOf(key));
    if (found != fake::Current().registry.end()) found->second.erase(LowerCase(name));
    return true;
}

std::vector<std::string> SubkeyValues(const std::string& key, const std::string& name) {
    std::vector<std::string> values;
    for (const char* root : {"hkcu\\", "hklm\\"}) {
        const std::string parent = root + RegistryKeyOf(key).substr(5) + "\\";
        for (const auto& [each, named] : fake::Current().registry) {
            const bool child = each.starts_with(parent) && each.find('\\', parent.size()) == std::string::npos;
            const auto value = named.find(LowerCase(name));
            if (child && value != named.end() && value->second.isString) values.push_back(value->second.data);
        }
    }
    return values;
}

std::string TempDirectory() { return fake::Current().tempDirectory; }

std::string LocalDate() { return "20261217"; }

std::uint32_t CurrentProcessId() { return 4242; }

// Answers at once, whatever the timeout: an id listed in runningProcesses counts as still running.
bool WaitForProcessEnd(std::uint32_t processId, unsigned) {
    return !fake::Current().runningProcesses.contains(processId);
}

bool StartProcess(const std::string&, const std::string& commandLine) {
    fake::Current().started.push_back(commandLine);
    return true;
}

bool DeleteAtNextBoot(const std::string& path) {
    fake::Current().deletedAtNextBoot.push_back(path);
    return true;
}

}  // namespace orvo::sys
