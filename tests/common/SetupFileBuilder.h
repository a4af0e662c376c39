#pragma once
// Setup files made byte by byte for the tests (SetupFormat.h): a tiny hand-made PE stub, a ZIP
// archive whose members zlib deflates, and the comment with the archive's CRC-32. The offsets
// it reports let a test spoil one field and, with Reseal, keep the archive's CRC-32 right, so
// that the check under test is the one that must refuse the file.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/PeLayout.h"
#include "archive/SetupFormat.h"
#include "platform/sys/Sys.h"

namespace orvo::test {

inline void PutLe16(std::string& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xff);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xff);
}
inline void PutLe32(std::string& bytes, std::size_t at, std::uint32_t value) {
    PutLe16(bytes, at, value & 0xffff);
    PutLe16(bytes, at + 2, value >> 16);
}
inline void AppendLe16(std::string& bytes, std::uint32_t value) {
    bytes.append(2, '\0');
    PutLe16(bytes, bytes.size() - 2, value);
}
inline void AppendLe32(std::string& bytes, std::uint32_t value) {
    bytes.append(4, '\0');
    PutLe32(bytes, bytes.size() - 4, value);
}

// Raw deflate (no zlib header) of bytes at a level and with a strategy of zlib's.
inline std::string Deflated(const std::string& bytes, int level = Z_DEFAULT_COMPRESSION, int strategy = Z_DEFAULT_STRATEGY) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, strategy) != Z_OK) throw std::runtime_error("deflateInit2");
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("deflate");
    return out;
}

inline std::uint32_t ZlibCrc(const std::string& bytes) {
    return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// A PE32 image of headers and one section of 0x200 bytes, as the linker lays one out: its own
// bytes end at 0x400. Its certificate-table entry is the fifth of the data directories at 0xb8.
inline constexpr std::size_t TinyStubSize = 0x400;
inline constexpr std::size_t TinyStubCertificateEntry = 0xb8 + 4 * 8;
inline std::string TinyStub() {
    std::string stub(TinyStubSize, '\0');
    stub[0] = 'M';
    stub[1] = 'Z';
    PutLe32(stub, 60, 0x40);
    PutLe32(stub, 0x40, 0x00004550);
    PutLe16(stub, 0x44, 0x14c);               // i386
    PutLe16(stub, 0x46, 1);                   // one section
    PutLe16(stub, 0x54, 224);                 // the optional header's size
    PutLe16(stub, 0x58, 0x10b);               // PE32
    PutLe32(stub, 0x58 + 64, 0x12345678);     // a checksum
    PutLe32(stub, 0x58 + 92, 16);             // data directories
    const std::size_t section = 0x58 + 224;
    std::copy_n(".text", 5, stub.begin() + static_cast<std::ptrdiff_t>(section));
    PutLe32(stub, section + 16, 0x200);       // raw size
    PutLe32(stub, section + 20, 0x200);       // raw offset
    for (std::size_t at = 0x200; at < TinyStubSize; ++at) stub[at] = static_cast<char>(at * 7);
    return stub;
}

struct SetupMember {
    std::string name;
    std::string bytes;
    std::uint16_t method = archive::MethodDeflated;
    std::optional<std::uint32_t> unixTime = 1700000000;  // 14 November 2023 22:13:20 UTC
    std::uint16_t dosDate = (43u << 9) | (11u << 5) | 14u;
    std::uint16_t dosTime = (22u << 11) | (13u << 5) | 10u;
    std::uint16_t flags = 0;  // the general-purpose flags
};

// A setup file and where its parts lie.
struct BuiltSetup {
    std::string bytes;
    std::size_t archiveStart = 0;
    std::vector<std::size_t> localHeaders;
    std::vector<std::size_t> centralHeaders;
    std::size_t endRecord = 0;
};

// Writes the CRC-32 of the archive's bytes before the comment into the comment again.
inline void Reseal(BuiltSetup& setup) {
    const std::size_t commentStart = setup.endRecord + archive::EndOfCentralDirectorySize;
    const std::uint32_t crc = ZlibCrc(setup.bytes.substr(setup.archiveStart, commentStart - setup.archiveStart));
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", crc);
    setup.bytes.replace(commentStart + archive::SetupCommentPrefix.size(), archive::SetupCommentDigits, digits);
}

inline std::string ExtendedTimestamp(std::uint32_t time) {
    std::string field;
    AppendLe16(field, archive::ExtendedTimestampTag);
    AppendLe16(field, 5);
    field += static_cast<char>(archive::ExtendedTimestampModified);
    AppendLe32(field, time);
    return field;
}

// The members after stub, in the order given, sealed.
inline BuiltSetup BuildSetup(const std::vector<SetupMember>& members, const std::string& stub = TinyStub()) {
    BuiltSetup setup;
    setup.bytes = stub;
    setup.archiveStart = stub.size();
    std::string central;
    for (const SetupMember& member : members) {
        const std::string stored = member.method == archive::MethodDeflated ? Deflated(member.bytes) : member.bytes;
        const std::string extra = member.unixTime ? ExtendedTimestamp(*member.unixTime) : std::string{};
        std::string common;  // version needed, flags, method, time, date, CRC-32, sizes, name and extra lengths
        AppendLe16(common, archive::ZipVersion);
        AppendLe16(common, member.flags);
        AppendLe16(common, member.method);
        AppendLe16(common, member.dosTime);
        AppendLe16(common, member.dosDate);
        AppendLe32(common, ZlibCrc(member.bytes));
        AppendLe32(common, static_cast<std::uint32_t>(stored.size()));
        AppendLe32(common, static_cast<std::uint32_t>(member.bytes.size()));
        AppendLe16(common, static_cast<std::uint32_t>(member.name.size()));
        AppendLe16(common, static_cast<std::uint32_t>(extra.size()));
        const std::size_t local = setup.bytes.size();
        setup.localHeaders.push_back(local);
        AppendLe32(setup.bytes, archive::LocalHeaderSignature);
        setup.bytes += common + member.name + extra + stored;

        setup.centralHeaders.push_back(central.size());
        AppendLe32(central, archive::CentralHeaderSignature);
        AppendLe16(central, archive::ZipVersion);
        central += common;
        AppendLe16(central, 0);  // comment
        AppendLe16(central, 0);  // disk
        AppendLe16(central, 0);  // internal attributes
        AppendLe32(central, archive::ExternalAttributesArchive);
        AppendLe32(central, static_cast<std::uint32_t>(local));
        central += member.name + extra;
    }
    const std::size_t directory = setup.bytes.size();
    for (std::size_t& at : setup.centralHeaders) at += directory;
    setup.bytes += central;
    setup.endRecord = setup.bytes.size();
    std::string comment = std::string(archive::SetupCommentPrefix) + "00000000";
    while ((setup.endRecord + archive::EndOfCentralDirectorySize + comment.size()) % archive::SetupFileAlignment != 0)
        comment += ' ';
    AppendLe32(setup.bytes, archive::EndOfCentralDirectorySignature);
    AppendLe32(setup.bytes, 0);
    AppendLe16(setup.bytes, static_cast<std::uint32_t>(members.size()));
    AppendLe16(setup.bytes, static_cast<std::uint32_t>(members.size()));
    AppendLe32(setup.bytes, static_cast<std::uint32_t>(central.size()));
    AppendLe32(setup.bytes, static_cast<std::uint32_t>(directory));
    AppendLe16(setup.bytes, static_cast<std::uint32_t>(comment.size()));
    setup.bytes += comment;
    Reseal(setup);
    return setup;
}

// Reads setup bytes held in memory, as the installer reads its own file; bytes must outlive it.
inline archive::ReadAt ReadingBytes(const std::string& bytes) {
    return [&bytes](std::uint64_t offset, void* buffer, std::size_t size) {
        if (offset > bytes.size() || bytes.size() - offset < size) return false;
        std::copy_n(bytes.data() + offset, size, static_cast<char*>(buffer));
        return true;
    };
}

// Every byte a reader gives, read in pieces; nothing when a read fails.
inline std::optional<std::string> ReadToEnd(sys::FileReader& reader) {
    std::string bytes;
    char piece[1000];
    for (std::ptrdiff_t got = 0; (got = reader.Read(piece, sizeof piece)) != 0;) {
        if (got < 0) return std::nullopt;
        bytes.append(piece, static_cast<std::size_t>(got));
    }
    return bytes;
}

// Signs a setup file as signing would lay it out: a certificate table of size bytes appended,
// named by the PE header's certificate-table entry.
inline void AppendCertificateTable(std::string& setup, std::size_t size) {
    PutLe32(setup, TinyStubCertificateEntry, static_cast<std::uint32_t>(setup.size()));
    PutLe32(setup, TinyStubCertificateEntry + 4, static_cast<std::uint32_t>(size));
    setup.append(size, '\x5a');
}

}  // namespace orvo::test
