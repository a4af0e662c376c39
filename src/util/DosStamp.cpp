/*
 * Packs file times into 32-bit DOS stamps and compares them. A search result's local date and time
 * are joined as they come, while a file time is first split into a UTC calendar date and a second
 * of the day. Stamps are turned back into seconds only to measure how far apart two of them lie.
 */
#include "util/DosStamp.h"

#include <cmath>

#include "util/OrvoFileAndShellUtil.h"

namespace orvo {

namespace {

constexpr std::uint32_t FirstDosDay = ((1u << 5) | 1u) << 16;  // 1 January 1980 00:00
constexpr std::int64_t SecondsPerDay = 86400;
constexpr long MaxOffsetChangeHours = 14;

// A date from days since 1 January 1970 (the civil calendar).
void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    // Counts from 1 March of year 0, so that a leap day ends its year. Day 0 becomes 719468: era
    // 4, year 369 of it, day 306, shifted month 10, hence 1 January 1970.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0));
}

// Seconds from 30 December 1899 (where the date doubles count from) to the stamp's time.
long long SecondsOf(std::uint32_t stamp) {
    const double days = DosDateTimeToDateTime(static_cast<std::uint16_t>(stamp >> 16), static_cast<std::uint16_t>(stamp));
    return std::llround(days * SecondsPerDay);
}

}  // namespace

std::uint32_t LocalDosStamp(const sys::FoundFile& found) {
    return static_cast<std::uint32_t>(found.dosDate) << 16 | found.dosTime;
}

std::uint32_t UtcDosStamp(sys::FileTime time) {
    constexpr std::int64_t UnixEpochSeconds = 11644473600;  // from 1601 to 1970
    const std::int64_t seconds = static_cast<std::int64_t>(time / 10000000) - UnixEpochSeconds;
    // Rounds down before 1970 too, keeping the second of the day from going negative: second -1 is
    // day -1, second 86399.
    const std::int64_t days = (seconds >= 0 ? seconds : seconds - (SecondsPerDay - 1)) / SecondsPerDay;
    const std::int64_t secondOfDay = seconds - days * SecondsPerDay;
    int year = 0, month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    // The year has seven bits, counted from 1980.
    if (year < 1980 || year > 2107) return FirstDosDay;
    const auto date = static_cast<std::uint32_t>(((year - 1980) << 9) | (month << 5) | day);
    const auto timeOfDay = static_cast<std::uint32_t>(((secondOfDay / 3600) << 11) | ((secondOfDay / 60 % 60) << 5) |
                                                      (secondOfDay % 60 / 2));
    return date << 16 | timeOfDay;
}

bool WholeHoursApart(std::uint32_t stamp, std::uint32_t other) {
    const long long apart = std::llabs(SecondsOf(stamp) - SecondsOf(other));
    // Equal stamps pass as well; 7200 seconds apart passes, 1800 does not.
    return apart % 3600 == 0 && apart <= MaxOffsetChangeHours * 3600;
}

bool StandsAsLeft(const std::string& path, std::uint64_t size, std::uint32_t utcStamp) {
    sys::FoundFile found;
    // Times within one two-second step compare equal.
    return sys::FindFile(path, found) && !(found.attributes & sys::AttributeDirectory) && found.size == size &&
           UtcDosStamp(found.lastWrite) == utcStamp;
}

}  // namespace orvo
