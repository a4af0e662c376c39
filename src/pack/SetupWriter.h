#pragma once
// Writes a setup file: the stub's bytes, then each member (deflated, or stored when deflate
// does not make it smaller), then the central directory and the end record whose comment
// carries the archive's CRC-32 and pads the file to its alignment (archive/SetupFormat.h).
// A member's bytes pass through a fixed buffer, whatever the file's size.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "pack/RawDeflate.h"
#include "pack/ZipRecords.h"

namespace orvo::pack {

class SetupWriter {
public:
    // Creates or empties the file at path. Every method throws OrvoError when a file cannot be
    // read or written, or the archive outgrows what ZIP without its 64-bit extension holds.
    explicit SetupWriter(const std::filesystem::path& path);

    void WriteStub(std::string_view stub);
    // Adds the file at source as the member name, last written at unixTime.
    const ZipMember& AddFile(const std::string& name, const std::filesystem::path& source, std::uint32_t unixTime);
    // Ends the archive and closes the file; returns the setup's length.
    std::uint64_t Finish();

private:
    struct Packed;
    // Deflates the file with deflater, writing the result at the file's position when write is
    // set, else only measuring it.
    Packed Deflate(const std::filesystem::path& source, const std::string& name, RawDeflate& deflater, bool write);
    // The smallest of the tried deflations of a file that deflate made smaller, written.
    Packed DeflateSmallest(const std::filesystem::path& source, const std::string& name, std::uint64_t at,
                           Packed packed);
    Packed Store(const std::filesystem::path& source, const std::string& name, const Packed& deflated);
    // The CRC-32 of the written bytes from the archive's start to the end, read back.
    std::uint32_t ArchiveCrc();
    void WriteAt(std::uint64_t offset, std::string_view bytes);
    void Put(std::string_view bytes);
    void Append(std::string_view bytes);
    [[noreturn]] void Failed(const std::string& doing) const;
    std::uint32_t Offset32(std::uint64_t offset) const;

    std::filesystem::path path_;
    std::fstream file_;
    std::uint64_t archiveStart_ = 0;
    std::uint64_t end_ = 0;
    std::vector<ZipMember> members_;
    // Kept from one member to the next: a fresh megabyte and zlib's state for each of many
    // small files cost more than compressing them.
    std::string piece_ = std::string(1 << 20, '\0');
    RawDeflate deflate_;
    // Smaller memory levels, tried on files up to a few MiB: a smaller level ends deflate's
    // blocks sooner, which some files suit (a long script came out 4 % smaller at level 3),
    // and zip -9 works like level 6.
    RawDeflate trials_[2] = {RawDeflate(6), RawDeflate(3)};
};

}  // namespace orvo::pack
