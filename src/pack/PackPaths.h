#pragma once
// Paths as the packer names and compares them.

#include <algorithm>
#include <filesystem>
#include <string>

namespace orvo::pack {

// A path as text for messages and member names: its UTF-8 form with '/' between its parts (on
// Linux, the name's bytes as they are; on Windows, the UTF-16 name converted), never the lossy
// ANSI one.
inline std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

// A path the command line or a member's name gives, in the program's 8-bit names: UTF-8 (on
// Windows where the manifest's code page is granted), never the C library's code page.
inline std::filesystem::path PathOf(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// The path in the program's 8-bit names, with the system's separators, for its file functions.
inline std::string NativeText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// path is folder or lies below it; both are canonical.
inline bool IsWithin(const std::filesystem::path& folder, const std::filesystem::path& path) {
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

}  // namespace orvo::pack
