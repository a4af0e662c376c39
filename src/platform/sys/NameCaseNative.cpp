/*
 * Turns UTF-8 text into upper case one code point at a time: a sequence is decoded, mapped and
 * encoded again into a new string. The mapping asks a locale of its own, so the process's current
 * locale has no say in it. The input has to be valid UTF-8, since sequence lengths are taken from
 * the lead bytes alone.
 */
#include "platform/sys/NameCase.h"

#include <locale.h>
#include <wctype.h>

namespace orvo::sys {

namespace {

// The C.UTF-8 locale's character classes, made once; null where the C library lacks it, and
// then only ASCII letters change.
locale_t Utf8Locale() {
    static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return locale;
}

// Windows maps UTF-16 units, and only to an upper case whose lower case the letter is.
char32_t UpperCase(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c < 0x80 || c > 0xFFFF || !Utf8Locale()) return c;
    const auto upper = static_cast<wint_t>(::towupper_l(static_cast<wint_t>(c), Utf8Locale()));
    const bool roundTrip = ::towlower_l(upper, Utf8Locale()) == static_cast<wint_t>(c);
    return upper <= 0xFFFF && roundTrip ? static_cast<char32_t>(upper) : c;
}

void AppendUtf8(char32_t c, std::string& text) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | c >> 6);
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | c >> 12);
        text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | c >> 18);
        text += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string UpperCaseUtf8(std::string_view utf8) {
    std::string upper;
    upper.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        // For é, the bytes C3 A9: the lead gives length 2, the mask 0x7F >> 2 leaves 3, and 3 << 6
        // | 0x29 is U+00E9.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = static_cast<char32_t>(length == 1 ? lead : lead & (0x7F >> length));
        for (std::size_t next = at + 1; next < at + length && next < utf8.size(); ++next)
            c = c << 6 | (static_cast<unsigned char>(utf8[next]) & 0x3F);
        AppendUtf8(UpperCase(c), upper);
        at += length;
    }
    return upper;
}

}  // namespace orvo::sys
