// The installer's 8-bit names and UTF-8 on Windows: the system's own conversions, which know
// each code page's double-byte characters.

#include "platform/sys/AnsiNames.h"

#include "platform/sys/WideTextWin32.h"

#include <windows.h>

namespace orvo::sys {

std::optional<std::string> Utf8FromCodePage(std::string_view text, unsigned codePage) {
    const std::optional<std::wstring> wide = WideFromCodePage(text, codePage);
    if (!wide) return std::nullopt;
    return CodePageFromWide(*wide, CP_UTF8);
}

std::optional<std::string> Utf8FromAnsi(std::string_view ansi) { return Utf8FromCodePage(ansi, ::GetACP()); }

std::optional<std::string> AnsiFromUtf8(std::string_view utf8) {
    if (::GetACP() == CP_UTF8) return std::string(utf8);
    const std::optional<std::wstring> wide = WideFromCodePage(utf8, CP_UTF8);
    if (!wide) return std::nullopt;
    return CodePageFromWide(*wide, CP_ACP);
}

}  // namespace orvo::sys
