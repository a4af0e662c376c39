// The installer's 8-bit names and UTF-8 on Windows: the system's own conversions, which know
// each code page's double-byte characters.

#include "platform/sys/AnsiNames.h"

#include "platform/sys/WideTextWin32.h"

#include <windows.h>

#include <algorithm>

namespace orvo::sys {

// Goes through UTF-16, since the system converts code pages only to and from wide text; a failure
// in the first half ends it before the second.
std::optional<std::string> Utf8FromCodePage(std::string_view text, unsigned codePage) {
    const std::optional<std::wstring> wide = WideFromCodePage(text, codePage);
    if (!wide) return std::nullopt;
    return CodePageFromWide(*wide, CP_UTF8);
}

std::optional<std::string> Utf8FromAnsi(std::string_view ansi) { return Utf8FromCodePage(ansi, ::GetACP()); }

std::optional<std::string> AnsiFromUtf8(std::string_view utf8) {
    // Here the two encodings are the same, so the bytes are copied without a conversion or a
    // check.
    if (::GetACP() == CP_UTF8) return std::string(utf8);
    const std::optional<std::wstring> wide = WideFromCodePage(utf8, CP_UTF8);
    if (!wide) return std::nullopt;
    return CodePageFromWide(*wide, CP_ACP);
}

bool AnsiIsUtf8() { return ::GetACP() == CP_UTF8; }

unsigned LegacyCodePage() {
    if (!AnsiIsUtf8()) return ::GetACP();
    DWORD codePage = 0;
    // With LOCALE_RETURN_NUMBER the call writes a binary DWORD instead of digits, yet still wants
    // the buffer's size in WCHARs: 4 / 2 = 2.
    const int got = ::GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                                     reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(WCHAR));
    // A locale without an ANSI code page reports 0, so that and a failed call both fall back to
    // 1252.
    return got > 0 && codePage != 0 ? codePage : 1252;
}

std::string AnsiFromUtf8Marked(std::string_view utf8) {
    if (AnsiIsUtf8()) return std::string(utf8);
    const std::wstring wide = WideFromCodePage(utf8, CP_UTF8).value_or(std::wstring());
    // WideCharToMultiByte treats a length of 0 as an error, so empty text leaves here.
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    // The first call only measures; the second must get the same flags and "?" for its output to
    // fit. Passing a default character is allowed because UTF-8, which refuses one, returned
    // above.
    const int narrowSize = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, "?", nullptr);
    std::string narrow(static_cast<std::size_t>(std::max(narrowSize, 0)), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, narrow.data(), narrowSize, "?", nullptr);
    return narrow;
}

}  // namespace orvo::sys
