/*
 * Converts text between code pages and UTF-16 and shapes paths for the wide file calls. Each
 * conversion measures first, then fills a string of that size, and gives nothing rather than
 * altered text. WidePath builds on this: it widens the path and, if it is long, makes it full
 * before WithoutLengthLimit adds the prefix.
 */
#include "platform/sys/WideTextWin32.h"

#include <windows.h>

namespace orvo::sys {

std::optional<std::wstring> WideFromCodePage(std::string_view text, unsigned codePage) {
    // The system call fails for a length of 0, which would make empty text look invalid.
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    const int wideSize = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (wideSize <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), wideSize);
    return wide;
}

std::optional<std::string> CodePageFromWide(std::wstring_view wide, unsigned codePage) {
    if (wide.empty()) return std::string();
    const int size = static_cast<int>(wide.size());
    // UTF-8 has a form for every character, and the system takes neither flag nor default for it.
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL defaultUsed = FALSE;
    BOOL* const askDefault = utf8 ? nullptr : &defaultUsed;
    const int narrowSize = ::WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, askDefault);
    // The measuring call already reports a replaced character, so inexact text is refused before
    // anything is built.
    if (narrowSize <= 0 || defaultUsed) return std::nullopt;
    std::string narrow(static_cast<std::size_t>(narrowSize), '\0');
    ::WideCharToMultiByte(codePage, flags, wide.data(), size, narrow.data(), narrowSize, nullptr, askDefault);
    return narrow;
}

std::wstring WithoutLengthLimit(const std::wstring& path) {
    if (path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\")) return path;
    // \\server\share loses its two backslashes and becomes \\?\UNC\server\share.
    if (path.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + path.substr(2);
    return L"\\\\?\\" + path;
}

// 260 - 12 = 248: a path of 247 characters still takes the ANSI call, one of 248 the wide one.
bool TooLongForAnsiCalls(const std::string& path) { return path.size() >= MAX_PATH - 12; }

std::wstring WidePath(const std::string& path) {
    std::wstring wide = WideFromCodePage(path, CP_ACP).value_or(std::wstring());
    if (!TooLongForAnsiCalls(path)) return wide;
    // The prefix turns off the resolving of relative parts and forward slashes, so the full path
    // has to be made first.
    std::wstring full(32768, L'\0');
    const DWORD length = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size()) return wide;
    full.resize(length);
    return WithoutLengthLimit(full);
}

}  // namespace orvo::sys
