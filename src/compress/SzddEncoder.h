#pragma once
// Compresses a file's content into the format the Windows LZ expansion library expands (see
// util/SzddFormat.h), with the fewest bytes the format allows for it: an optimal parse over
// the longest matches within the window, the window's blanks before the first byte included.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvo {

// The header's expanded size is 32 bits wide.
constexpr std::uint64_t MostSzddContent = 0xFFFFFFFF;

// The whole compressed file: the header, with the character the file's name gave up for its
// '_' ('\0' for none), and the codes. content holds at most MostSzddContent bytes.
std::string CompressSzdd(std::string_view content, char replacedCharacter);

}  // namespace orvo
