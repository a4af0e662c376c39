#include "util/OrvoRegistry.h"

namespace orvo {

bool TOrvoRegistry::OpenKeyReadOnly(const std::string& path) {
    // A leading backslash names the key from the root, as every key here is named.
    key_ = sys::RegistryKey::Open(root_, path.starts_with('\\') ? path.substr(1) : path);
    return key_ != nullptr;
}

std::string TOrvoRegistry::ReadString(const std::string& name) const {
    return key_ ? key_->ReadString(name) : std::string{};
}

}  // namespace orvo
