#pragma once
// Names from outside the installer's 8-bit world made into its names, and its names into UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace orvo::sys {

// A name in UTF-8 (valid) as the installer's 8-bit ANSI names take it: on Windows in the ANSI
// code page, nothing when one of its characters has no exact form there (no best fit, no
// default character); natively in the double's code page (UTF-8 unless a test names another).
std::optional<std::string> AnsiFromUtf8(std::string_view utf8);

// An 8-bit ANSI name in UTF-8, read as the system reads it (a double-byte code page's trail
// byte stays within its character); nothing when its bytes are no text of the code page.
std::optional<std::string> Utf8FromAnsi(std::string_view ansi);

// Text in the Windows code page codePage (1252, 932, 65001 for UTF-8...) in UTF-8; nothing when
// its bytes are no text of that code page or the system knows no such code page.
std::optional<std::string> Utf8FromCodePage(std::string_view text, unsigned codePage);

// Whether the installer's 8-bit names are UTF-8: Windows gives the process the code page its
// manifest asks for (65001) from Windows 10 1903 on; natively, the double's code page.
bool AnsiIsUtf8();

// The machine's legacy ANSI code page, in which the scripts of earlier versions were written:
// the process's ANSI code page, or the system locale's where the process's is UTF-8; natively
// the double's legacy code page.
unsigned LegacyCodePage();

// A text in UTF-8 (valid) as the installer's 8-bit names take it, each character that has no
// exact form there made a '?' (which no file name holds).
std::string AnsiFromUtf8Marked(std::string_view utf8);

}  // namespace orvo::sys
