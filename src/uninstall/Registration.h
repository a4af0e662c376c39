#pragma once
// The product's entry in Windows' list of installed programs (Apps & features, Wine's
// "uninstaller", package managers and deployment tools): a key under the current user's
// Uninstall key, named after the product so that installing it again updates the one entry.

#include <cstdint>
#include <string>

#include "script/UninstallerMaker.h"

namespace orvo::uninstall {

// The uninstaller's fixed name in the installation's root directory.
inline constexpr const char* UninstallerFileName = "uninstall.exe";
// The switch that makes the uninstaller remove the installation.
inline constexpr const char* RemoveSwitch = "/uninstall";

// The entry's key below HKEY_CURRENT_USER for a product's display name: its letters, digits,
// blanks and "-_.()" kept, every other character a "_".
std::string UninstallKey(const std::string& displayName);
// The same key's whole path below HKEY_CURRENT_USER.
std::string UninstallKeyPath(const std::string& displayName);

struct Registration {
    ProductDetails product;
    std::string rootDirectory;  // with a trailing backslash
    std::string uninstaller;    // the uninstaller's path
    std::uint32_t estimatedKiB = 0;
    std::string installDate;  // YYYYMMDD
};

// Writes the entry's values; throws RegistryError naming the key when Windows refuses.
void RegisterProduct(const Registration& registration);
// Updates only the estimated size.
void UpdateEstimatedSize(const std::string& displayName, std::uint32_t estimatedKiB);
// Removes the entry; true when it is gone.
bool UnregisterProduct(const std::string& displayName);

}  // namespace orvo::uninstall
