#pragma once
// A file's last-write time as one 32-bit DOS stamp: the DOS date in the high half, the DOS
// time (two-second steps) in the low half. The uninstall record keeps a file's stamp in UTC,
// the file system's own time, so that a change of the clock's offset (daylight saving, a
// move to another time zone) does not make every installed file look changed.

#include <cstdint>
#include <string>

#include "platform/sys/Sys.h"

namespace orvo {

// The stamp of the local date and time a search reports.
std::uint32_t LocalDosStamp(const sys::FoundFile& found);
// The stamp of a file time's UTC date and time; 1 January 1980 00:00 for a time DOS cannot
// hold (before 1980 or after 2107).
std::uint32_t UtcDosStamp(sys::FileTime time);
// Whether two local stamps can be one instant seen under two clock offsets: apart by a whole
// number of hours, at most 14 (the widest distance between two time zones' offsets).
bool WholeHoursApart(std::uint32_t stamp, std::uint32_t other);

// Whether a file stands at path with this size and this last-write stamp in UTC: the file a run
// left there, and not one saved over it since.
bool StandsAsLeft(const std::string& path, std::uint64_t size, std::uint32_t utcStamp);

}  // namespace orvo
