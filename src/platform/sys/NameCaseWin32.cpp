#include "platform/sys/NameCase.h"

#include "platform/sys/WideTextWin32.h"

#include <windows.h>

// ntdll's export, which no MinGW header declares: one UTF-16 unit in upper case.
extern "C" __declspec(dllimport) WCHAR NTAPI RtlUpcaseUnicodeChar(WCHAR source);

namespace orvo::sys {

// The text is valid UTF-8 (NameCase.h), so both conversions succeed.
std::string UpperCaseUtf8(std::string_view utf8) {
    std::wstring wide = WideFromCodePage(utf8, CP_UTF8).value_or(std::wstring());
    // A surrogate maps to itself, so a pair keeps its case, as in a file name.
    for (wchar_t& unit : wide) unit = RtlUpcaseUnicodeChar(unit);
    return CodePageFromWide(wide, CP_UTF8).value_or(std::string());
}

}  // namespace orvo::sys
