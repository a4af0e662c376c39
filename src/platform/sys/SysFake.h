#pragma once
// Controls of the native test double of the OS services: the values it reports and a small
// in-memory directory tree with Windows path rules (case-insensitive, backslashes).

#include "platform/sys/Sys.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace orvo::sys::fake {

struct State {
    std::string moduleFileName = "C:\\Orvo\\orvo-install.exe";
    std::string windowsDirectory = "C:\\WINDOWS";
    std::string systemDirectory = "C:\\WINDOWS\\system32";
    bool directoriesFail = false;  // makes every CreateDir fail
    std::set<std::string> directories{"c:\\"};  // lower-cased, without trailing backslash but for roots
    std::set<std::string> files;                // lower-cased
    // What the files hold; a file listed above without an entry here is empty and dated 1601.
    struct FileData {
        std::string bytes;
        FileTime lastWrite = 0;
    };
    std::map<std::string, FileData> fileData;   // by the same keys as files
    std::optional<std::size_t> fileSizeLimit;   // writing a file beyond this size fails: a full disk
    bool readsFail = false;                     // every read of an opened file fails
};

// The double's state; tests set it up and reset it with Reset().
State& Current();
void Reset();

// Puts a file with these bytes and this last-write time at path (whose directory must be
// listed for the engine to create anything beside it).
void AddFile(const std::string& path, const std::string& bytes, FileTime lastWrite);
// The data of the file at path, or null when there is no such file.
const State::FileData* FindFileData(const std::string& path);

}  // namespace orvo::sys::fake
