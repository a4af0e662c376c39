// The setup's ZIP records where the packing of a few sample folders cannot show a fault: the
// comment's padding for every length the archive can end at, its CRC's leading zeros, and the
// times DOS cannot hold.

#include <gtest/gtest.h>

#include "archive/SetupFormat.h"
#include "pack/ZipRecords.h"

namespace orvo::test {
namespace {

using namespace orvo::pack;

std::uint32_t Le(const std::string& bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

TEST(SetupComment, PadsTheSetupToAMultipleOfEightFromEveryLength) {
    const std::size_t shortest = archive::SetupCommentPrefix.size() + archive::SetupCommentDigits;
    for (std::uint64_t before = 1000; before < 1016; ++before) {
        const std::size_t length = SetupCommentLength(before);
        EXPECT_EQ((before + length) % archive::SetupFileAlignment, 0u) << before;
        EXPECT_GE(length, shortest) << before;
        EXPECT_LT(length, shortest + archive::SetupFileAlignment) << before;
    }
}

TEST(SetupComment, WritesTheCrcAsEightUpperCaseDigitsThenSpaces) {
    EXPECT_EQ(SetupComment(0x00ab0c1d, 28), "orvo-setup crc32=00AB0C1D   ");
    EXPECT_EQ(SetupComment(0xffffffff, 25), "orvo-setup crc32=FFFFFFFF");
}

TEST(ZipHeaders, GiveTheUtcDosStampAndNoExtraField) {
    struct Case {
        std::uint32_t unixTime;
        std::uint32_t dosTime;
        std::uint32_t dosDate;
    };
    const Case cases[] = {
        {1700000001, (22 << 11) | (13 << 5) | (20 / 2), ((2023 - 1980) << 9) | (11 << 5) | 14},  // odd second: down
        {315532800, 0, (1 << 5) | 1},                                                            // 1980-01-01 00:00
        {157766400, 0, (1 << 5) | 1},  // 1975: before DOS's first day
    };
    for (const Case& test : cases) {
        ZipMember member{"a/b.txt", archive::MethodDeflated, 0x12345678, 10, 20, test.unixTime, 0};
        for (const std::string& header : {LocalHeader(member), CentralHeader(member)}) {
            const std::size_t stamp = Le(header, 0, 4) == archive::LocalHeaderSignature ? 10 : 12;
            EXPECT_EQ(Le(header, stamp, 2), test.dosTime) << test.unixTime;
            EXPECT_EQ(Le(header, stamp + 2, 2), test.dosDate) << test.unixTime;
            EXPECT_EQ(Le(header, stamp + 18, 2), 0u) << "extra field length";
            EXPECT_TRUE(header.ends_with(member.name));
        }
    }
}

}  // namespace
}  // namespace orvo::test
