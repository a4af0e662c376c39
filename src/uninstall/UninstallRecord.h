#pragma once
// The uninstall record: what an installation created, as plain text beside the uninstaller,
// one entry a line, so that a person can read it and the uninstaller removes exactly that.
//
//   Orvo-Install uninstall record
//   product Orvo Notes
//   version 1.0
//   publisher Orvo Software
//   key Orvo Notes (the entry's key in the registry)
//   directory C:\Orvo Notes\ (a directory ends in a backslash)
//   file 1024 5A3B61C2Z new C:\Orvo Notes\notes.exe
//   file 310 5A3B61C2Z replaced C:\Orvo Notes\readme.txt
//   group C:\users\me\Start Menu\Programs\Orvo Notes\ (so does a group's)
//   shortcut C:\users\me\Start Menu\Programs\Orvo Notes\Orvo Notes.lnk
//
// A file line holds the size in bytes and the last-write stamp as installed (a DOS stamp in
// hexadecimal, in UTC where it ends in Z; the records of earlier versions hold local time),
// and whether the path was new or a file stood there before. The path is always last, so it
// may hold blanks. A second installation adds its lines; the last product and key lines count.

#include <optional>
#include <string>
#include <vector>

#include "script/RunEvents.h"
#include "script/UninstallerMaker.h"

namespace orvo::uninstall {

inline constexpr const char* RecordHeader = "Orvo-Install uninstall record";

struct UninstallRecord {
    ProductDetails product;
    std::vector<RunEvent> entries;  // in the order they happened
    std::string key;                // of the entry; empty in an earlier version's record
};

// The text of the record file at path, or nothing when there is none to read.
std::optional<std::string> ReadRecordFile(const std::string& path);
// One entry as its record line (without a line break).
std::string FormatEntry(const RunEvent& entry);
// The product's lines: its name, its version and publisher when given, and the entry's key.
std::string FormatProduct(const ProductDetails& product, const std::string& key);
// The whole record as text, lines ended with CR LF.
std::string FormatRecord(const UninstallRecord& record);
// Reads a record's text. Nothing, with the reason in error, when any line is not one the
// record writes or the product's name is missing: a record that cannot be read whole is
// never acted on in part.
std::optional<UninstallRecord> ParseRecord(const std::string& text, std::string& error);

}  // namespace orvo::uninstall
