#pragma once
// Finds, position by position, the longest earlier copy of the bytes that follow (up to the
// format's longest match) within the window's reach: the one question an optimal parse of
// the compressed format asks, since every match costs the same whatever its length and
// distance.

#include "util/SzddFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orvo {

struct Match {
    std::size_t length = 0;  // 0 when no copy of at least the shortest match length is in reach
    std::size_t source = 0;  // where the copy starts in the text
};

// The positions in reach are kept in binary search trees, one per hash of their first three
// bytes, ordered by the bytes that follow them (up to the longest match). Each new position
// becomes its tree's root: the walk down that finds its longest match also splits the tree
// into the positions before it and after it, and a position of the same bytes is replaced,
// so that runs of one byte cost no more than any other text. Positions out of reach drop
// off where the walk meets them.
class LongestMatches {
public:
    // text is read in place and must outlive this object.
    explicit LongestMatches(std::string_view text);

    // The longest match at position, then position is added for the positions after it.
    // Every position is asked in order, from the first.
    Match FindAndAdd(std::size_t position);

private:
    std::uint32_t Hash(std::size_t position) const;

    // Each position's two subtrees; a position's slot is reused two windows later.
    static constexpr std::size_t Slots = 2 * szdd::WindowSize;
    std::size_t& Smaller(std::size_t position) { return subtrees_[2 * (position % Slots)]; }
    std::size_t& Larger(std::size_t position) { return subtrees_[2 * (position % Slots) + 1]; }

    std::string_view text_;
    std::vector<std::size_t> roots_;  // per hash of three bytes: the newest position
    std::array<std::size_t, 2 * Slots> subtrees_{};
};

}  // namespace orvo
