#pragma once
// UTF-8 as the program checks and makes it: an archive member's name (ASCII, or UTF-8 under the
// general-purpose flag's bit 11), a script's text.

#include <string>
#include <string_view>

namespace orvo {

// Every byte is below 0x80.
bool IsAscii(std::string_view text);
// The bytes are well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text);

// The length of UTF-8 text in UTF-16 units: a character outside the BMP counts two.
std::size_t Utf16Length(std::string_view utf8);

// The longest start of UTF-8 text that takes at most count UTF-16 units, never cut within a
// character.
std::string_view FirstUtf16Units(std::string_view utf8, std::size_t count);

// Bytes read one character each (ISO 8859-1), in UTF-8.
std::string Utf8FromLatin1(std::string_view bytes);

// UTF-16 bytes, little- or big-endian, in UTF-8. A unit of a broken surrogate pair, and an odd
// last byte, become U+FFFD, as Windows' own conversion makes them.
std::string Utf8FromUtf16(std::string_view bytes, bool bigEndian);

}  // namespace orvo
