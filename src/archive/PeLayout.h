#pragma once
// Where an exe's own bytes end and what signing added to it, read from its PE headers: the one
// file a setup is made of is the installer's exe with an archive after those bytes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace orvo::archive {

struct PeLayout {
    // Where the exe's own bytes end: past the last section's raw data, or past the COFF symbol
    // table and its string table when the exe carries them, whichever is later.
    std::uint64_t overlayStart = 0;
    // The Authenticode certificate table signing appends; size 0 when the exe is not signed.
    std::uint64_t certificateOffset = 0;
    std::uint32_t certificateSize = 0;
    // File offsets of the header fields a copy of the exe's own bytes sets to 0: the optional
    // header's CheckSum and the certificate table's data directory entry (8 bytes).
    std::uint64_t checksumField = 0;
    std::uint64_t certificateEntryField = 0;
};

// Reads size bytes at offset into buffer; false when the file has fewer.
using ReadAt = std::function<bool(std::uint64_t offset, void* buffer, std::size_t size)>;

// The layout of the exe of fileSize bytes, or nothing when its headers are not those of a PE
// image that fits in the file.
std::optional<PeLayout> ReadPeLayout(const ReadAt& readAt, std::uint64_t fileSize);

// Where an archive after the exe's own bytes ends: at the certificate table when the exe is
// signed, else at the end of the file.
std::uint64_t ArchiveEnd(const PeLayout& layout, std::uint64_t fileSize);

// Sets to 0 the checksum and certificate-entry bytes that fall into buffer, which holds size
// bytes of the exe from offset: the exe's own bytes, so changed, are an exe that claims no
// signature.
void ClearSignatureFields(const PeLayout& layout, std::uint64_t offset, char* buffer, std::size_t size);

}  // namespace orvo::archive
