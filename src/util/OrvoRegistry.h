#pragma once
// Reading the registry: TOrvoRegistry, an accessor opened on a root key that opens one key
// at a time and reads its string values; ReadRegString for one value; and the file
// associations under HKEY_CLASSES_ROOT. Keys are only read, never created.

#include "platform/sys/Sys.h"

#include <memory>
#include <string>

namespace orvo {

class TOrvoRegistry {
public:
    explicit TOrvoRegistry(sys::RegistryRoot root);

    // Opens an existing key below the root; a leading backslash is allowed. False when the
    // key cannot be opened.
    bool OpenKeyReadOnly(const std::string& path) { return registry_->OpenKeyReadOnly(path); }
    // The string value of the open key; the empty string when it is missing or no key is
    // open. A value of another type raises RegistryError.
    std::string ReadString(const std::string& name) const;

private:
    std::unique_ptr<sys::Registry> registry_;
};

// The root under which ReadRegString reads: HKEY_CURRENT_USER at the start;
// FindAssociationCommand sets HKEY_CLASSES_ROOT and leaves it so.
extern sys::RegistryRoot RegistryRootKey;

// Reads the string value valueName ("" for the default value) of key below RegistryRootKey
// into value. False, with value unchanged, when the key or the value does not exist. A value
// that is not a string raises RegistryError.
bool ReadRegString(sys::Registry& registry, const std::string& key, const std::string& valueName, std::string& value);

// The open command template of a file extension (dot included): the default value of
// "\<class>\shell\open\command", where the class is the default value of "\<extension>".
bool FindAssociationCommand(const std::string& extension, std::string& command);

}  // namespace orvo
