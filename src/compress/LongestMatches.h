#pragma once
// Finds, position by position, the longest earlier copy of the bytes that follow (up to the
// format's longest match) within the window's reach: the one question an optimal parse of
// the compressed format asks, since every match costs the same whatever its length and
// distance.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "util/SzddFormat.h"

namespace orvo {

struct Match {
    std::size_t length = 0;  // 0 when no copy of at least the shortest match length is in reach
    std::size_t source = 0;  // where the copy starts in the text
};

class LongestMatches {
public:
    // text is read in place and must outlive this object.
    explicit LongestMatches(std::string_view text);

    // The longest match at position, at most limit bytes long, then position is remembered
    // for the positions after it. Positions are asked in order, each once, from the first;
    // atLeast is a match already known to be there (the one found before, a byte further).
    Match FindAndAdd(std::size_t position, std::size_t limit, Match atLeast);

    // Remembers a position without asking about it.
    void Add(std::size_t position);

private:
    std::uint32_t Hash(std::size_t position) const;
    std::size_t CommonLength(std::size_t earlier, std::size_t position, std::size_t limit) const;

    std::string_view text_;
    std::vector<std::size_t> newest_;                  // per hash of three bytes: the last position added
    std::array<std::size_t, szdd::WindowSize> older_;  // per position in the window: the one before it
};

}  // namespace orvo
