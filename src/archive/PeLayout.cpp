/*
 * Walks an exe's headers in file order, from the DOS header over the COFF and optional headers to
 * the section table, and takes the furthest end it meets as the end of the exe's own bytes. A
 * failed read or a header that does not fit ends the walk with no layout. ArchiveEnd and
 * ClearSignatureFields then work from the layout alone, without reading the file again.
 */
#include "archive/PeLayout.h"

#include <algorithm>
#include <array>

namespace orvo::archive {

namespace {

constexpr std::uint16_t DosMagic = 0x5a4d;         // "MZ"
constexpr std::uint32_t PeSignature = 0x00004550;  // "PE\0\0"
constexpr std::uint16_t Pe32Magic = 0x10b;
constexpr std::uint16_t Pe32PlusMagic = 0x20b;
constexpr std::size_t CoffHeaderSize = 20;
constexpr std::size_t SectionHeaderSize = 40;
constexpr std::size_t CoffSymbolSize = 18;
constexpr std::size_t CertificateDirectory = 4;  // IMAGE_DIRECTORY_ENTRY_SECURITY
constexpr std::size_t DataDirectorySize = 8;
constexpr std::size_t ChecksumOffset = 64;  // in the optional header, PE32 and PE32+ alike

std::uint16_t Le16(const unsigned char* bytes) { return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8); }
std::uint32_t Le32(const unsigned char* bytes) {
    // Widened before shifting, since a byte of 0x80 or more shifted by 24 would not fit a signed
    // int.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The end of the COFF symbol table and the string table after it, or 0 when there is none.
std::optional<std::uint64_t> SymbolTableEnd(const ReadAt& readAt, const unsigned char* coff) {
    const std::uint64_t symbols = Le32(coff + 8);
    const std::uint64_t count = Le32(coff + 12);
    // 0 leaves the caller's maximum as it is, while nullopt stands for a failed read and rejects
    // the exe.
    if (symbols == 0) return 0;
    const std::uint64_t strings = symbols + count * CoffSymbolSize;
    unsigned char size[4];
    if (!readAt(strings, size, sizeof size)) return std::nullopt;
    // The string table's size counts its own 4 bytes, so a smaller value is taken as 4. Ten
    // symbols at 1000 put the strings at 1180 and the end at 1184 or later.
    return strings + std::max<std::uint32_t>(Le32(size), sizeof size);
}

}  // namespace

std::optional<PeLayout> ReadPeLayout(const ReadAt& readAt, std::uint64_t fileSize) {
    unsigned char dos[64];
    if (!readAt(0, dos, sizeof dos) || Le16(dos) != DosMagic) return std::nullopt;
    const std::uint64_t pe = Le32(dos + 60);
    unsigned char coff[4 + CoffHeaderSize];
    if (!readAt(pe, coff, sizeof coff) || Le32(coff) != PeSignature) return std::nullopt;
    const unsigned sections = Le16(coff + 4 + 2);
    const std::size_t optionalSize = Le16(coff + 4 + 16);
    // The signature and COFF header take 24 bytes, and the optional header follows them.
    const std::uint64_t optionalStart = pe + sizeof coff;

    std::array<unsigned char, 2> magic{};
    if (!readAt(optionalStart, magic.data(), magic.size())) return std::nullopt;
    // The data directories start 16 bytes later in PE32+; 0 marks an unknown magic, refused below.
    const std::size_t directoriesStart = Le16(magic.data()) == Pe32Magic       ? 96
                                         : Le16(magic.data()) == Pe32PlusMagic ? 112
                                                                               : 0;
    const std::size_t entryStart = directoriesStart + CertificateDirectory * DataDirectorySize;
    // The certificate entry starts at 128 or 144, so the optional header must have at least 136 or
    // 152 bytes to hold it.
    if (directoriesStart == 0 || optionalSize < entryStart + DataDirectorySize) return std::nullopt;

    PeLayout layout;
    layout.checksumField = optionalStart + ChecksumOffset;
    layout.certificateEntryField = optionalStart + entryStart;
    unsigned char entry[DataDirectorySize];
    if (!readAt(layout.certificateEntryField, entry, sizeof entry)) return std::nullopt;
    // Unlike the other directories' addresses, this one is a plain file offset, so it needs no
    // mapping through the sections.
    layout.certificateOffset = Le32(entry);
    layout.certificateSize = Le32(entry + 4);

    const std::uint64_t sectionTable = optionalStart + optionalSize;
    // The end of the section table is the least the exe can occupy, even when no section has raw
    // data.
    layout.overlayStart = sectionTable + sections * SectionHeaderSize;
    for (unsigned i = 0; i < sections; ++i) {
        unsigned char section[SectionHeaderSize];
        if (!readAt(sectionTable + i * SectionHeaderSize, section, sizeof section)) return std::nullopt;
        const std::uint64_t rawSize = Le32(section + 16);
        // A section without raw data takes no room in the file, so its pointer is ignored. The
        // 64-bit sum cannot wrap.
        if (rawSize != 0) layout.overlayStart = std::max(layout.overlayStart, Le32(section + 20) + rawSize);
    }
    const std::optional<std::uint64_t> symbolsEnd = SymbolTableEnd(readAt, coff + 4);
    if (!symbolsEnd) return std::nullopt;
    layout.overlayStart = std::max(layout.overlayStart, *symbolsEnd);

    const bool signedBeyond = layout.certificateSize != 0;
    // The certificate table may start right at overlayStart, which leaves no room for an archive,
    // but not before it.
    if (layout.overlayStart > fileSize ||
        (signedBeyond && (layout.certificateOffset < layout.overlayStart ||
                          layout.certificateOffset + layout.certificateSize > fileSize)))
        return std::nullopt;
    return layout;
}

// With a layout from ReadPeLayout for the same fileSize, the result is never below overlayStart.
std::uint64_t ArchiveEnd(const PeLayout& layout, std::uint64_t fileSize) {
    return layout.certificateSize != 0 ? layout.certificateOffset : fileSize;
}

void ClearSignatureFields(const PeLayout& layout, std::uint64_t offset, char* buffer, std::size_t size) {
    const auto clear = [&](std::uint64_t field, std::size_t length) {
        // Goes byte by byte because a field may straddle two buffers: with the field at 216 and a
        // buffer from 218, bytes 218 and 219 are cleared here, and 216 and 217 in the call for the
        // buffer before.
        for (std::uint64_t at = field; at < field + length; ++at)
            if (at >= offset && at < offset + size) buffer[at - offset] = 0;
    };
    clear(layout.checksumField, 4);
    clear(layout.certificateEntryField, DataDirectorySize);
}

}  // namespace orvo::archive
