#include "compress/LongestMatches.h"

#include <algorithm>
#include <limits>

namespace orvo {

namespace {

constexpr std::size_t None = std::numeric_limits<std::size_t>::max();
constexpr unsigned HashBits = 16;

}  // namespace

LongestMatches::LongestMatches(std::string_view text) : text_(text), roots_(std::size_t{1} << HashBits, None) {}

std::uint32_t LongestMatches::Hash(std::size_t position) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data()) + position;
    const std::uint32_t three =
        static_cast<std::uint32_t>(bytes[0]) << 16 | static_cast<std::uint32_t>(bytes[1]) << 8 | bytes[2];
    return (three * 2654435761u) >> (32 - HashBits);
}

// The walk keeps, for each side, where the next position found on that side hangs and how
// many bytes every position on that side is known to share with the new one: a candidate
// between the two shares at least the fewer of them, and comparing starts there.
Match LongestMatches::FindAndAdd(std::size_t position) {
    const std::size_t limit = std::min(szdd::LongestMatch, text_.size() - position);
    if (limit < szdd::ShortestMatch) return {};
    std::size_t& root = roots_[Hash(position)];
    std::size_t candidate = root;
    root = position;
    std::size_t* smallerSide = &Smaller(position);
    std::size_t* largerSide = &Larger(position);
    std::size_t smallerShared = 0;
    std::size_t largerShared = 0;
    const auto* text = reinterpret_cast<const unsigned char*>(text_.data());
    Match best;
    for (;;) {
        if (candidate == None || position - candidate > szdd::WindowSize) {
            *smallerSide = *largerSide = None;
            break;
        }
        std::size_t length = std::min(smallerShared, largerShared);
        while (length < limit && text[candidate + length] == text[position + length]) ++length;
        if (length > best.length) best = {length, candidate};
        if (length == limit) {
            *smallerSide = Smaller(candidate);
            *largerSide = Larger(candidate);
            break;
        }
        if (text[candidate + length] < text[position + length]) {
            *smallerSide = candidate;
            smallerSide = &Larger(candidate);
            smallerShared = length;
            candidate = *smallerSide;
        } else {
            *largerSide = candidate;
            largerSide = &Smaller(candidate);
            largerShared = length;
            candidate = *largerSide;
        }
    }
    return best.length >= szdd::ShortestMatch ? best : Match{};
}

}  // namespace orvo
