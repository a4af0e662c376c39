#pragma once
// Text between a Windows code page and UTF-16, for the Win32 half of the sys layer.

#include <optional>
#include <string>
#include <string_view>

namespace orvo::sys {

// The text, in code page codePage, as UTF-16; nothing when its bytes are no text of it.
std::optional<std::wstring> WideFromCodePage(std::string_view text, unsigned codePage);
// The UTF-16 text in code page codePage; nothing when a character has no exact form there (no
// best fit, no default character).
std::optional<std::string> CodePageFromWide(std::wstring_view wide, unsigned codePage);

}  // namespace orvo::sys
