#pragma once
// Fonts by face name and character height in pixels, optionally bold and italic.

#include "platform/win32/UniqueHandle.h"

#include <windows.h>

#include <string>

namespace orvo::win32 {

struct FontSpec {
    std::string face;
    int height = 0;  // character height in pixels
    bool bold = false;
    bool italic = false;
};

class Font {
public:
    Font() = default;
    explicit Font(const FontSpec& spec);
    HFONT Get() const { return handle_.Get(); }

private:
    UniqueFont handle_;
};

}  // namespace orvo::win32
