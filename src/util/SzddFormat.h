#pragma once
// The compressed format of the Windows LZ expansion library, as COMPRESS.EXE writes it
// ("SZDD"): a 14-byte header (magic, method 'A', the name's replaced character, the expanded
// size, little-endian), then groups of a flag byte and eight codes. A set flag bit (lowest
// first) is a literal byte; a clear one a two-byte match: the window position's low eight
// bits, then its high four bits above the length less three.

#include <cstddef>
#include <string_view>

namespace orvo::szdd {

constexpr std::string_view Magic{"SZDD\x88\xF0\x27\x33", 8};
constexpr char MethodA = 'A';
constexpr std::size_t HeaderSize = 14;
constexpr std::size_t ReplacedCharacterOffset = 9;
constexpr std::size_t ExpandedSizeOffset = 10;

// The window holds the last 4,096 bytes; it starts filled with blanks, and the first byte
// expanded goes to position 4,080.
constexpr unsigned WindowSize = 4096;
constexpr unsigned WindowMask = WindowSize - 1;
constexpr unsigned FirstPosition = WindowSize - 16;
constexpr unsigned char WindowFill = ' ';

constexpr std::size_t ShortestMatch = 3;
constexpr std::size_t LongestMatch = 18;
constexpr std::size_t CodesPerGroup = 8;

}  // namespace orvo::szdd
