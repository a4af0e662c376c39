#pragma once
// The installation's entry in Windows' list of installed programs (Apps & features, Wine's
// "uninstaller", package managers and deployment tools): a key under the current user's
// Uninstall key. The key is the product's name, so that installing it again updates the one
// entry; a second installation of the product (in another directory), or of a product whose
// name makes the same key, takes the name with " (2)", " (3)"... The record remembers the key,
// and a removal unregisters that entry only while it still starts the removal's uninstaller.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/Sys.h"
#include "script/UninstallerMaker.h"

namespace orvo::uninstall {

// The switch that makes the uninstaller remove the installation.
inline constexpr const char* RemoveSwitch = "/uninstall";

// The key for a product's display name: its letters, digits, blanks and "-_.()" kept, every
// other character a "_", shortened to what the registry takes.
std::string UninstallKey(const std::string& displayName);
// A key's whole path below HKEY_CURRENT_USER.
std::string UninstallKeyPath(const std::string& key);
// The key a record names, or for a record that names none (an earlier version's) or no key
// that we make, the product's name as a key.
std::string RecordedKey(const std::string& recordedKey, const std::string& displayName);

// The uninstaller an entry's UninstallString of ours starts, or empty for a command of another
// form.
std::string StartedUninstaller(const std::string& command);

// Whose the entry under a key is, for the installation whose uninstaller is at a path.
enum class EntryOwner { Nobody, ThisInstallation, Another, Abandoned };
// The entry is this installation's when its UninstallString starts this uninstaller. One that
// starts another of our uninstallers (by its name, on a local path) that is gone (its folder was
// moved or deleted) lists no installation any more: Abandoned, free to remove or take.
EntryOwner OwnerOf(const std::string& key, const std::string& uninstaller);
// The key an installation registers under: the one its record names (or its product's name)
// when nobody else's entry is there, else the first numbered key that is free or its own.
std::string ChooseUninstallKey(const std::string& displayName, const std::string& uninstaller,
                               const std::string& recordedKey);

struct Registration {
    std::string key;
    ProductDetails product;
    std::string rootDirectory;  // with a trailing backslash
    std::string uninstaller;    // the uninstaller's path
    std::uint32_t estimatedKiB = 0;
    std::string installDate;  // YYYYMMDD
};

// Writes the entry's values; throws RegistryError naming the key when Windows refuses.
void RegisterProduct(const Registration& registration);
// Updates only the estimated size.
void UpdateEstimatedSize(const std::string& key, std::uint32_t estimatedKiB);
// Removes the entry; true when it is gone.
bool UnregisterProduct(const std::string& key);

// The values RegisterProduct writes, as an entry held them before (nullopt: not there).
using EntryValues = std::vector<std::pair<std::string, std::optional<sys::RegistryValue>>>;
// Those of the entry under the key, or nullopt when there is no entry.
std::optional<EntryValues> ReadEntryValues(const std::string& key);
// Writes back each value as it was stored and removes those that were not there; false when
// Windows refuses one.
bool RestoreEntryValues(const std::string& key, const EntryValues& values);

}  // namespace orvo::uninstall
