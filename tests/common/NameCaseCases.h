#pragma once
// Names and their upper case as Windows' file systems compare them, which both halves of
// sys::UpperCaseUtf8 must give (UTF-8 bytes; the Windows test also finds each file by it), and
// text in a code page with its UTF-8.

#include <optional>
#include <string>

namespace orvo::test {

struct NameCase {
    const char* name;
    const char* upper;
    const char* unicodeUpper = nullptr;  // Unicode's upper case where the file system keeps the letter
};

inline constexpr NameCase NameCases[] = {
    {"readme.txt", "README.TXT"},
    {"caf\xC3\xA9.txt", "CAF\xC3\x89.TXT"},                         // é É
    {"\xC3\xBF", "\xC5\xB8"},                                        // ÿ Ÿ, outside Latin-1
    {"\xCF\x83\xCF\x82", "\xCE\xA3\xCF\x82", "\xCE\xA3\xCE\xA3"},  // σ Σ; final ς stays
    {"\xC5\xBF\xC4\xB1\xC2\xB5\xC7\x85", "\xC5\xBF\xC4\xB1\xC2\xB5\xC7\x85", "SI\xCE\x9C\xC7\x84"},  // ſ ı µ ǅ
    {"\xC7\x86", "\xC7\x84"},                                        // ǆ Ǆ
    {"\xE1\x83\x90", "\xE1\xB2\x90"},                              // Georgian ა Ა
    {"\xD0\xB4\xD0\xBE\xD0\xBA", "\xD0\x94\xD0\x9E\xD0\x9A"},        // док ДОК
    {"stra\xC3\x9F" "e", "STRA\xC3\x9F" "E"},                        // ß has no single upper case
    {"\xE8\xA1\xA8", "\xE8\xA1\xA8"},                                // 表: no case
    {"\xF0\x90\x90\xA8", "\xF0\x90\x90\xA8", "\xF0\x90\x90\x80"},  // Deseret 𐐨: a surrogate pair, kept
};

struct CodePageText {
    const char* text;
    unsigned codePage;
    std::optional<std::string> utf8;
};

inline const CodePageText CodePageTexts[] = {
    {"caf\xE9.txt", 1252, "caf\xC3\xA9.txt"},
    {"\x95\x5C.txt", 932, "\xE8\xA1\xA8.txt"},   // 表, its second byte '\'
    {"\x83\x5C\\a.txt", 932, "\xE3\x82\xBD\\a.txt"},  // ソ, then a real separator
    {"\xC4", 1251, "\xD0\x94"},                  // Д
    {"\x95", 932, std::nullopt},                 // a first byte alone
    {"caf\xC3\xA9", 65001, "caf\xC3\xA9"},
    {"caf\xE9", 65001, std::nullopt},
    {"a", 12345, std::nullopt},                  // no such code page
};

}  // namespace orvo::test
