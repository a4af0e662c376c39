#pragma once
// Contents for compressed-file fixtures: text that compresses well, with repeats near and far
// (matches that reach back across the window's start), mixed with bytes that do not repeat.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace orvo::test {

inline std::string FixtureContent(std::size_t size, std::uint32_t seed) {
    static const std::string words[] = {"setup ", "install ", "Orvo ", "file ", "copy\r\n", "    ", "\0\0\0\0"};
    std::string content;
    std::uint32_t state = seed * 2654435761u + 1;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    while (content.size() < size) {
        const std::uint32_t pick = next() >> 24;
        if (pick < 96) {
            content += words[pick % 7];
        } else if (pick < 160) {
            content += static_cast<char>(next() >> 24);  // a byte that does not repeat
        } else if (content.size() > 16) {
            const std::size_t from = (next() >> 8) % content.size();
            content += content.substr(from, 3 + (next() >> 28));  // a repeat from anywhere
        }
    }
    content.resize(size);
    return content;
}

// The content compressed by mscompress, in a scratch file of folder (mscompress writes the
// compressed copy of "<name>" as "<name>_"). Empty when mscompress fails.
inline std::string Mscompress(const std::string& content, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path plain = folder / "mscompress-input";
    std::ofstream(plain, std::ios::binary) << content;
    const std::string command = "mscompress '" + plain.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(folder / "mscompress-input_", std::ios::binary);
    std::string compressed(std::istreambuf_iterator<char>(in), {});
    in.close();
    std::filesystem::remove(plain);
    std::filesystem::remove(folder / "mscompress-input_");
    return compressed;
}

}  // namespace orvo::test
