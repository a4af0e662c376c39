/*
 * Checks the steps that turn a program item line into a shortcut: the line is cut at its commas, a
 * field is split into program and arguments, and a description gives the link's file name. Each
 * step is tested alone with a table of inputs and results. None of them needs the OS double, so
 * there is no fixture.
 */
#include "util/ProgramItemLine.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

using Fields = std::vector<std::string>;

// Quotes stay in the fields, since the split into program and arguments needs them, while blanks
// after a comma go. Even an empty line gives one empty field, so there is a first field to read.
TEST(ProgramItemLine, SplitItemFieldsSplitsAtCommasOutsideQuotes) {
    const struct {
        std::string line;
        Fields fields;
    } cases[] = {
        {R"("bin\app.exe" /readme, My App)", {R"("bin\app.exe" /readme)", "My App"}},
        {R"("C:\a,b\x.exe" -p "1,2", Tool, extra)", {R"("C:\a,b\x.exe" -p "1,2")", "Tool", "extra"}},
        {R"("app.exe")", {R"("app.exe")"}},
        {R"("app.exe",, Third)", {R"("app.exe")", "", "Third"}},
        {R"("app.exe", "Quoted, Description")", {R"("app.exe")", R"("Quoted, Description")"}},
        {R"("app.exe, Description)", {R"("app.exe, Description)"}},       // unbalanced: the rest is one field
        {R"("app.exe", Description,)", {R"("app.exe")", "Description"}},  // no empty field after a last comma
        {",", {""}},
        {"", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitItemFields(c.line), c.fields) << c.line;
}

// What stands before the first quote is dropped and blanks inside the quotes are trimmed, but the
// two blanks within "-a  -b" stay.
TEST(ProgramItemLine, SplitProgramAndArgumentsTakesTheQuotedPathAndTheRest) {
    const struct {
        std::string field;
        Fields parts;
    } cases[] = {
        {R"("bin\app.exe" /readme)", {"bin\\app.exe", "/readme"}},
        {R"(  junk " bin\app.exe "   -a  -b  )", {"bin\\app.exe", "-a  -b"}},
        {R"("app.exe")", {"app.exe", ""}},
        {R"("" -x)", {"", "-x"}},
        {R"("a.exe" "quoted arg")", {"a.exe", R"("quoted arg")"}},
        {R"(bin\app.exe)", {}},
        {R"("bin\app.exe)", {}},
    };
    for (const auto& c : cases) {
        // The old entry shows that a field without a complete quoted path empties the vector
        // instead of leaving it as it was.
        Fields parts{"stale"};
        SplitProgramAndArguments(c.field, parts);
        EXPECT_EQ(parts, c.parts) << c.field;
    }
}

// The description is treated like a path: all up to the last backslash or colon goes, then all
// from the last dot. So "v1.2.3 notes" loses ".3 notes" and becomes "v1.2.lnk".
TEST(ProgramItemLine, ShortcutFileNameComesFromTheDescription) {
    const struct {
        std::string description, fileName;
    } cases[] = {
        {"My App", "My App.lnk"},         {"Readme 1.5", "Readme 1.lnk"},
        {"v1.2.3 notes", "v1.2.lnk"},     {".hidden", ".lnk"},
        {"Tools: Editor", " Editor.lnk"}, {"Docs\\Manual", "Manual.lnk"},
        {"C:\\x.y\\Name", "Name.lnk"},    {"", ".lnk"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortcutFileName(c.description), c.fileName) << c.description;
}

}  // namespace
}  // namespace orvo
