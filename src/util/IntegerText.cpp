#include "util/IntegerText.h"

namespace orvo {

namespace {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
    if (IsDecimalDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The digits' value in the base, or nothing when a character is no digit, there are no
// digits, or the value leaves the 32-bit range.
std::optional<std::int64_t> DigitsValue(std::string_view digits, int base) {
    if (digits.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : digits) {
        const int digit = base == 16 ? HexDigitValue(c) : (IsDecimalDigit(c) ? c - '0' : -1);
        if (digit < 0) return std::nullopt;
        value = value * base + digit;
        if (value > INT32_MAX + std::int64_t{1}) return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::int64_t> ParseInteger(std::string_view text) {
    const bool hex = text.starts_with('$');
    const bool negative = text.starts_with('-');
    if (hex || negative || text.starts_with('+')) text.remove_prefix(1);
    const auto magnitude = DigitsValue(text, hex ? 16 : 10);
    if (!magnitude) return std::nullopt;
    const std::int64_t value = negative ? -*magnitude : *magnitude;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return value;
}

}  // namespace orvo
