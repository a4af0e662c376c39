// The compressed files' names and the character their header keeps.

#include "compress/CompressedName.h"

#include <gtest/gtest.h>

namespace orvo::test {
namespace {

// The first test takes compressed as the expected result, the last one as an input. kept is '\0'
// where no character was replaced.
struct NamePair {
    const char* plain;
    const char* compressed;
    char kept;
};

TEST(CompressedName, ReplacedAsCompressExeDid) {
    // The last character of the extension gives way to the underscore. A name without an
    // extension, or with only a trailing dot, ends in "._" and has no character to keep.
    const NamePair cases[] = {
        {"notes.exe", "notes.ex_", 'e'},
        {"dir/notes.exe", "dir/notes.ex_", 'e'},
        {"a.c", "a._", 'c'},
        {"archive.tar.gz", "archive.tar.g_", 'z'},
        {"README", "README._", '\0'},
        {"README.", "README._", '\0'},
        {"v1.0/README", "v1.0/README._", '\0'},  // a dot in a directory is no extension
        {"C:\\v1.0\\README", "C:\\v1.0\\README._", '\0'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplacedName(c.plain), c.compressed) << c.plain;
        // The expected name goes in here, not the one ReplacedName has just made, so each function
        // is judged by itself.
        EXPECT_EQ(ReplacedCharacter(c.plain, c.compressed), c.kept) << c.plain;
    }
}

TEST(CompressedName, AnUnderscoreAppendedReplacesNoCharacter) {
    EXPECT_EQ(AppendedName("dir/notes.exe"), "dir/notes.exe_");
    EXPECT_EQ(ReplacedCharacter("dir/notes.exe", "dir/notes.exe_"), '\0');
}

TEST(CompressedName, AnyOtherNameReplacesNoCharacter) {
    // A name paired with itself keeps nothing, even when it ends in an underscore.
    const NamePair cases[] = {
        {"notes.exe", "out/notes.ex_", 'e'},  // only the file names count
        {"notes.exe", "notes.ex", '\0'},
        {"notes.exe", "other.ex_", '\0'},
        {"notes.ex_", "notes.ex_", '\0'},
        {"notes.exe", "notes.e__", '\0'},
        {"", "_", '\0'},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplacedCharacter(c.plain, c.compressed), c.kept) << c.compressed;
}

}  // namespace
}  // namespace orvo::test
