#include "uninstall/Registration.h"

#include <string_view>

#include "platform/Errors.h"
#include "platform/sys/Sys.h"

namespace orvo::uninstall {

namespace {

constexpr std::string_view UninstallKeys = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// Windows lists no entry whose display name is 260 characters or longer.
constexpr std::size_t LongestDisplayName = 259;

bool IsKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view(" -_.()").find(c) != std::string_view::npos;
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

std::string UninstallKeyPath(const std::string& displayName) {
    return std::string(UninstallKeys) + UninstallKey(displayName);
}

std::string UninstallKey(const std::string& displayName) {
    std::string key = displayName.substr(0, LongestDisplayName);
    for (char& c : key) {
        if (!IsKeyCharacter(c)) c = '_';
    }
    return key;
}

void RegisterProduct(const Registration& registration) {
    const std::string key = UninstallKeyPath(registration.product.displayName);
    const std::string removal = Quoted(registration.uninstaller) + " " + RemoveSwitch;
    const std::pair<const char*, std::string> strings[] = {
        {"DisplayName", registration.product.displayName.substr(0, LongestDisplayName)},
        {"DisplayVersion", registration.product.version},
        {"Publisher", registration.product.publisher},
        {"UninstallString", removal},
        {"QuietUninstallString", removal + " /unattended"},
        {"InstallLocation", registration.rootDirectory},
        {"DisplayIcon", registration.uninstaller + ",0"},
        {"InstallDate", registration.installDate},
    };
    bool written = true;
    for (const auto& [name, value] : strings) {
        if (!value.empty()) written = sys::WriteRegistryString(key, name, value) && written;
    }
    for (const char* name : {"NoModify", "NoRepair"}) written = sys::WriteRegistryNumber(key, name, 1) && written;
    written = sys::WriteRegistryNumber(key, "EstimatedSize", registration.estimatedKiB) && written;
    if (!written) throw RegistryError("Failed to write the uninstall entry HKEY_CURRENT_USER\\" + key);
}

void UpdateEstimatedSize(const std::string& displayName, std::uint32_t estimatedKiB) {
    sys::WriteRegistryNumber(UninstallKeyPath(displayName), "EstimatedSize", estimatedKiB);
}

bool UnregisterProduct(const std::string& displayName) { return sys::DeleteRegistryKey(UninstallKeyPath(displayName)); }

}  // namespace orvo::uninstall
