#pragma once
// Integers as scripts write them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvo {

// A 32-bit integer written in decimal with an optional sign, or in hexadecimal after "$";
// nothing when the text is no such number.
std::optional<std::int64_t> ParseInteger(std::string_view text);

}  // namespace orvo
