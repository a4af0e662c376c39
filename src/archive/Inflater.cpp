/*
 * Decodes deflate data as a state machine that can stop after any output byte and go on at the
 * next Read. Read calls ReadBlock until the buffer is full or the stream ends, and ReadBlock
 * finishes a pending match before it acts on state_. Input flows from PullByte through Fill into
 * bits_, from whose low end Bits and Decode take it. Output goes through Put, which keeps the
 * window and the running total in step. Bad data is thrown as Malformed and caught in Read, which
 * makes the failure lasting.
 */
#include "archive/Inflater.h"

#include <algorithm>
#include <array>

namespace orvo::archive {

namespace {

// A power of two, so that masking with WindowSize - 1 wraps a position. It covers the farthest
// distance, 24577 plus 13 extra bits: 24577 + 8191 = 32768.
constexpr std::size_t WindowSize = 1u << 15;
constexpr std::size_t ChunkSize = 1u << 14;
constexpr unsigned MaxCodeLength = 15;
// The largest of the three first-level widths. BuildTable sizes its subtableBits array by it, so
// another width must not exceed it.
constexpr unsigned LiteralPrimaryBits = 9;
constexpr unsigned DistancePrimaryBits = 8;
// The lengths of this code are sent in three bits, so none exceeds 7 and its table needs no second
// level.
constexpr unsigned CodeLengthPrimaryBits = 7;
constexpr unsigned EndOfBlock = 256;
constexpr unsigned MaxLiteralCodes = 286;
constexpr unsigned MaxDistanceCodes = 30;

// Indexed by symbol - 257. Symbol 266 has index 9: base 13 and one extra bit, so a length of 13 or
// 14.
constexpr std::array<std::uint16_t, 29> LengthBase{3,  4,  5,  6,  7,  8,  9,  10,  11,  13,  15,  17,  19,  23, 27,
                                                    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> LengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Indexed by the distance code: code 4 has base 5 and one extra bit, so a distance of 5 or 6.
constexpr std::array<std::uint16_t, 30> DistanceBase{1,    2,    3,    4,    5,    7,     9,     13,    17,    25,
                                                     33,   49,   65,   97,   129,  193,   257,   385,   513,   769,
                                                     1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> DistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block lists the code lengths of its code-length code.
constexpr std::array<std::uint8_t, 19> CodeLengthOrder{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Whatever makes the stream unreadable; Read turns it into its failure.
struct Malformed {};

[[noreturn]] void Fail() { throw Malformed{}; }

// Huffman codes arrive highest bit first, while bits_ holds the earliest bit lowest, so a code
// must be turned round to serve as a table index: 110 becomes 011.
unsigned Reversed(unsigned code, unsigned length) {
    unsigned reversed = 0;
    for (unsigned i = 0; i < length; ++i, code >>= 1) reversed = reversed << 1 | (code & 1u);
    return reversed;
}

using TableEntry = Inflater::TableEntry;

// Builds the two-level decoding table of a canonical Huffman code from its code lengths
// (0: symbol unused), its first level indexed by primaryBits bits; a code longer than that
// leads to a second-level table as wide as the longest code sharing its first bits. False for
// lengths that name no prefix code: too many codes of a length, or, unless incompleteAllowed,
// too few (deflate lets a literal/length or distance code be a single code of one bit).
bool BuildTable(const std::uint8_t* lengths, std::size_t count, unsigned primaryBits, bool incompleteAllowed,
                std::vector<TableEntry>& table) {
    std::array<unsigned, MaxCodeLength + 1> counts{};
    for (std::size_t symbol = 0; symbol < count; ++symbol) ++counts[lengths[symbol]];
    counts[0] = 0;
    unsigned longest = 0;
    int left = 1;  // codes of the current length still free
    // Each further bit doubles the free codes. Lengths {1, 2, 2} leave 1 and then 0, a complete
    // code; {1, 1, 1} gives 2 - 3 = -1 and is refused.
    for (unsigned length = 1; length <= MaxCodeLength; ++length) {
        left = left * 2 - static_cast<int>(counts[length]);
        if (left < 0) return false;
        if (counts[length] != 0) longest = length;
    }
    // A set with no codes at all passes, as a block without matches needs no distance code; Decode
    // fails if such a table is ever used.
    if (longest != 0 && left > 0 && !(incompleteAllowed && longest == 1)) return false;

    // The first code of each length, counted up as symbols take theirs. Lengths {2, 1, 3, 3} start
    // at 0, 10 and 110 in binary. The extra slot is for next[16], which the loop writes at length
    // 15.
    std::array<unsigned, MaxCodeLength + 2> next{};
    for (unsigned length = 1; length <= MaxCodeLength; ++length) next[length + 1] = (next[length] + counts[length]) << 1;

    const std::size_t primarySize = std::size_t{1} << primaryBits;
    table.assign(primarySize, TableEntry{});
    std::array<std::uint8_t, std::size_t{1} << LiteralPrimaryBits> subtableBits{};
    std::vector<unsigned> codes(count);
    for (std::size_t symbol = 0; symbol < count; ++symbol) {
        const unsigned length = lengths[symbol];
        if (length == 0) continue;
        codes[symbol] = Reversed(next[length]++, length);
        if (length > primaryBits) {
            // In a reversed code the low bits are its first bits, so the mask gives the
            // first-level slot it shares with other long codes.
            std::uint8_t& bits = subtableBits[codes[symbol] & (primarySize - 1)];
            bits = std::max(bits, static_cast<std::uint8_t>(length - primaryBits));
        }
    }
    for (std::size_t prefix = 0; prefix < primarySize; ++prefix) {
        if (subtableBits[prefix] == 0) continue;
        // The link takes the table's size before the resize, which is where its second-level table
        // will begin. At most 512 + 512 * 64 = 33280 entries arise, so the place fits 16 bits.
        table[prefix] = {static_cast<std::uint16_t>(table.size()), 0, subtableBits[prefix]};
        table.resize(table.size() + (std::size_t{1} << subtableBits[prefix]));
    }
    for (std::size_t symbol = 0; symbol < count; ++symbol) {
        const unsigned length = lengths[symbol];
        if (length == 0) continue;
        const TableEntry entry{static_cast<std::uint16_t>(symbol), static_cast<std::uint8_t>(length), 0};
        if (length <= primaryBits) {
            // The bits above a short code belong to whatever follows it, so each value of them
            // must lead to the same symbol: a 3-bit code reversed to 3 fills 3, 11, 19 and so on.
            for (std::size_t at = codes[symbol]; at < primarySize; at += std::size_t{1} << length) table[at] = entry;
            continue;
        }
        // Second-level entries keep the full code length, not just the part past the first level,
        // so that Decode drops the whole code in one step.
        const TableEntry link = table[codes[symbol] & (primarySize - 1)];
        const std::size_t width = std::size_t{1} << link.subtableBits;
        for (std::size_t at = codes[symbol] >> primaryBits; at < width; at += std::size_t{1} << (length - primaryBits))
            table[link.value + at] = entry;
    }
    return true;
}

// The lengths cover 288 and 32 symbols, though the last two of each stand for nothing, because
// without them the codes would be incomplete and BuildTable would refuse them. DecodeSymbols
// rejects those symbols if they turn up.
void BuildFixedTables(std::vector<TableEntry>& literals, std::vector<TableEntry>& distances) {
    std::array<std::uint8_t, 288> literalLengths{};
    std::fill(literalLengths.begin(), literalLengths.begin() + 144, 8);
    std::fill(literalLengths.begin() + 144, literalLengths.begin() + 256, 9);
    std::fill(literalLengths.begin() + 256, literalLengths.begin() + 280, 7);
    std::fill(literalLengths.begin() + 280, literalLengths.end(), 8);
    std::array<std::uint8_t, 32> distanceLengths{};
    distanceLengths.fill(5);
    BuildTable(literalLengths.data(), literalLengths.size(), LiteralPrimaryBits, false, literals);
    BuildTable(distanceLengths.data(), distanceLengths.size(), DistancePrimaryBits, false, distances);
}

}  // namespace

Inflater::Inflater(InflateInput input)
    : input_(std::move(input)),
      window_(std::make_unique<unsigned char[]>(WindowSize)),
      chunk_(std::make_unique_for_overwrite<unsigned char[]>(ChunkSize)) {}

Inflater::~Inflater() = default;

// When the stream proves malformed midway, the call returns -1 even if it has already put bytes
// into buffer; their count is lost.
std::ptrdiff_t Inflater::Read(char* buffer, std::size_t size) {
    if (state_ == State::Failed) return -1;
    std::size_t produced = 0;
    try {
        while (produced < size && state_ != State::Ended) ReadBlock(buffer, size, produced);
    } catch (const Malformed&) {
        state_ = State::Failed;
        return -1;
    }
    return static_cast<std::ptrdiff_t>(produced);
}

void Inflater::ReadBlock(char* buffer, std::size_t size, std::size_t& produced) {
    // A match cut off by a full buffer must be finished first, since the next bits in the input
    // belong to the symbol after it.
    if (matchLeft_ != 0) return CopyMatch(buffer, size, produced);
    switch (state_) {
    case State::BlockHeader:
        return StartBlock();
    case State::Stored:
        return CopyStored(buffer, size, produced);
    case State::Coded:
        return DecodeSymbols(buffer, size, produced);
    case State::Ended:
    case State::Failed:
        return;
    }
}

void Inflater::StartBlock() {
    // The flag is looked at only on coming back for another header, so the last block's own data
    // is decoded before the state becomes Ended.
    if (lastBlock_) {
        state_ = State::Ended;
        return;
    }
    lastBlock_ = Bits(1) != 0;
    switch (Bits(2)) {
    case 0: {
        // Input is taken in whole bytes, so the remainder is what is left of the current byte: of
        // 21 bits held, 5 are dropped and two full bytes stay.
        Bits(bitCount_ % 8);  // a stored block starts at a byte
        const std::uint32_t length = Bits(16);
        // The length is followed by its complement, so the two must differ in every bit: 0x0005 ^
        // 0xfffa = 0xffff.
        if ((length ^ Bits(16)) != 0xffffu) Fail();
        storedLeft_ = length;
        state_ = State::Stored;
        return;
    }
    case 1:
        BuildFixedTables(literals_, distances_);
        state_ = State::Coded;
        return;
    case 2:
        ReadCodeLengths();
        state_ = State::Coded;
        return;
    default:
        Fail();
    }
}

void Inflater::ReadCodeLengths() {
    const unsigned literalCount = Bits(5) + 257;
    const unsigned distanceCount = Bits(5) + 1;
    const unsigned codeLengthCount = Bits(4) + 4;
    // The five-bit fields can ask for 288 and 32 codes, more than the lengths array below has room
    // for.
    if (literalCount > MaxLiteralCodes || distanceCount > MaxDistanceCodes) Fail();
    std::array<std::uint8_t, CodeLengthOrder.size()> codeLengthLengths{};
    for (unsigned i = 0; i < codeLengthCount; ++i) codeLengthLengths[CodeLengthOrder[i]] = static_cast<std::uint8_t>(Bits(3));
    if (!BuildTable(codeLengthLengths.data(), codeLengthLengths.size(), CodeLengthPrimaryBits, false, codeLengths_)) Fail();

    // Both codes' lengths are read as one sequence, as a repeat may run from the literal lengths
    // into the distance lengths.
    std::array<std::uint8_t, MaxLiteralCodes + MaxDistanceCodes> lengths{};
    const unsigned total = literalCount + distanceCount;
    for (unsigned at = 0; at < total;) {
        const unsigned symbol = Decode(codeLengths_, CodeLengthPrimaryBits);
        if (symbol < 16) {
            lengths[at++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        if (symbol == 16 && at == 0) Fail();  // repeats a length before the first
        const std::uint8_t repeated = symbol == 16 ? lengths[at - 1] : 0;
        // Symbol 16 repeats the previous length 3 to 6 times, 17 gives 3 to 10 zeros and 18 gives
        // 11 to 138.
        const unsigned times = symbol == 16 ? 3 + Bits(2) : symbol == 17 ? 3 + Bits(3) : 11 + Bits(7);
        if (at + times > total) Fail();
        std::fill_n(lengths.begin() + at, times, repeated);
        at += times;
    }
    // Without a code for the end of the block, the block could never be left properly.
    if (lengths[EndOfBlock] == 0) Fail();
    if (!BuildTable(lengths.data(), literalCount, LiteralPrimaryBits, true, literals_) ||
        !BuildTable(lengths.data() + literalCount, distanceCount, DistancePrimaryBits, true, distances_))
        Fail();
}

void Inflater::CopyStored(char* buffer, std::size_t size, std::size_t& produced) {
    while (storedLeft_ != 0 && produced < size) {
        unsigned char byte = 0;
        // Decode looks ahead by up to 15 bits, so whole bytes of the stored data may already be in
        // bits_, and they come before those still in the chunk. StartBlock aligned the count to a
        // multiple of 8, so the other branch starts with no bits held.
        if (bitCount_ >= 8) {
            byte = static_cast<unsigned char>(Bits(8));
        } else if (!PullByte(byte)) {
            Fail();
        }
        Put(buffer, produced, byte);
        --storedLeft_;
    }
    if (storedLeft_ == 0) state_ = State::BlockHeader;
}

void Inflater::DecodeSymbols(char* buffer, std::size_t size, std::size_t& produced) {
    while (produced < size) {
        const unsigned symbol = Decode(literals_, LiteralPrimaryBits);
        if (symbol < EndOfBlock) {
            Put(buffer, produced, static_cast<unsigned char>(symbol));
            continue;
        }
        if (symbol == EndOfBlock) {
            state_ = State::BlockHeader;
            return;
        }
        const unsigned lengthCode = symbol - EndOfBlock - 1;
        // Stops symbols 286 and 287, which the fixed code can produce but which have no place in
        // the length tables.
        if (lengthCode >= LengthBase.size()) Fail();
        matchLeft_ = LengthBase[lengthCode] + Bits(LengthExtra[lengthCode]);
        const unsigned distanceCode = Decode(distances_, DistancePrimaryBits);
        if (distanceCode >= DistanceBase.size()) Fail();
        matchDistance_ = DistanceBase[distanceCode] + Bits(DistanceExtra[distanceCode]);
        if (matchDistance_ > produced_) Fail();  // reaches back before the stream's start
        return CopyMatch(buffer, size, produced);
    }
}

// Goes byte by byte because a match may overlap its own output: distance 1 and length 5 write the
// last byte five more times. What does not fit in buffer stays in matchLeft_ for the next Read.
void Inflater::CopyMatch(char* buffer, std::size_t size, std::size_t& produced) {
    for (; matchLeft_ != 0 && produced < size; --matchLeft_)
        Put(buffer, produced, window_[static_cast<std::size_t>(produced_ - matchDistance_) & (WindowSize - 1)]);
}

// produced counts the bytes of this Read, while produced_ counts the whole stream's and gives the
// place in the window.
void Inflater::Put(char* buffer, std::size_t& produced, unsigned char byte) {
    buffer[produced++] = static_cast<char>(byte);
    window_[static_cast<std::size_t>(produced_++) & (WindowSize - 1)] = byte;
}

bool Inflater::PullByte(unsigned char& byte) {
    if (chunkAt_ == chunkEnd_) {
        if (inputEnded_) return false;
        const std::ptrdiff_t got = input_(chunk_.get(), ChunkSize);
        // A count above the chunk's size is refused too, as chunkEnd_ would then lie past the
        // buffer.
        if (got < 0 || static_cast<std::size_t>(got) > ChunkSize) Fail();
        // Remembered so that the input is not called again once it has reported its end.
        inputEnded_ = got == 0;
        chunkAt_ = 0;
        chunkEnd_ = static_cast<std::size_t>(got);
        if (inputEnded_) return false;
    }
    byte = chunk_[chunkAt_++];
    return true;
}

// Takes input bytes until bits are held or the input ends; a stream's last code may end
// closer to the input's end than the longest code.
void Inflater::Fill(unsigned bits) {
    unsigned char byte = 0;
    // Callers ask for at most 16 bits, so a byte is added to 15 or fewer and no more than 23 are
    // held, well within 64.
    while (bitCount_ < bits && PullByte(byte)) {
        bits_ |= std::uint64_t{byte} << bitCount_;
        bitCount_ += 8;
    }
}

std::uint32_t Inflater::Bits(unsigned count) {
    if (count == 0) return 0;
    Fill(count);
    if (bitCount_ < count) Fail();  // cut short
    const auto value = static_cast<std::uint32_t>(bits_ & ((std::uint64_t{1} << count) - 1));
    bits_ >>= count;
    bitCount_ -= count;
    return value;
}

unsigned Inflater::Decode(const std::vector<TableEntry>& table, unsigned primaryBits) {
    // Near the input's end fewer bits may be held. The missing ones read as zeros in the lookup,
    // and the check of entry.length against bitCount_ refuses a code that would need them.
    Fill(MaxCodeLength);
    const auto next = static_cast<std::size_t>(bits_ & ((1u << MaxCodeLength) - 1));
    TableEntry entry = table[next & ((std::size_t{1} << primaryBits) - 1)];
    // A link entry gives where its second-level table starts, and the bits after the first
    // primaryBits choose the slot in it.
    if (entry.subtableBits != 0)
        entry = table[entry.value + ((next >> primaryBits) & ((std::size_t{1} << entry.subtableBits) - 1))];
    if (entry.length == 0 || entry.length > bitCount_) Fail();  // no such code, or cut short
    bits_ >>= entry.length;
    bitCount_ -= entry.length;
    return entry.value;
}

}  // namespace orvo::archive
