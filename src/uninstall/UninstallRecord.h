#pragma once
// The uninstall record: what an installation created, as plain text beside the uninstaller,
// one entry a line, so that a person can read it and the uninstaller removes exactly that.
//
//   Orvo-Install uninstall record
//   product Orvo Notes
//   version 1.0
//   publisher Orvo Software
//   key Orvo Notes (the entry's key in the registry)
//   directory .\ (the root itself; a directory ends in a backslash)
//   file 1024 5A3B61C2Z new .\notes.exe
//   file 310 5A3B61C2Z replaced .\Docs\readme.txt
//   file 88 5A3B61C2Z new C:\WINDOWS\orvo.ini
//   group C:\users\me\Start Menu\Programs\Orvo Notes\ (so does a group's)
//   shortcut 1480 5A3B61C2Z new C:\users\me\Start Menu\Programs\Orvo Notes\Orvo Notes.lnk
//
// A path below the installation's root is written relative to it (".\"), so that the record
// names the files beside it wherever the folder is moved; what lies outside the root stays
// absolute, as does every path in the records of earlier versions. A file line holds the size
// in bytes and the last-write stamp as installed (a DOS stamp in hexadecimal, in UTC where it
// ends in Z; the records of earlier versions hold local time), and whether the path was new
// or a file stood there before; so does a shortcut line (those of earlier versions hold the
// path alone). The path is always last, so it may hold blanks. A second
// installation adds its lines; the last product and key lines count.

#include <optional>
#include <string>
#include <vector>

#include "script/RunEvents.h"
#include "script/UninstallerMaker.h"

namespace orvo::uninstall {

inline constexpr const char* RecordHeader = "Orvo-Install uninstall record";

struct UninstallRecord {
    ProductDetails product;
    std::vector<RunEvent> entries;  // in the order they happened, each path absolute
    // The lines a reading did not understand and passed over, each "line N: text".
    std::vector<std::string> unread;
    std::string key;  // of the entry; empty in an earlier version's record
};

// The text of the record file at path, or nothing when there is none to read.
std::optional<std::string> ReadRecordFile(const std::string& path);
// Writes the record to path, its paths below the folder it lies in relative to it; false when
// it cannot be written.
bool WriteRecordFile(const std::string& path, const UninstallRecord& record);
// The form a record's paths are compared in: absolute, in lower case.
std::string PathKey(const std::string& path);
// One entry as its record line (without a line break), its path relative to root (with a
// trailing backslash) when below it.
std::string FormatEntry(const RunEvent& entry, const std::string& root);
// The product's lines: its name, its version and publisher when given, and the entry's key.
std::string FormatProduct(const ProductDetails& product, const std::string& key);
// The whole record as text, lines ended with CR LF.
std::string FormatRecord(const UninstallRecord& record, const std::string& root);
// Reads a record's text (in UTF-8, or as an earlier version wrote it in the legacy code page:
// util/WrittenText.h), its relative paths against root (the folder the record lies in),
// and passes over each line it does not understand (a line edited by hand, say): what it can
// read is kept. error tells why the text is no record to remove by (it has no header line).
UninstallRecord ParseRecord(const std::string& bytes, const std::string& root, std::string& error);

}  // namespace orvo::uninstall
