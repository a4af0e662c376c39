#pragma once
// Expands the compressed format of the Windows LZ expansion library ("SZDD", see SzddFormat.h).

#include "util/SzddFormat.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace orvo {

constexpr std::size_t SzddHeaderSize = szdd::HeaderSize;

enum class SzddKind {
    Plain,          // no header: the library reads such a file as it is
    Compressed,     // the library's method 'A'
    UnknownMethod,  // a header with a method the library cannot expand
};

// What a file's first bytes say; fewer than a header's bytes are a plain file.
SzddKind ClassifySzddHeader(std::string_view firstBytes);

// Expands the codes after the header, in pieces of any size as they are read.
class SzddExpander {
public:
    SzddExpander();

    // The most bytes the expansion of a piece of this size can give.
    static std::size_t MostExpandedSize(std::size_t pieceSize);

    // Writes the expansion of the next piece to out, which holds MostExpandedSize(piece's
    // size) bytes, and gives back its size. atEnd says no piece follows: a last code cut short
    // by the end of the file is then dropped, as the library drops it.
    std::size_t Expand(std::string_view piece, bool atEnd, char* out);

private:
    // Expands whole groups (a flag byte and its eight codes) from in; at the end, also the
    // codes of a last short group. in stops at the first group that is not complete yet.
    char* ExpandGroups(const unsigned char*& in, const unsigned char* end, bool atEnd, char* out);
    char* ExpandShortGroup(const unsigned char*& in, const unsigned char* end, char* out);
    char* Put(unsigned char c, char* out);
    char* CopyMatch(unsigned offset, unsigned length, char* out);

    std::array<unsigned char, szdd::WindowSize> window_;
    unsigned position_;
    std::string pending_;  // the start of a group whose rest is in the next piece
};

}  // namespace orvo
