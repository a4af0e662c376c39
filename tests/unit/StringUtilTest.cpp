/*
 * Checks the string helpers for group names, searching, replacing, trimming and case folding with
 * literal inputs and expected results. Positions count from 1, and a search that finds nothing
 * yields 0. Case folding covers A to Z alone, so bytes above 127 must match exactly. The name
 * checks also depend on the code page in the shared sys fake, which a test that changes it has to
 * reset.
 */
#include "platform/sys/SysFake.h"
#include "util/OrvoStringUtil.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

TEST(IsValidName, AcceptsOnlyTheGroupNameCharacters) {
    const struct { std::string name; bool valid; } cases[] = {
        {"", false},
        {"My App 2.0-beta_1", true},
        {"C:\\Group", true},
        {"   ", true},
        {"Wow!", true},
        {"a,b", false}, {"a&b", false}, {"a(b", false}, {"a)b", false}, {"it's", false},
        {"a/b", false}, {"a\tb", false}, {"caf\xe9", false}, {"a;b", false}, {"a~b", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidName(c.name), c.valid) << '"' << c.name << '"';
}

TEST(IsValidName, TakesLettersOfAnyScriptWhereNamesAreUtf8) {
    // The letters, the ideograph and the emoji take two, three and four bytes, so each multi-byte
    // UTF-8 length is covered.
    const std::string group = "\xD0\x93\xD1\x80\xD1\x83\xD0\xBF\xD0\xBF\xD0\xB0 \xE9\xAC\xBC \xF0\x9F\x93\x9D";  // "Группа 鬼 📝"
    EXPECT_TRUE(IsValidName(group));
    EXPECT_FALSE(IsValidName(group + ","));
    EXPECT_FALSE(IsValidName("\xD0"));  // no UTF-8
    // The fake outlives this test. The check below is an EXPECT, which carries on after a failure,
    // so Reset still runs and later tests don't inherit 1251.
    sys::fake::Current().ansiCodePage = 1251;
    EXPECT_FALSE(IsValidName("\xC3\xF0\xF3\xEF\xEF\xE0"));  // an 8-bit code page keeps to ASCII
    sys::fake::Reset();
}

TEST(TextAt, ComparesThePieceAtAPosition) {
    const struct { std::string sub, text; int position; bool expected; } cases[] = {
        {"%1", "run %1 now", 5, true},
        {"%1", "run %1 now", 4, false},
        {"now", "run %1 now", 8, true},
        {"nowx", "run %1 now", 8, false},  // text ends before the piece is long enough
        {"NOW", "run %1 now", 8, false},   // case matters
        {"", "abc", 2, true},
        {"r", "run", 0, true},             // positions below 1 count as 1
        {"a", "abc", 9, false},
    };
    for (const auto& c : cases) EXPECT_EQ(TextAt(c.sub, c.text, c.position), c.expected) << c.sub << " in " << c.text;
}

TEST(LastPos, FindsTheLastOccurrence) {
    // Counting from 1, the backslashes stand at 3, 8 and 12, and the last one wins.
    EXPECT_EQ(LastPos("\\", "C:\\Prog\\App\\x"), 12);
    EXPECT_EQ(LastPos("\\", "no backslash"), 0);
    EXPECT_EQ(LastPos("\\", ""), 0);
    // An empty piece is found at the text's length, here 4, whereas ContainsText reports an empty
    // piece as not found.
    EXPECT_EQ(LastPos("", "abcd"), 4);
    EXPECT_EQ(LastPos("ab", "abxab"), 4);
    EXPECT_EQ(LastPos("AB", "abxab"), 0);
}

TEST(ContainsText, IgnoresAsciiLetterCaseOnly) {
    EXPECT_TRUE(ContainsText("-ShowError", "delete files -sHOWeRROR"));
    EXPECT_FALSE(ContainsText("", "anything"));
    EXPECT_FALSE(ContainsText("run ", "run"));
    EXPECT_TRUE(ContainsText("run ", "run setup"));
    EXPECT_FALSE(ContainsText("\xe9", "\xc9"));  // only A to Z fold
}

TEST(ReplaceFirst, ReplacesOnlyTheFirstOccurrence) {
    std::string twice = "app.exe %1 %1";
    ReplaceFirst("%1", twice, "doc.txt");
    EXPECT_EQ(twice, "app.exe doc.txt %1");

    std::string none = "app.exe";
    ReplaceFirst("%1", none, "doc.txt");
    EXPECT_EQ(none, "app.exe");

    // An empty search text must leave the string alone instead of inserting at the front.
    std::string emptyOld = "abc";
    ReplaceFirst("", emptyOld, "x");
    EXPECT_EQ(emptyOld, "abc");
}

TEST(Trim, RemovesCodesUpTo32AtBothEndsOnly) {
    // The explicit length is needed because the text begins with a NUL, at which a plain literal
    // would end.
    EXPECT_EQ(Trim(std::string("\0\t a b \r\x1f", 8)), "a b");
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(Trim("\xa0x\xa0"), "\xa0x\xa0");  // codes above 127 stay
}

TEST(SameText, FoldsAsciiLettersOnly) {
    EXPECT_TRUE(SameText("#EmptyLine", "#emptyline"));
    EXPECT_FALSE(SameText("#emptyline ", "#emptyline"));
    EXPECT_FALSE(SameText("\xc9", "\xe9"));
    EXPECT_TRUE(SameText("", ""));
}

TEST(InPlace, TrimAndLowerCaseLikeTheirCopyingForms) {
    for (const std::string& text : {std::string(" \t Set  MESSAGE \r"), std::string("   "), std::string("x"),
                                   std::string("\x01A\x01")}) {
        // Each in-place call gets a fresh copy, so trimming can't affect the lower-case
        // comparison.
        std::string trimmed = text;
        TrimInPlace(trimmed);
        EXPECT_EQ(trimmed, Trim(text));
        std::string lowered = text;
        LowerCaseInPlace(lowered);
        EXPECT_EQ(lowered, LowerCase(text));
    }
}

}  // namespace
}  // namespace orvo
