#include "archive/Utf8Name.h"

#include <algorithm>
#include <cstddef>

namespace orvo::archive {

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
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

bool IsContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

}  // namespace

bool IsAscii(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsUtf8(std::string_view name) {
    for (std::size_t at = 0; at < name.size();) {
        const Sequence sequence = SequenceOf(static_cast<unsigned char>(name[at]));
        if (sequence.length == 0 || name.size() - at < sequence.length) return false;
        if (sequence.length > 1) {
            const auto second = static_cast<unsigned char>(name[at + 1]);
            if (second < sequence.secondLow || second > sequence.secondHigh) return false;
            for (std::size_t next = at + 2; next < at + sequence.length; ++next)
                if (!IsContinuation(static_cast<unsigned char>(name[next]))) return false;
        }
        at += sequence.length;
    }
    return true;
}

}  // namespace orvo::archive
