#pragma once
// A setup file's archive as the installer reads it: found after the stub's own bytes, checked
// whole before anything uses it (SetupFormat.h), and then answering for its members by name.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/PeLayout.h"
#include "platform/sys/Sys.h"

namespace orvo::archive {

// A file the archive holds.
struct ArchiveMember {
    std::string name;        // as stored: its parts separated by '/'
    std::uint64_t data = 0;  // the file offset of its stored or deflated bytes
    std::uint32_t storedSize = 0;
    std::uint32_t size = 0;  // decompressed
    std::uint32_t crc = 0;
    std::uint16_t method = 0;
    sys::FileTime lastWrite = 0;
};

// A member or a directory its members' names imply, as a listing of its directory shows it.
struct ArchiveEntry {
    std::string name;                         // the last part of its name, as stored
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
    // The member of that name ('/' or '\' between parts), ignoring ASCII case; null when none.
    const ArchiveMember* Member(std::string_view name) const;
    // Whether the members' names imply a directory of that name ("" is the archive's root).
    bool IsDirectory(std::string_view name) const;
    // The members and directories right inside the directory of that name, in name order.
    std::vector<ArchiveEntry> Entries(std::string_view directory) const;
    // A reader of the member's decompressed bytes that fills each read up to the member's end.
    // The read that reaches its last byte checks their count and CRC-32: a stream that ends
    // early, goes on or gives another CRC-32 throws DamagedSetupError (platform/Errors.h); a
    // failed read of the setup file returns -1. Its time is the member's.
    std::unique_ptr<sys::FileReader> OpenMember(const ArchiveMember& member) const;

    // A name as the archive looks it up: '/' between parts, ASCII letters in lower case.
    static std::string Folded(std::string_view name);

private:
    SetupArchive(ReadAt readAt, const PeLayout& layout) : readAt_(std::move(readAt)), layout_(layout) {}

    ReadAt readAt_;
    PeLayout layout_;
    std::vector<ArchiveMember> members_;     // ordered by folded name
    std::vector<std::string> memberKeys_;    // their folded names, in the same order
    std::vector<std::string> directoryKeys_; // folded, ordered, without ""

};

}  // namespace orvo::archive
