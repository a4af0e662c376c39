#pragma once
// What a run changes on the system, told as it happens to whoever listens (the uninstall
// record keeps them). The engine knows only this shape, not its listeners.

#include <cstdint>
#include <string>

namespace orvo {

// No DOS stamp is 0: its month would be 0.
inline constexpr std::uint32_t NoStamp = 0;

struct RunEvent {
    enum class Kind {
        DirectoryCreated,  // path: a directory that was not there before
        FileCopied,        // path: the target as installed, with size, stamp and existedBefore
        ShortcutWritten,   // path: the .lnk file as written, with size, stamp and existedBefore
        GroupCreated,      // path: a program group's directory that was not there before
        // The kinds below tell the run's own undoing what it did; the uninstall record keeps none.
        MovedAside,     // path: a file or tree the run deleted, waiting at keptAs until the run ends
        DeletedAtOnce,  // path: a file or tree the run deleted with no way back (no scratch folder took it)
        Started,        // path: a program started or a document opened
        UninstallerCreated,  // path: the uninstaller "create uninstaller" made or updated, with its entry
    };
    Kind kind;
    std::string path;
    std::uint64_t size = 0;
    // The last-write time in UTC as a DOS stamp (util/DosStamp.h): DOS date in the high half,
    // time in the low. NoStamp for a shortcut of a record of an earlier version, which kept none.
    std::uint32_t stamp = 0;
    bool existedBefore = false;  // a file stood at the path before the copy replaced it
    // The stamp is in the local time of the installation (records of earlier versions).
    bool localStamp = false;
    // Where what stood at path before waits until the run ends (a scratch folder of its
    // directory), for a FileCopied that replaced a file and a MovedAside; empty when nothing waits.
    std::string keptAs = {};
};

// Whether the uninstall record keeps the event: what an installation leaves, not how it got there.
constexpr bool IsRecorded(RunEvent::Kind kind) {
    return kind == RunEvent::Kind::DirectoryCreated || kind == RunEvent::Kind::FileCopied ||
           kind == RunEvent::Kind::ShortcutWritten || kind == RunEvent::Kind::GroupCreated;
}

class RunEventListener {
public:
    virtual ~RunEventListener() = default;
    virtual void Happened(const RunEvent& event) = 0;
};

}  // namespace orvo
