/*
 * Picks a text's encoding from its leading mark and whether it is well-formed UTF-8, then turns it
 * into the 8-bit form the program's names use. TextInNames switches on EncodingOfText, drops the
 * mark, and passes UTF-16 and UTF-8 text through AsNames; legacy bytes take their own path at the
 * end. Nothing is kept between calls.
 */
#include "util/WrittenText.h"

#include "platform/sys/AnsiNames.h"
#include "util/Utf8Text.h"

namespace orvo {

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view Utf16BigEndianMark = "\xFE\xFF";

std::string_view WithoutUtf8Mark(std::string_view bytes) {
    return bytes.starts_with(Utf8Mark) ? bytes.substr(Utf8Mark.size()) : bytes;
}

// UTF-8 text as the program's names take it.
std::string AsNames(std::string utf8) { return sys::AnsiIsUtf8() ? utf8 : sys::AnsiFromUtf8Marked(utf8); }

}  // namespace

std::optional<unsigned> CodePageNumber(std::string_view text) {
    // At most five digits keep std::stoul from throwing: 99999 parses and is refused by the range
    // check below, while 01252 passes as 1252.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    const unsigned number = static_cast<unsigned>(std::stoul(std::string(text)));
    if (number == 0 || number > 65535) return std::nullopt;
    return number;
}

TextEncoding EncodingOfText(std::string_view bytes) {
    // Neither FF nor FE can occur in UTF-8, so testing these marks first takes no well-formed
    // UTF-8 file.
    if (bytes.starts_with(Utf16LittleEndianMark)) return TextEncoding::Utf16LittleEndian;
    if (bytes.starts_with(Utf16BigEndianMark)) return TextEncoding::Utf16BigEndian;
    return IsUtf8(WithoutUtf8Mark(bytes)) ? TextEncoding::Utf8 : TextEncoding::Legacy;
}

std::string TextInNames(std::string_view bytes, unsigned legacyCodePage) {
    switch (EncodingOfText(bytes)) {
    case TextEncoding::Utf16LittleEndian:
        return AsNames(Utf8FromUtf16(bytes.substr(Utf16LittleEndianMark.size()), false));
    case TextEncoding::Utf16BigEndian:
        return AsNames(Utf8FromUtf16(bytes.substr(Utf16BigEndianMark.size()), true));
    case TextEncoding::Utf8:
        return AsNames(std::string(WithoutUtf8Mark(bytes)));
    case TextEncoding::Legacy:
        break;
    }
    // A mark with no UTF-8 after it was still meant as one, never as the text's first letters.
    const std::string_view text = WithoutUtf8Mark(bytes);
    if (!sys::AnsiIsUtf8()) return std::string(text);
    // Under code page 1252, byte E9 becomes C3 A9; an empty result falls back to the Latin-1
    // reading.
    return sys::Utf8FromCodePage(text, legacyCodePage).value_or(Utf8FromLatin1(text));
}

}  // namespace orvo
