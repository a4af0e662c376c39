#pragma once
// The encodings of the text files that people and earlier versions of the program wrote (a
// script, an uninstall record), and their bytes as the program's text.
//
// A file whose bytes (after UTF-8's byte-order mark, where there is one) are well-formed UTF-8
// is read as UTF-8, what every editor writes today and this version writes; one that begins
// with a UTF-16 byte-order mark as UTF-16 (Notepad's "Unicode"); any other in the machine's
// legacy ANSI code page, as every script and record of earlier versions was, so that a cp1252
// script naming café.txt reads as it always did. Plain ASCII is the same text in all of them.

#include <optional>
#include <string>
#include <string_view>

namespace orvo {

// The ANSI code page of Western European Windows, and of Wine under an English locale: the
// legacy code page the tools read a script in unless told another.
constexpr unsigned WesternCodePage = 1252;

// A code page's number as a tool's argument gives it, 1 to 65535.
std::optional<unsigned> CodePageNumber(std::string_view text);

enum class TextEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Legacy };

// The encoding the file's bytes are read in.
TextEncoding EncodingOfText(std::string_view bytes);

// The file's text as the program's 8-bit names take it (platform/sys/AnsiNames.h), without a
// byte-order mark: UTF-8 where those names are UTF-8; else in the legacy code page, which is
// the process's then: a legacy file's bytes as they are, and each character of a UTF-8 or
// UTF-16 file that has no form there a '?'. Legacy bytes that are no text of legacyCodePage (a
// byte cp1252 leaves undefined, a double-byte character cut short) are read one character a
// byte, as ISO 8859-1: every file reads, and nothing of it is lost.
std::string TextInNames(std::string_view bytes, unsigned legacyCodePage);

}  // namespace orvo
