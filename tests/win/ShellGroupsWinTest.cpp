// The Programs folder through the prefix's real registry, and program groups on the real file
// system.

#include "ShellFolderTestSupport.h"

#include "platform/Errors.h"
#include "shellgroups/OrvoUtil2.h"

#include <algorithm>
#include <fstream>

namespace orvo::test {
namespace {

namespace fs = std::filesystem;

// Exercises the lookup, listing and creation of program groups against a real registry value and
// real directories. The base fixture points the Programs value at a scratch folder before each
// test and restores it afterwards, so tests may overwrite or delete the value freely. Groups()
// reads through that value at each call, so a change to it takes effect on the next listing.
class ShellGroupsWin : public ScratchProgramsFolder {
protected:
    std::vector<std::string> Groups() {
        // The stale entry shows that the listing replaces the vector's content instead of adding
        // to it.
        std::vector<std::string> list{"stale"};
        ListProgramGroups(list);
        std::sort(list.begin(), list.end());
        return list;
    }
};

TEST_F(ShellGroupsWin, TheProgramsFolderIsReadAsStoredInTheRegistry) {
    EXPECT_EQ(ShellFolder("Programs"), Programs());
    EXPECT_EQ(ProgramsFolder(), Programs());
    // The base reads saved while the fixture is constructed, before SetUp overwrites the value, so
    // it still holds the prefix's own folder.
    ASSERT_TRUE(saved.has_value()) << "the prefix names its Programs folder";
    EXPECT_NE(saved->find("Programs"), std::string::npos);
}

TEST_F(ShellGroupsWin, AMissingOrEmptyProgramsValueRaisesWhereProgramsFolderGivesNothing) {
    for (const std::optional<std::string>& value : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        WriteProgramsValue(value);
        // The unary plus turns both lambdas into the same function pointer type; without it their
        // types differ and the braced list does not compile.
        for (const auto& call : {+[] { ShellFolder("Programs"); }, +[] { CreateProgramGroup("Tools"); }}) {
            try {
                call();
                ADD_FAILURE() << "no error";
            } catch (const RegistryError& e) {
                EXPECT_STREQ(e.what(), "\"Programs\" item not found in registry");
            }
        }
        EXPECT_EQ(ProgramsFolder(), "");
        EXPECT_EQ(Groups(), std::vector<std::string>{});
    }
}

TEST_F(ShellGroupsWin, ListingGivesTheSubdirectoriesOnlyWithOrWithoutATrailingBackslash) {
    for (const char* name : {"Games", "accessories", "Orvo Notes 1.0"}) fs::create_directory(folder / name);
    for (const char* name : {"readme.txt", "Loose.lnk"}) std::ofstream(folder / name) << "x";
    // The sort compares character codes, so 'O' (79) comes before 'a' (97).
    const std::vector<std::string> expected{"Games", "Orvo Notes 1.0", "accessories"};
    EXPECT_EQ(Groups(), expected);
    WriteProgramsValue(Programs() + "\\");
    EXPECT_EQ(Groups(), expected);
}

TEST_F(ShellGroupsWin, CreateProgramGroupMakesOneLevelAndReportsNothing) {
    std::ofstream(folder / "AFile") << "x";
    fs::create_directory(folder / "Existing");
    // Only the first name can yield a directory: the next two are taken, one lacks its parent and
    // '*' is not allowed in a name.
    for (const char* name : {"New Group", "Existing", "AFile", "Missing\\Sub", "Bad*Name"}) {
        EXPECT_NO_THROW(CreateProgramGroup(name)) << name;
    }
    EXPECT_TRUE(fs::is_directory(folder / "New Group"));
    EXPECT_TRUE(fs::is_regular_file(folder / "AFile"));
    EXPECT_FALSE(fs::exists(folder / "Missing"));
    EXPECT_EQ(Groups(), (std::vector<std::string>{"Existing", "New Group"}));
}

}  // namespace
}  // namespace orvo::test
