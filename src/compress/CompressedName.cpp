/*
 * Derives compressed paths from plain ones as text, without looking at the disk, and works back
 * from such a pair to the character replaced. Only the part after the last separator is examined,
 * so the dot in "setup.d/README" starts no extension.
 */
#include "compress/CompressedName.h"

#include <string_view>

namespace orvo {

namespace {

// The file's name: the path after its last directory separator (either kind, as on Windows).
std::string_view FileName(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

}  // namespace

std::string AppendedName(const std::string& path) { return path + '_'; }

std::string ReplacedName(const std::string& path) {
    const std::string_view name = FileName(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return path + "._";
    if (dot + 1 == name.size()) return path + '_';  // "README." has an empty extension
    std::string replaced = path;
    // The dot is not last here, so the path's last character belongs to the extension.
    replaced.back() = '_';
    return replaced;
}

char ReplacedCharacter(const std::string& plainPath, const std::string& compressedPath) {
    const std::string_view plain = FileName(plainPath);
    const std::string_view compressed = FileName(compressedPath);
    // README and README._ differ in length and give '\0'; notes.exe and notes.ex_ pass and give
    // 'e'.
    if (plain.empty() || plain.size() != compressed.size() || plain.back() == '_' || compressed.back() != '_') {
        return '\0';
    }
    return plain.substr(0, plain.size() - 1) == compressed.substr(0, compressed.size() - 1) ? plain.back() : '\0';
}

}  // namespace orvo
