#include "platform/sys/NameCase.h"

#include "platform/sys/WideTextWin32.h"

#include <windows.h>

#include <algorithm>

// ntdll's export, which no MinGW header declares: one UTF-16 unit in upper case.
extern "C" __declspec(dllimport) WCHAR NTAPI RtlUpcaseUnicodeChar(WCHAR source);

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
    std::optional<std::wstring> wide = WideFromCodePage(utf8, CP_UTF8);
    if (!wide) return AsciiUpperCase(utf8);
    // A surrogate maps to itself, so a pair keeps its case, as in a file name.
    for (wchar_t& unit : *wide) unit = RtlUpcaseUnicodeChar(unit);
    return CodePageFromWide(*wide, CP_UTF8).value_or(AsciiUpperCase(utf8));
}

}  // namespace orvo::sys
