/*
 * Checks UTF-8, measures and cuts it in UTF-16 units, and makes it from Latin-1 or UTF-16 bytes.
 * IsUtf8 takes its rules from SequenceOf, and both conversions write through AppendUtf8.
 * Utf16Length and FirstUtf16Units look only at the kind of each byte, so their results hold for
 * text that IsUtf8 accepts.
 */
#include "util/Utf8Text.h"

#include <algorithm>
#include <cstddef>

namespace orvo {

namespace {

// The length of the sequence that lead begins, and the range of its second byte (which rules
// out overlong forms, surrogates and code points above U+10FFFF, as RFC 3629's table does); 0
// for a byte that begins none.
struct Sequence {
    std::size_t length;
    unsigned char secondLow, secondHigh;
};

Sequence SequenceOf(unsigned char lead) {
    if (lead < 0x80) return {1, 0, 0};
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    // E0 9F BF would spell U+07FF, which DF BF already does in two bytes, so the second byte
    // starts at 0xA0.
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    // 0xED lies in this range too, so its narrower test has to come first.
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

bool IsContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

constexpr char32_t Replacement = 0xFFFD;

// U+20AC becomes E2 82 AC: the top four bits, then twice six. The code must not be above U+10FFFF,
// as nothing here tests it.
void AppendUtf8(std::string& text, char32_t code) {
    const auto byte = [&text](char32_t value) { text.push_back(static_cast<char>(value)); };
    if (code < 0x80) return byte(code);
    if (code < 0x800) return byte(0xC0 | code >> 6), byte(0x80 | (code & 0x3F));
    if (code < 0x10000) return byte(0xE0 | code >> 12), byte(0x80 | (code >> 6 & 0x3F)), byte(0x80 | (code & 0x3F));
    byte(0xF0 | code >> 18), byte(0x80 | (code >> 12 & 0x3F)), byte(0x80 | (code >> 6 & 0x3F)), byte(0x80 | (code & 0x3F));
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Sequence sequence = SequenceOf(static_cast<unsigned char>(text[at]));
        // This test comes before the reads below, which rely on the whole sequence lying within
        // text.
        if (sequence.length == 0 || text.size() - at < sequence.length) return false;
        if (sequence.length > 1) {
            const auto second = static_cast<unsigned char>(text[at + 1]);
            if (second < sequence.secondLow || second > sequence.secondHigh) return false;
            for (std::size_t next = at + 2; next < at + sequence.length; ++next)
                if (!IsContinuation(static_cast<unsigned char>(text[next]))) return false;
        }
        at += sequence.length;
    }
    return true;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Lead bytes alone count: "a", E2 82 AC and F0 9F 98 80 give 1 + 1 + 2 = 4 units.
        units += IsContinuation(byte) ? 0u : byte >= 0xF0 ? 2u : 1u;
    }
    return units;
}

std::string_view FirstUtf16Units(std::string_view utf8, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t units = 0; at < utf8.size(); ++at) {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        if (IsContinuation(byte)) continue;
        units += byte >= 0xF0 ? 2 : 1;
        // at now stands on the lead byte of the character that does not fit, so the cut falls
        // before it. With count 2, "a" and a four-byte character reach 3 units, and only "a" is
        // kept.
        if (units > count) break;
    }
    return utf8.substr(0, at);
}

std::string Utf8FromLatin1(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    // The cast keeps bytes from 0x80 up from turning negative where char is signed; 0xE9 becomes
    // C3 A9.
    for (const char byte : bytes) AppendUtf8(text, static_cast<unsigned char>(byte));
    return text;
}

std::string Utf8FromUtf16(std::string_view bytes, bool bigEndian) {
    const auto unitAt = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char32_t>(bigEndian ? first << 8 | second : second << 8 | first);
    };
    const std::size_t units = bytes.size() / 2;
    std::string text;
    // A unit of two bytes gives at most three, and a surrogate pair of four bytes gives four.
    text.reserve(bytes.size() * 3 / 2);
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(2 * i);
        // Behind the last unit next is 0, which is no low surrogate, so a high one standing there
        // counts as broken.
        const char32_t next = i + 1 < units ? unitAt(2 * i + 2) : 0;
        if (IsHighSurrogate(unit) && IsLowSurrogate(next)) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; the extra step of i passes over
            // the low half.
            AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
            ++i;
        } else {
            // Only the broken unit is used up: D83D 0041 gives U+FFFD, then "A".
            AppendUtf8(text, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? Replacement : unit);
        }
    }
    if (bytes.size() % 2 != 0) AppendUtf8(text, Replacement);
    return text;
}

}  // namespace orvo
