#pragma once
// The CRC-32 of ZIP archives (the reflected polynomial 0xEDB88320), over data given in pieces.

#include <cstddef>
#include <cstdint>

namespace orvo::archive {

// The CRC-32 of the bytes before (crc, 0 for none) followed by size bytes of data.
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size);

}  // namespace orvo::archive
