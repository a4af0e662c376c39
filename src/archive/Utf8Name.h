#pragma once
// The encodings a member's name may have (SetupFormat.h): plain ASCII, or UTF-8 under the
// general-purpose flag's bit 11.

#include <string_view>

namespace orvo::archive {

// Every byte is below 0x80.
bool IsAscii(std::string_view name);
// The bytes are well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view name);

}  // namespace orvo::archive
