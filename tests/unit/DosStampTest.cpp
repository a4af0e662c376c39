// DOS stamps: a file time packed in UTC, and the whole-hour distance that a change of the
// clock's offset puts between two local stamps of one instant.

#include <gtest/gtest.h>

#include "util/DosStamp.h"

namespace orvo::test {
namespace {

constexpr sys::FileTime Year2020 = 132223104000000000;  // 1 January 2020 00:00 UTC
constexpr sys::FileTime Second = 10000000;

TEST(DosStampTest, AFileTimeIsPackedInUtcWithinWhatDosHolds) {
    const struct {
        sys::FileTime time;
        std::uint32_t stamp;
    } cases[] = {
        {Year2020, 0x50210000},                                // 2020-01-01 00:00:00
        {Year2020 + (13 * 3600 + 61) * Second, 0x50216820},  // 13:01:01 keeps the even second
        {Year2020 - Second, 0x4F9FBF7D},                       // 2019-12-31 23:59:58
        {0, 0x00210000},                                       // 1601: before DOS, 1 January 1980
    };
    for (const auto& each : cases) EXPECT_EQ(UtcDosStamp(each.time), each.stamp) << std::hex << each.stamp;
}

TEST(DosStampTest, WholeHoursUpToFourteenApartCanBeOneInstant) {
    const auto at = [](std::int64_t seconds) {
        return UtcDosStamp(static_cast<sys::FileTime>(static_cast<std::int64_t>(Year2020) + seconds * 10000000));
    };
    const struct {
        std::int64_t apart;  // seconds
        bool oneInstant;
    } cases[] = {
        {0, true},         {3600, true},       {-3600, true},        {14 * 3600, true},
        {-14 * 3600, true}, {15 * 3600, false}, {3600 + 2, false},    {1800, false},
        {2, false},        {86400, false},
    };
    for (const auto& each : cases) {
        // From half past eleven: an hour or more ahead crosses into the next day and year.
        const std::int64_t from = -1800;
        EXPECT_EQ(WholeHoursApart(at(from), at(from + each.apart)), each.oneInstant) << each.apart;
    }
}

}  // namespace
}  // namespace orvo::test
