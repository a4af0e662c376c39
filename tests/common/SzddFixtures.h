#pragma once
// Contents for compressed-file fixtures: text that compresses well, with repeats near and far
// (matches that reach back across the window's start), mixed with bytes that do not repeat.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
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

// The bytes a shell command makes of bytes, each in a scratch file of folder: command gets
// the quoted names of the input and of the output it writes. Nothing when the command fails.
template <typename Command>
std::optional<std::string> ThroughShell(const std::string& bytes, const std::filesystem::path& folder,
                                        Command command) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path input = folder / "tool-input";
    const std::filesystem::path output = folder / "tool-output";
    std::ofstream(input, std::ios::binary) << bytes;
    const std::string line = command("'" + input.string() + "'", "'" + output.string() + "'");
    std::optional<std::string> made;
    if (std::system(line.c_str()) == 0) {
        std::ifstream in(output, std::ios::binary);
        made.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(input);
    std::filesystem::remove(output);
    return made;
}

// The content compressed by mscompress, which writes the compressed copy of "<name>" as
// "<name>_". Empty when mscompress fails.
inline std::string Mscompress(const std::string& content, const std::filesystem::path& folder) {
    return ThroughShell(content, folder,
                        [](const std::string& in, const std::string& out) {
                            return "mscompress " + in + " && mv " + in.substr(0, in.size() - 1) + "_' " + out;
                        })
        .value_or("");
}

// A compressed file expanded by msexpand, an expander we did not write.
inline std::string Msexpand(const std::string& compressed, const std::filesystem::path& folder) {
    return ThroughShell(compressed, folder,
                        [](const std::string& in, const std::string& out) { return "msexpand < " + in + " > " + out; })
        .value_or("<msexpand failed>");
}

}  // namespace orvo::test
