#pragma once
// Letter case as Windows' file systems compare names: each UTF-16 unit mapped to upper case
// by one table, the same for every user and language (no Turkish dotted I), and a character
// outside the Basic Multilingual Plane (a surrogate pair) left as it is.

#include <string>
#include <string_view>

namespace orvo::sys {

// The UTF-8 text (valid) in upper case. On Windows the system's invariant mapping
// (LCMapStringW, LOCALE_INVARIANT, LCMAP_UPPERCASE). Natively the C library's towupper in the
// C.UTF-8 locale, which follows a newer Unicode than a volume's case table may: a letter given
// a case pair lately (Georgian Mtavruli, some Latin Extended letters) may compare differently.
std::string UpperCaseUtf8(std::string_view utf8);

}  // namespace orvo::sys
