/*
 * Tells compressed files by their header and expands the groups behind it through a ring of the
 * last 4,096 bytes. Expand first completes a group cut off by the end of the piece before, then
 * has ExpandGroups decode the rest of the piece. Literals and matches both end in Put, which
 * writes each byte to the window and to out. The window, its position and pending_ last from call
 * to call, so one object serves one file, its pieces given in order.
 */
#include "util/SzddExpander.h"

#include <algorithm>
#include <bit>

namespace orvo {

namespace {

using szdd::FirstPosition;
using szdd::LongestMatch;
using szdd::Magic;
using szdd::MethodA;
using szdd::WindowMask;
constexpr std::size_t LongestGroup = 1 + szdd::CodesPerGroup * 2;

// A group is its flag byte, one byte per literal (flag bit set) and two per match.
std::size_t GroupSize(unsigned char flags) { return 1 + 16 - static_cast<std::size_t>(std::popcount(flags)); }

}  // namespace

SzddKind ClassifySzddHeader(std::string_view firstBytes) {
    if (firstBytes.size() < SzddHeaderSize || firstBytes.substr(0, Magic.size()) != Magic) return SzddKind::Plain;
    return firstBytes[Magic.size()] == MethodA ? SzddKind::Compressed : SzddKind::UnknownMethod;
}

// A match may point at positions nothing was put in yet; those read as the fill byte.
SzddExpander::SzddExpander() : position_(FirstPosition) { window_.fill(szdd::WindowFill); }

// Each two-byte code gives at most 18 bytes; a group left from the piece before adds its own.
std::size_t SzddExpander::MostExpandedSize(std::size_t pieceSize) {
    // For a piece of 100 bytes this is (17 + 100) * 9 + 18 = 1,071.
    return (LongestGroup + pieceSize) * (LongestMatch / 2) + LongestMatch;
}

std::size_t SzddExpander::Expand(std::string_view piece, bool atEnd, char* out) {
    char* next = out;
    if (!pending_.empty()) {
        const std::size_t had = pending_.size();
        const std::size_t taken = std::min(piece.size(), LongestGroup - had);
        pending_.append(piece.substr(0, taken));
        const auto* first = reinterpret_cast<const unsigned char*>(pending_.data());
        const unsigned char* in = first;
        // The end counts here only when pending_ took the whole piece; otherwise a group cut at 17
        // bytes would pass for the file's last.
        next = ExpandGroups(in, first + pending_.size(), atEnd && taken == piece.size(), next);
        const auto used = static_cast<std::size_t>(in - first);
        if (used < had) return static_cast<std::size_t>(next - out);  // still incomplete: all of it pending
        // With 5 bytes pending and a group of 9, 12 were taken but only 4 of them used; the other
        // 8 are read again from the piece.
        piece.remove_prefix(used - had);
        pending_.clear();
    }
    const auto* in = reinterpret_cast<const unsigned char*>(piece.data());
    const unsigned char* end = in + piece.size();
    next = ExpandGroups(in, end, atEnd, next);
    // At most 16 bytes stay, one less than the longest group, so the next call has room to add to
    // them.
    pending_.assign(reinterpret_cast<const char*>(in), static_cast<std::size_t>(end - in));
    return static_cast<std::size_t>(next - out);
}

char* SzddExpander::ExpandGroups(const unsigned char*& in, const unsigned char* end, bool atEnd, char* out) {
    while (in < end) {
        unsigned flags = *in;
        if (static_cast<std::size_t>(end - in) < GroupSize(*in)) {
            return atEnd ? ExpandShortGroup(in, end, out) : out;
        }
        // The whole group is known to be there, so the loop reads its codes without testing for
        // end.
        ++in;
        for (int code = 0; code < 8; ++code, flags >>= 1) {
            if (flags & 1) {
                out = Put(*in++, out);
            } else {
                // The bytes F0 F2 give offset 0xF0 | 0xF00 = 4,080 and length 2 + 3 = 5.
                out = CopyMatch(in[0] | ((in[1] & 0xF0u) << 4), (in[1] & 0x0Fu) + 3, out);
                in += 2;
            }
        }
    }
    return out;
}

char* SzddExpander::ExpandShortGroup(const unsigned char*& in, const unsigned char* end, char* out) {
    unsigned flags = *in++;
    for (int code = 0; code < 8 && in < end; ++code, flags >>= 1) {
        if (flags & 1) {
            out = Put(*in++, out);
        } else if (end - in >= 2) {
            out = CopyMatch(in[0] | ((in[1] & 0xF0u) << 4), (in[1] & 0x0Fu) + 3, out);
            in += 2;
        } else {
            in = end;
        }
    }
    in = end;
    return out;
}

char* SzddExpander::Put(unsigned char c, char* out) {
    window_[position_] = c;
    position_ = (position_ + 1) & WindowMask;
    *out = static_cast<char>(c);
    return out + 1;
}

// A match may overlap the bytes it writes: each byte is read after the one before was put.
char* SzddExpander::CopyMatch(unsigned offset, unsigned length, char* out) {
    for (; length > 0; --length) {
        // With "a" last put at 4,080, offset 4,080 and length 3 give "aaa".
        out = Put(window_[offset], out);
        offset = (offset + 1) & WindowMask;
    }
    return out;
}

}  // namespace orvo
