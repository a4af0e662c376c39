#pragma once
// TOrvoRegistry: a registry accessor opened on a root key that opens one key at a time, reads
// its string values and closes it again. Keys are only read, never created.

#include "platform/sys/Sys.h"

#include <memory>
#include <string>

namespace orvo {

class TOrvoRegistry {
public:
    explicit TOrvoRegistry(sys::RegistryRoot root) : root_(root) {}

    // Opens an existing key below the root; a leading backslash is allowed. False when the
    // key cannot be opened; a key opened before is closed either way.
    bool OpenKeyReadOnly(const std::string& path);
    // The string value of the open key; the empty string when it is missing, holds no text,
    // or no key is open.
    std::string ReadString(const std::string& name) const;
    void CloseKey() { key_.reset(); }

private:
    sys::RegistryRoot root_;
    std::unique_ptr<sys::RegistryKey> key_;
};

}  // namespace orvo
