#pragma once
// Names from outside the installer's 8-bit world made into its names.

#include <optional>
#include <string>
#include <string_view>

namespace orvo::sys {

// A name in UTF-8 (valid) as the installer's 8-bit ANSI names take it: on Windows in the ANSI
// code page, nothing when one of its characters has no exact form there (no best fit, no
// default character); natively the name as it is, Linux names being UTF-8.
std::optional<std::string> AnsiFromUtf8(std::string_view utf8);

}  // namespace orvo::sys
