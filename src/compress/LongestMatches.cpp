#include "compress/LongestMatches.h"

#include <limits>

namespace orvo {

namespace {

constexpr std::size_t None = std::numeric_limits<std::size_t>::max();
constexpr unsigned HashBits = 16;

// Earlier positions with the same three bytes are tried newest first; a file of few distinct
// three-byte strings (tables of small numbers, say) would otherwise try the whole window at
// every position. The bound costs under a percent of size on such files and keeps their
// compression several times faster.
constexpr std::size_t MostCandidates = 256;

}  // namespace

LongestMatches::LongestMatches(std::string_view text) : text_(text), newest_(std::size_t{1} << HashBits, None) {
    older_.fill(None);
}

std::uint32_t LongestMatches::Hash(std::size_t position) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data()) + position;
    const std::uint32_t three =
        static_cast<std::uint32_t>(bytes[0]) << 16 | static_cast<std::uint32_t>(bytes[1]) << 8 | bytes[2];
    return (three * 2654435761u) >> (32 - HashBits);
}

void LongestMatches::Add(std::size_t position) {
    if (position + szdd::ShortestMatch > text_.size()) return;
    std::size_t& newest = newest_[Hash(position)];
    older_[position & szdd::WindowMask] = newest;
    newest = position;
}

std::size_t LongestMatches::CommonLength(std::size_t earlier, std::size_t position, std::size_t limit) const {
    const char* a = text_.data() + earlier;
    const char* b = text_.data() + position;
    std::size_t length = 0;
    while (length < limit && a[length] == b[length]) ++length;
    return length;
}

// Follows the earlier positions of the same hash while they are in the window's reach. A
// candidate is measured only when it agrees at the byte that would make it longer than the
// best so far, which rules out most of them at one comparison.
Match LongestMatches::FindAndAdd(std::size_t position, std::size_t limit, Match atLeast) {
    Match best = atLeast.length >= szdd::ShortestMatch ? atLeast : Match{};
    if (limit >= szdd::ShortestMatch && best.length < limit) {
        const std::size_t reach = position > szdd::WindowSize ? position - szdd::WindowSize : 0;
        std::size_t candidate = newest_[Hash(position)];
        for (std::size_t tried = 0; candidate != None && candidate >= reach && tried < MostCandidates; ++tried) {
            if (text_[candidate + best.length] == text_[position + best.length]) {
                const std::size_t length = CommonLength(candidate, position, limit);
                if (length > best.length && length >= szdd::ShortestMatch) {
                    best = {length, candidate};
                    if (length == limit) break;
                }
            }
            candidate = older_[candidate & szdd::WindowMask];
        }
    }
    Add(position);
    return best;
}

}  // namespace orvo
