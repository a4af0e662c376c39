#pragma once
// Reading string values from the registry, and the file associations under
// HKEY_CLASSES_ROOT.

#include "platform/sys/Sys.h"

#include <string>

namespace orvo {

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
