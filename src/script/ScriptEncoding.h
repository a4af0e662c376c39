#pragma once
// The encodings a script file may be written in, and its bytes as the program's text.
//
// A script whose bytes (after UTF-8's byte-order mark, where there is one) are well-formed
// UTF-8 is read as UTF-8, what every editor writes today; one that begins with a UTF-16
// byte-order mark as UTF-16 (Notepad's "Unicode"); any other in the machine's legacy ANSI code
// page, as every script of earlier versions was, so that a cp1252 script naming café.txt reads
// as it always did. Plain ASCII is the same text in all of them.

#include <optional>
#include <string>
#include <string_view>

namespace orvo {

enum class ScriptEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Legacy };

// The encoding the script's bytes are read in.
ScriptEncoding EncodingOfScript(std::string_view bytes);

// The script's text as the program's 8-bit names take it (platform/sys/AnsiNames.h), without a
// byte-order mark: UTF-8 where those names are UTF-8; else in the legacy code page, which is
// the process's then: a legacy script's bytes as they are, and each character of a UTF-8 or
// UTF-16 script that has no form there a '?'. Nothing when a legacy script's bytes are no text
// of legacyCodePage and the names are UTF-8.
std::optional<std::string> ScriptText(std::string_view bytes, unsigned legacyCodePage);

}  // namespace orvo
