#pragma once
// The files every expander must give back from the compressor: a table of contents and one
// of sizes around the format's edges.

#include "SzddFixtures.h"
#include "util/SzddExpander.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace orvo::test {

inline std::string RandomBytes(std::size_t size) {
    std::mt19937 random(static_cast<unsigned>(size));
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() >> 24);
    return bytes;
}

// The first bytes of the test program itself: an exe's mix of code, tables and padding.
std::filesystem::path OwnExePath();

inline std::string OwnExe(std::size_t size) {
    std::ifstream in(OwnExePath(), std::ios::binary);
    std::string bytes(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    return bytes;
}

struct ContentKind {
    const char* name;
    std::string (*make)(std::size_t size);
};

inline const ContentKind CompressContents[] = {
    {"zeros", [](std::size_t size) { return std::string(size, '\0'); }},
    {"blanks", [](std::size_t size) { return std::string(size, ' '); }},
    {"text", [](std::size_t size) { return FixtureContent(size, static_cast<std::uint32_t>(size)); }},
    {"random", RandomBytes},
    {"exe", OwnExe},
};

// A whole compressed file, header included, expanded by our expander.
inline std::string ExpandedByOurs(const std::string& compressed) {
    if (ClassifySzddHeader(compressed) != SzddKind::Compressed) return "<not compressed>";
    SzddExpander expander;
    const std::string_view codes = std::string_view(compressed).substr(SzddHeaderSize);
    std::string out(SzddExpander::MostExpandedSize(codes.size()), '\0');
    out.resize(expander.Expand(codes, true, out.data()));
    return out;
}

// Around the first group, the window's size and first position, its wraps, and the
// compressor's blocks of 64 KiB.
inline const std::size_t CompressSizes[] = {0,    1,    2,     3,     15,    16,    17,     18,
                                            19,   4078, 4079,  4080,  4081,  4095,  4096,   4097,
                                            8191, 8192, 12289, 65535, 65536, 65537, 131090, 1 << 20};

}  // namespace orvo::test
