#pragma once
// The one-file setup's layout, shared by the program that packs it and the installer that
// reads it.
//
// A setup file is the installer's exe (the stub) followed by a standard ZIP archive, and, once
// a distributor has signed it, by the Authenticode certificate table that signing appends:
//
//   [ stub: PE headers, sections, COFF symbols if any ][ ZIP archive ][ certificate table ]
//   0                                                  ^ OverlayStart   ^ ArchiveEnd
//
// - OverlayStart is where the stub's own bytes end: the end of the last section's raw data, or
//   of the COFF symbol table and its string table when the stub carries them, whichever is
//   later. An exe with no bytes past OverlayStart (up to ArchiveEnd) is not a setup.
// - ArchiveEnd is the certificate table's file offset when the PE header's certificate-table
//   data directory has a nonzero size, and the file's size otherwise. Signing therefore moves
//   nothing the installer reads.
// - The archive is plain ZIP (no ZIP64, no data descriptors, no encryption, one disk) whose
//   offsets count from the start of the setup file, as self-extracting archives' do, so that
//   unzip, 7-Zip and scanners list and test it as it stands.
// - Members are the installation folder's files only (directories are implied by the names),
//   in bytewise order of their names. A name is relative, its parts separated by '/', with no
//   empty part, no "." or "..", no backslash, no ':', no leading '/' and no part that ends in
//   '.' or ' '; no two names are one name to Windows (equal but for letter case as its file
//   systems compare names), and no name is a file's that another makes a folder's
//   (MemberNames.h, whose rules orvo-pack and the installer share). A member is stored
//   (method 0) or deflated (method 8, raw deflate).
// - A name is plain ASCII, or UTF-8 with general-purpose flag bit 11 set (Utf8NameFlag), as
//   unzip and 7-Zip read it: the packer writes a Linux name's bytes, which must be UTF-8, and a
//   Windows name converted from UTF-16. A non-ASCII name without the bit, or one with it that
//   is not well-formed UTF-8, makes the setup damaged. The installer's names are 8-bit ANSI
//   text (a script is): it looks one up by taking it into UTF-8 in its ANSI code page (which
//   keeps a double-byte character whose second byte is '\' whole), resolving it as Windows
//   resolves a path (trailing dots and blanks) and comparing it with the members' UTF-8 names
//   as Windows compares names. It lists a member under its name in the ANSI code page, exactly
//   (no best fit); a member whose name has a character the code page lacks could be written in
//   no script and is left out: the run does not see it, as if its file were not in the
//   folder. Natively the double's code page is UTF-8 unless a test gives another.
// - Each member's DOS date and time are its file's last-write time in UTC (to two seconds, as
//   the copy compares times), and the installer takes them as the source's time. Members carry
//   no extra fields, as `zip -X` writes them (a time field would add 18 bytes a file); a member
//   with an extended-timestamp field (0x5455, flag 1: Unix seconds) is read by that field.
//   Version needed: 20; made by: 20 on NTFS (host 11: MS-DOS attributes, and names that unzip
//   does not take for OEM text); external attributes: 0x20 (archive); internal: 0.
// - The end-of-central-directory record's comment is SetupCommentPrefix followed by the
//   archive's CRC-32 as 8 upper-case hex digits and then 0 to 7 spaces, so that the setup
//   file's length is a multiple of 8 and signing appends its table without padding.
// - The CRC-32 (the ZIP polynomial, as for members) covers every byte from OverlayStart up to
//   the comment's first byte (the comment-length field included).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvo::archive {

inline constexpr std::string_view SetupCommentPrefix = "orvo-setup crc32=";
inline constexpr std::size_t SetupCommentDigits = 8;
inline constexpr std::uint32_t SetupFileAlignment = 8;

inline constexpr std::uint32_t LocalHeaderSignature = 0x04034b50;
inline constexpr std::uint32_t CentralHeaderSignature = 0x02014b50;
inline constexpr std::uint32_t EndOfCentralDirectorySignature = 0x06054b50;
inline constexpr std::size_t LocalHeaderSize = 30;
inline constexpr std::size_t CentralHeaderSize = 46;
inline constexpr std::size_t EndOfCentralDirectorySize = 22;

inline constexpr std::uint16_t Utf8NameFlag = 1u << 11;

inline constexpr std::uint16_t MethodStored = 0;
inline constexpr std::uint16_t MethodDeflated = 8;
inline constexpr std::uint16_t ZipVersion = 20;
inline constexpr std::uint16_t MadeByNtfs = 11 << 8 | ZipVersion;
inline constexpr std::uint32_t ExternalAttributesArchive = 0x20;

inline constexpr std::uint16_t ExtendedTimestampTag = 0x5455;
inline constexpr std::uint8_t ExtendedTimestampModified = 1;

}  // namespace orvo::archive
