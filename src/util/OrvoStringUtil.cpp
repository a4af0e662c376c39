/*
 * Byte-wise text helpers: searching, comparing without case, trimming and checking names. Case
 * folding goes through LowerChar and trimming through IsTrimmed, so the copying and in-place
 * variants agree. Positions in TextAt and LastPos count from 1, which leaves 0 free to mean "not
 * found".
 */
#include "util/OrvoStringUtil.h"

#include "platform/sys/AnsiNames.h"
#include "util/Utf8Text.h"

#include <algorithm>

namespace orvo {

static bool IsValidNameChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           std::string_view(" !-.:\\_").find(c) != std::string_view::npos;
}

// Folds ASCII letters only, so the bytes of a UTF-8 character pass unchanged and a text keeps its
// length.
static char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Without the cast, a signed char from 0x80 up would be negative and be trimmed like a blank.
static bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

// Where names are UTF-8, a character beyond ASCII (a letter of any script) is valid too; an
// 8-bit code page keeps to the ASCII ones, as ever.
bool IsValidName(std::string_view name) {
    const bool anyScript = sys::AnsiIsUtf8() && IsUtf8(name);
    return !name.empty() && std::all_of(name.begin(), name.end(), [anyScript](char c) {
               return IsValidNameChar(c) || (anyScript && static_cast<unsigned char>(c) >= 0x80);
           });
}

bool TextAt(std::string_view sub, std::string_view text, int position) {
    // A position below 1 counts as 1. TextAt("b", "abc", 2) compares the one byte at index 1; past
    // the end the piece is empty and matches only an empty sub.
    const auto start = static_cast<std::size_t>(std::max(position, 1) - 1);
    const std::string_view piece = start < text.size() ? text.substr(start, sub.size()) : std::string_view{};
    return piece == sub;
}

int LastPos(std::string_view sub, std::string_view text) {
    // Searches from the end, so the first hit is the last occurrence: "\" in "C:\A\b" gives 5. An
    // empty sub gives the text's length.
    for (auto position = static_cast<int>(text.size()); position >= 1; --position) {
        if (TextAt(sub, text, position)) return position;
    }
    return 0;
}

bool ContainsText(std::string_view needle, std::string_view text) {
    // An empty needle would be found in any text, so it is ruled out first.
    return !needle.empty() && LowerCase(text).find(LowerCase(needle)) != std::string::npos;
}

void ReplaceFirst(std::string_view old, std::string& text, std::string_view replacement) {
    if (old.empty()) return;
    const auto at = text.find(old);
    // One replacement, with no second search: a replacement that contains old itself is not
    // expanded again.
    if (at != std::string::npos) text.replace(at, old.size(), replacement);
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerChar(x) == LowerChar(y); });
}

bool StartsWithText(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

std::string Trim(std::string_view text) {
    const auto first = std::find_if_not(text.begin(), text.end(), IsTrimmed);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsTrimmed).base();
    // For blank text first is the end and last the beginning, so the comparison keeps a reversed
    // range from reaching the string constructor.
    return first < last ? std::string(first, last) : std::string{};
}

std::string LowerCase(std::string_view text) {
    std::string result(text);
    LowerCaseInPlace(result);
    return result;
}

void TrimInPlace(std::string& text) {
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsTrimmed).base();
    text.erase(last, text.end());
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), IsTrimmed));
}

void LowerCaseInPlace(std::string& text) { std::transform(text.begin(), text.end(), text.begin(), LowerChar); }

}  // namespace orvo
