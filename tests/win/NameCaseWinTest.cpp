// Names as Windows (Wine) compares and reads them: the sys layer's upper case against the file
// system's own lookup, and its code-page conversions.

#include "NameCaseCases.h"
#include "platform/sys/AnsiNames.h"
#include "platform/sys/NameCase.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <filesystem>
#include <fstream>

namespace orvo::test {
namespace {

std::wstring Wide(const std::string& utf8) {
    // The first call only measures, the second fills. The length is passed explicitly, so no
    // terminator is counted: the two bytes of "é" give size 1, and an empty text gives size 0 and
    // an empty result.
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

TEST(NameCaseWin, GivesTheUpperCaseUnderWhichTheFileSystemFindsAName) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("orvo-name-case-" + std::to_string(::GetCurrentProcessId()));
    std::filesystem::create_directories(folder);
    for (const NameCase& c : NameCases) {
        EXPECT_EQ(sys::UpperCaseUtf8(c.name), c.upper) << c.name;
        // The file is created under the name as given and then looked up under its upper case. The
        // files of earlier cases stay in the folder until the end, so no unicodeUpper may match
        // one of them, or its lookup would succeed.
        std::ofstream(folder / Wide(c.name)) << "x";
        EXPECT_NE(::GetFileAttributesW((folder / Wide(c.upper)).c_str()), INVALID_FILE_ATTRIBUTES) << c.name;
        if (c.unicodeUpper) {
            EXPECT_EQ(::GetFileAttributesW((folder / Wide(c.unicodeUpper)).c_str()), INVALID_FILE_ATTRIBUTES) << c.name;
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(NameCaseWin, ReadsTextInACodePageAsTheSystemDoes) {
    for (const CodePageText& c : CodePageTexts) EXPECT_EQ(sys::Utf8FromCodePage(c.text, c.codePage), c.utf8) << c.text;
}

}  // namespace
}  // namespace orvo::test
