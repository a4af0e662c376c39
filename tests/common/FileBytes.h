#pragma once
// A file's bytes, read or written whole.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace orvo::test {

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace orvo::test
