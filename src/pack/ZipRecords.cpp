#include "pack/ZipRecords.h"

#include <cstdio>

#include "archive/SetupFormat.h"
#include "util/Utf8Text.h"
#include "util/DosStamp.h"

namespace orvo::pack {

namespace {

using namespace orvo::archive;

void Put16(std::string& bytes, std::uint32_t value) {
    bytes += static_cast<char>(value & 0xff);
    bytes += static_cast<char>(value >> 8 & 0xff);
}

void Put32(std::string& bytes, std::uint32_t value) {
    Put16(bytes, value & 0xffff);
    Put16(bytes, value >> 16);
}

// The DOS date and time of the member's UTC last-write time, date in the high half.
std::uint32_t DosStampOf(const ZipMember& member) {
    constexpr std::uint64_t FileTimeStepsPerSecond = 10000000;
    constexpr std::uint64_t UnixEpochSeconds = 11644473600;  // from 1601, where file times count from
    return UtcDosStamp((member.unixTime + UnixEpochSeconds) * FileTimeStepsPerSecond);
}

// The fields local and central headers share, from the version needed to the extra field's
// length.
void PutCommonFields(std::string& bytes, const ZipMember& member) {
    const std::uint32_t stamp = DosStampOf(member);
    Put16(bytes, ZipVersion);
    // Flags: no encryption, no data descriptor; a name that is not ASCII is UTF-8.
    Put16(bytes, IsAscii(member.name) ? 0 : Utf8NameFlag);
    Put16(bytes, member.method);
    Put16(bytes, stamp & 0xffff);
    Put16(bytes, stamp >> 16);
    Put32(bytes, member.crc);
    Put32(bytes, member.packedSize);
    Put32(bytes, member.plainSize);
    Put16(bytes, static_cast<std::uint32_t>(member.name.size()));
    Put16(bytes, 0);  // extra field length: none, as zip -X writes them
}

}  // namespace

std::string LocalHeader(const ZipMember& member) {
    std::string bytes;
    Put32(bytes, LocalHeaderSignature);
    PutCommonFields(bytes, member);
    bytes += member.name;
    return bytes;
}

std::string CentralHeader(const ZipMember& member) {
    std::string bytes;
    Put32(bytes, CentralHeaderSignature);
    Put16(bytes, MadeByNtfs);
    PutCommonFields(bytes, member);
    Put16(bytes, 0);  // comment length
    Put16(bytes, 0);  // disk
    Put16(bytes, 0);  // internal attributes
    Put32(bytes, ExternalAttributesArchive);
    Put32(bytes, member.localHeaderOffset);
    bytes += member.name;
    return bytes;
}

std::string EndOfCentralDirectory(std::uint16_t members, std::uint32_t centralSize, std::uint32_t centralOffset,
                                  std::uint16_t commentLength) {
    std::string bytes;
    Put32(bytes, EndOfCentralDirectorySignature);
    Put16(bytes, 0);  // this disk
    Put16(bytes, 0);  // the disk the central directory starts on
    Put16(bytes, members);
    Put16(bytes, members);
    Put32(bytes, centralSize);
    Put32(bytes, centralOffset);
    Put16(bytes, commentLength);
    return bytes;
}

std::size_t SetupCommentLength(std::uint64_t lengthBeforeComment) {
    const std::size_t shortest = SetupCommentPrefix.size() + SetupCommentDigits;
    const std::uint64_t past = (lengthBeforeComment + shortest) % SetupFileAlignment;
    return shortest + static_cast<std::size_t>(past == 0 ? 0 : SetupFileAlignment - past);
}

std::string SetupComment(std::uint32_t archiveCrc, std::size_t length) {
    char digits[SetupCommentDigits + 1];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(archiveCrc));
    std::string comment = std::string(SetupCommentPrefix) + digits;
    comment.resize(length, ' ');
    return comment;
}

}  // namespace orvo::pack
