/*
 * Reads string values from the registry and finds a file type's open command through two lookups.
 * RegistryRootKey is shared state: ReadRegString applies it on each call, and
 * FindAssociationCommand changes it first, so later ReadRegString calls use the classes root until
 * someone sets it again.
 */
#include "util/OrvoRegistry.h"

namespace orvo {

TOrvoRegistry::TOrvoRegistry(sys::RegistryRoot root) : registry_(sys::Registry::Create()) {
    registry_->SetRootKey(root);
}

std::string TOrvoRegistry::ReadString(const std::string& name) const {
    return registry_->ValueExists(name) ? registry_->ReadString(name) : std::string{};
}

sys::RegistryRoot RegistryRootKey = sys::RegistryRoot::CurrentUser;

bool ReadRegString(sys::Registry& registry, const std::string& key, const std::string& valueName, std::string& value) {
    registry.SetRootKey(RegistryRootKey);
    if (!registry.KeyExists(key) || !registry.OpenKeyReadOnly(key) || !registry.ValueExists(valueName)) return false;
    value = registry.ReadString(valueName);
    return true;
}

// An empty extension names the root itself, whose default value is normally absent.
bool FindAssociationCommand(const std::string& extension, std::string& command) {
    RegistryRootKey = sys::RegistryRoot::ClassesRoot;
    const auto registry = sys::Registry::Create();
    std::string fileClass;
    // The second read needs the first one's result: ".txt" with class "txtfile" leads to
    // "\txtfile\shell\open\command".
    return ReadRegString(*registry, "\\" + extension, "", fileClass) &&
           ReadRegString(*registry, "\\" + fileClass + "\\shell\\open\\command", "", command);
}

}  // namespace orvo
