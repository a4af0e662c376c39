#pragma once
// The ZIP records of a setup's archive as bytes, laid out as archive/SetupFormat.h fixes them.

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvo::pack {

// One member of the archive, as its local and central headers tell it.
struct ZipMember {
    std::string name;  // relative, its parts separated by '/'; UTF-8
    std::uint16_t method = 0;
    std::uint32_t crc = 0;  // of the plain bytes
    std::uint32_t packedSize = 0;
    std::uint32_t plainSize = 0;
    std::uint32_t unixTime = 0;           // last write, seconds since 1970 UTC
    std::uint32_t localHeaderOffset = 0;  // from the setup file's first byte
};

std::string LocalHeader(const ZipMember& member);
std::string CentralHeader(const ZipMember& member);

// The end-of-central-directory record, up to and including its comment-length field.
std::string EndOfCentralDirectory(std::uint16_t members, std::uint32_t centralSize, std::uint32_t centralOffset,
                                  std::uint16_t commentLength);

// The length of the comment that ends a setup whose bytes before the comment are
// lengthBeforeComment long: the prefix, the CRC's digits and the spaces that make the setup's
// length a multiple of the alignment.
std::size_t SetupCommentLength(std::uint64_t lengthBeforeComment);
// The comment itself, of that length.
std::string SetupComment(std::uint32_t archiveCrc, std::size_t length);

}  // namespace orvo::pack
