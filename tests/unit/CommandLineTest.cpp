/*
 * Checks what ParseCommandLine makes of a list of arguments: the fields it fills for a good line,
 * the defaults for an empty one, and, when it returns nothing, the exact text it leaves in error.
 * The tests share no state.
 */
#include "util/CommandLine.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

TEST(CommandLine, SwitchesInAnyCaseAndOneScript) {
    std::string error;
    // The value of /disks= is split at semicolons, blanks around a location are dropped and empty
    // pieces skipped, so "A:\; D:\disk2 ;;E:\" gives three locations. The blank inside the group's
    // name stays.
    const auto line = ParseCommandLine({"/UNATTENDED", "setup\\full.script", "/Log=C:\\install.log", "/dir=D:\\Apps",
                                        "/group=Orvo Notes", "/disks=A:\\; D:\\disk2 ;;E:\\", "/Keep"},
                                       error);
    ASSERT_TRUE(line) << error;
    EXPECT_TRUE(line->unattended);
    EXPECT_TRUE(line->keep);
    EXPECT_FALSE(line->check);
    EXPECT_EQ(line->script, "setup\\full.script");
    EXPECT_EQ(line->log, "C:\\install.log");
    EXPECT_EQ(line->dir, "D:\\Apps");
    EXPECT_EQ(line->group, "Orvo Notes");
    EXPECT_EQ(line->disks, (std::vector<std::string>{"A:\\", "D:\\disk2", "E:\\"}));
}

TEST(CommandLine, NothingGivenIsTheInteractiveDefault) {
    std::string error;
    const auto line = ParseCommandLine({}, error);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->script || line->check || line->unattended || line->dryRun || line->log || line->dir || line->keep);
}

TEST(CommandLine, ADryRunRunsAsAnUnattendedOneWould) {
    std::string error;
    const auto line = ParseCommandLine({"/DryRun", "full.script", "/dir=D:\\Apps"}, error);
    ASSERT_TRUE(line) << error;
    // Only /DryRun is given, yet unattended is set as well, so code that asks for unattended alone
    // also covers a dry run.
    EXPECT_TRUE(line->dryRun);
    EXPECT_TRUE(line->unattended);
    EXPECT_EQ(line->script, "full.script");
}

TEST(CommandLine, MistakesAreRefusedWithTheirReason) {
    // A missing value is reported with the whole argument, a bad value with the value alone.
    // Blanks count as no value, and /dir without its equals sign is an unknown switch. The second
    // colon in C:\Apps:x is what gets it refused, as D:\Apps passes above.
    const struct { std::vector<std::string> arguments; std::string error; } cases[] = {
        {{"/silent"}, "Unknown switch: /silent"},
        {{"/dir="}, "The switch /dir= needs a value: /dir="},
        {{"/log=  "}, "The switch /log= needs a value: /log=  "},
        {{"/disks=;;"}, "The switch /disks= needs at least one location: /disks=;;"},
        {{"/dir"}, "Unknown switch: /dir"},
        {{"/dir=C:\\Apps|x"}, "Not a valid value for /dir=: C:\\Apps|x"},
        {{"/dir=C:\\Apps:x"}, "Not a valid value for /dir=: C:\\Apps:x"},
        {{"/group=Orvo/Notes"}, "Not a valid value for /group=: Orvo/Notes"},
        {{"a.script", "b.script"}, "Only one script can be named: a.script, b.script"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.arguments, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace orvo
