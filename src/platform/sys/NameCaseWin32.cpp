#include "platform/sys/NameCase.h"

#include "platform/sys/WideTextWin32.h"

#include <windows.h>

#include <algorithm>

namespace orvo::sys {

namespace {

std::string AsciiUpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return upper;
}

}  // namespace

std::string UpperCaseUtf8(std::string_view utf8) {
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return AsciiUpperCase(utf8);  // most names: no conversion
    const std::optional<std::wstring> wide = WideFromCodePage(utf8, CP_UTF8);
    if (!wide) return AsciiUpperCase(utf8);
    std::wstring upper(wide->size(), L'\0');
    const int size = static_cast<int>(wide->size());
    if (::LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, wide->data(), size, upper.data(), size) != size)
        return AsciiUpperCase(utf8);
    return CodePageFromWide(upper, CP_UTF8).value_or(AsciiUpperCase(utf8));
}

}  // namespace orvo::sys
