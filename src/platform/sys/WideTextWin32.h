#pragma once
// Text between a Windows code page and UTF-16, for the Win32 half of the sys layer.

#include <optional>
#include <string>
#include <string_view>

namespace orvo::sys {

// The text, in code page codePage, as UTF-16; nothing when its bytes are no text of it.
std::optional<std::wstring> WideFromCodePage(std::string_view text, unsigned codePage);
// The UTF-16 text in code page codePage; nothing when a character has no exact form there (no
// best fit, no default character).
std::optional<std::string> CodePageFromWide(std::wstring_view wide, unsigned codePage);

// The form of a full path that the wide calls take at any length: "\\?\C:\..." or
// "\\?\UNC\server\...", which the system uses as it stands.
std::wstring WithoutLengthLimit(const std::wstring& path);
// Whether the ANSI file calls refuse the path for its length: they take fewer than MAX_PATH
// characters, and CreateDirectoryA fewer than 248.
bool TooLongForAnsiCalls(const std::string& path);
// The path for the wide file calls: its full form without the length limit when it is too long
// for the ANSI ones, else as the ANSI calls read it (the ANSI code page).
std::wstring WidePath(const std::string& path);

// The ANSI call for a path the ANSI calls take, else the wide call with its WidePath: the
// program's paths are ANSI text, and what a run keeps aside waits deeper than they go.
template <typename Ansi, typename Wide>
auto AtAnyLength(const std::string& path, Ansi ansi, Wide wide) {
    return TooLongForAnsiCalls(path) ? wide(WidePath(path).c_str()) : ansi(path.c_str());
}
template <typename Ansi, typename Wide>
auto AtAnyLength(const std::string& first, const std::string& second, Ansi ansi, Wide wide) {
    if (!TooLongForAnsiCalls(first) && !TooLongForAnsiCalls(second)) return ansi(first.c_str(), second.c_str());
    return wide(WidePath(first).c_str(), WidePath(second).c_str());
}

}  // namespace orvo::sys
