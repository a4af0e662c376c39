#include "archive/Crc32.h"

#include <array>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define ORVO_CRC32_FOLDING 1
#endif

namespace orvo::archive {

namespace {

constexpr std::uint32_t Polynomial = 0xedb88320;

// Slicing by 8: table k gives the CRC of a byte followed by k zero bytes, so eight bytes are
// folded in with eight lookups and no dependency between them. The tables are built at the
// first use, in memory: as constants they would add 8 KiB to the exe.
using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

Tables BuildTables() {
    Tables tables{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (Polynomial & (0u - (crc & 1u)));
        tables[0][byte] = crc;
    }
    for (std::size_t k = 1; k < tables.size(); ++k)
        for (std::size_t byte = 0; byte < 256; ++byte)
            tables[k][byte] = (tables[k - 1][byte] >> 8) ^ tables[0][tables[k - 1][byte] & 0xffu];
    return tables;
}

std::uint32_t Le32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

#ifdef ORVO_CRC32_FOLDING
// Folding with carry-less multiplication (PCLMULQDQ), which every x86 processor since 2010 has:
// four 16-byte lanes advance 64 bytes a step, and a Barrett reduction makes the CRC of what they
// hold. Several times faster than the tables, so that the setup's check of its whole archive
// before it starts costs little beside the copy. The constants are x^n mod P for the reflected
// polynomial (Intel's "Fast CRC Computation for Generic Polynomials Using PCLMULQDQ").
constexpr std::size_t FoldingStep = 64;
constexpr std::size_t FoldingLane = 16;

// Asked of the processor itself: the compiler's own feature test would add 5 KiB to the exe.
bool CanFold() {
    static const bool can = [] {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_PCLMUL) && (ecx & bit_SSE4_1);
    }();
    return can;
}

__attribute__((target("pclmul,sse4.1"))) __m128i Load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

__attribute__((target("pclmul,sse4.1"))) __m128i FoldInto(__m128i lane, __m128i constants, __m128i next) {
    const __m128i low = _mm_clmulepi64_si128(lane, constants, 0x00);
    const __m128i high = _mm_clmulepi64_si128(lane, constants, 0x11);
    return _mm_xor_si128(_mm_xor_si128(high, low), next);
}

// The state (the inverted CRC) after size bytes, size a multiple of 16 and at least 64.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t Fold(std::uint32_t state, const unsigned char* bytes,
                                                             std::size_t size) {
    __m128i lanes[4] = {Load(bytes), Load(bytes + 16), Load(bytes + 32), Load(bytes + 48)};
    lanes[0] = _mm_xor_si128(lanes[0], _mm_cvtsi32_si128(static_cast<int>(state)));
    const __m128i byFour = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    for (bytes += FoldingStep, size -= FoldingStep; size >= FoldingStep; bytes += FoldingStep, size -= FoldingStep) {
        for (int lane = 0; lane < 4; ++lane) lanes[lane] = FoldInto(lanes[lane], byFour, Load(bytes + 16 * lane));
    }
    const __m128i byOne = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    __m128i folded = FoldInto(lanes[0], byOne, lanes[1]);
    folded = FoldInto(folded, byOne, lanes[2]);
    folded = FoldInto(folded, byOne, lanes[3]);
    for (; size >= FoldingLane; bytes += FoldingLane, size -= FoldingLane) folded = FoldInto(folded, byOne, Load(bytes));
    // 128 bits to 64, then to 32 by Barrett reduction.
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
    folded = _mm_xor_si128(_mm_srli_si128(folded, 8), _mm_clmulepi64_si128(folded, byOne, 0x10));
    const __m128i byHalf = _mm_set_epi64x(0, 0x0163cd6124);
    folded = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(folded, low32), byHalf, 0x00), _mm_srli_si128(folded, 4));
    const __m128i polynomial = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    __m128i quotient = _mm_clmulepi64_si128(_mm_and_si128(folded, low32), polynomial, 0x10);
    quotient = _mm_clmulepi64_si128(_mm_and_si128(quotient, low32), polynomial, 0x00);
    return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(folded, quotient), 1));
}
#endif

}  // namespace

std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size) {
    static const Tables tables = BuildTables();
    const auto* bytes = static_cast<const unsigned char*>(data);
    crc = ~crc;
#ifdef ORVO_CRC32_FOLDING
    if (size >= FoldingStep && CanFold()) {
        const std::size_t folded = size & ~(FoldingLane - 1);
        crc = Fold(crc, bytes, folded);
        bytes += folded;
        size -= folded;
    }
#endif
    for (; size >= 8; size -= 8, bytes += 8) {
        const std::uint32_t low = Le32(bytes) ^ crc;
        const std::uint32_t high = Le32(bytes + 4);
        crc = tables[7][low & 0xffu] ^ tables[6][(low >> 8) & 0xffu] ^ tables[5][(low >> 16) & 0xffu] ^
              tables[4][low >> 24] ^ tables[3][high & 0xffu] ^ tables[2][(high >> 8) & 0xffu] ^
              tables[1][(high >> 16) & 0xffu] ^ tables[0][high >> 24];
    }
    for (; size > 0; --size, ++bytes) crc = (crc >> 8) ^ tables[0][(crc ^ *bytes) & 0xffu];
    return ~crc;
}

}  // namespace orvo::archive
