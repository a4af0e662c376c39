#pragma once
// A setup file's archive as the installer reads it: found after the stub's own bytes, checked
// whole before anything uses it (SetupFormat.h), and then answering for its members by name.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/PeLayout.h"
#include "platform/sys/Sys.h"

namespace orvo::archive {

// A file the archive holds.
struct ArchiveMember {
    std::string name;        // the installer's: its parts separated by '/', in the ANSI code page
    std::uint64_t data = 0;  // the file offset of its stored or deflated bytes
    std::uint32_t storedSize = 0;
    std::uint32_t size = 0;  // decompressed
    std::uint32_t crc = 0;
    std::uint16_t method = 0;
    sys::FileTime lastWrite = 0;
};

// A member or a directory its members' names imply, as a listing of its directory shows it.
struct ArchiveEntry {
    std::string name;                         // the last part of its name, the installer's
    const ArchiveMember* member = nullptr;    // null for a directory
};

class SetupArchive {
public:
    // What a file turned out to be.
    enum class Kind {
        NotSetup,  // an exe with nothing after its own bytes: the installer as it always was
        Damaged,   // a setup, or meant to be one, that fails a check
        Setup,
    };
    struct Opened {
        Kind kind = Kind::NotSetup;
        std::unique_ptr<SetupArchive> archive;  // for a setup
    };

    // Reads the file of fileSize bytes through readAt, which must outlive the archive, and
    // checks every byte of its archive: the CRC-32 in the comment, the central directory and
    // each member's local header and name.
    static Opened Open(ReadAt readAt, std::uint64_t fileSize);

    const PeLayout& Layout() const { return layout_; }
    // Names here are paths below the setup's directory as MemberNames.h's ResolvedPath gives
    // them (UTF-8, '/' between parts), matched as Windows matches names (NameKey); the names
    // the archive gives back are the installer's, in its ANSI code page.
    // The member of that name; null when none.
    const ArchiveMember* Member(std::string_view name) const;
    // Whether the members' names imply a directory of that name ("" is the archive's root).
    bool IsDirectory(std::string_view name) const;
    // The member or directory of that name as its directory's listing shows it; nothing when
    // the archive holds no such name ("" included).
    std::optional<ArchiveEntry> Entry(std::string_view name) const;
    // The members and directories right inside the directory of that name, in the order of
    // their keys.
    std::vector<ArchiveEntry> Entries(std::string_view directory) const;
    // A reader of the member's decompressed bytes that fills each read up to the member's end.
    // The read that reaches its last byte checks their count and CRC-32: a stream that ends
    // early, goes on or gives another CRC-32 throws DamagedSetupError (platform/Errors.h); a
    // failed read of the setup file returns -1. Its time is the member's.
    std::unique_ptr<sys::FileReader> OpenMember(const ArchiveMember& member) const;

private:
    SetupArchive(ReadAt readAt, const PeLayout& layout) : readAt_(std::move(readAt)), layout_(layout) {}

    ReadAt readAt_;
    PeLayout layout_;
    std::vector<ArchiveMember> members_;     // ordered by key
    std::vector<std::string> memberKeys_;    // their keys (NameKey of the stored UTF-8 name), in the same order
    std::vector<std::string> directoryKeys_; // the keys of the directories, ordered, without ""

};

}  // namespace orvo::archive
