#pragma once
// Letter case as Windows' file systems compare names: each UTF-16 unit mapped to upper case by
// one table, the same for every user and language (no Turkish dotted I). Checked under Wine 8,
// whose file lookup agrees: a letter maps only to an upper case whose lower case it is (final
// ς, long ſ, dotless ı, micro µ and title-case ǅ stay as they are, though Unicode gives each
// an upper case), and a character outside the Basic Multilingual Plane, a surrogate pair,
// keeps its case (Deseret 𐐨 is not 𐐀 to the file system).

#include <string>
#include <string_view>

namespace orvo::sys {

// The UTF-8 text (valid) in upper case. On Windows the system's own table, unit by unit
// (RtlUpcaseUnicodeChar, the table the file systems take theirs from). Natively the C
// library's towupper in the C.UTF-8 locale where towlower maps back: a letter given a case
// pair in a Unicode newer than the machine's table (Georgian Mtavruli on an older Windows) may
// compare differently.
std::string UpperCaseUtf8(std::string_view utf8);

}  // namespace orvo::sys
