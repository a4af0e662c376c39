#pragma once
// Our own decoder of raw deflate streams (RFC 1951: stored, fixed and dynamic Huffman blocks),
// so that the installer reads a setup's deflated members without linking zlib. It pulls its
// input in chunks and hands out the decompressed bytes in pieces of the caller's size, keeping
// the last 32 KiB it produced for the matches that refer back to them. A malformed stream ends
// in a failure: never a read outside its buffers, and never a loop that does not advance.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orvo::archive {

// Reads up to size bytes of the compressed stream into buffer: the count read, 0 at its end,
// -1 on a read failure.
using InflateInput = std::function<std::ptrdiff_t(unsigned char* buffer, std::size_t size)>;

class Inflater {
public:
    explicit Inflater(InflateInput input);
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Decompresses up to size bytes into buffer: the count, 0 once the stream's last block has
    // ended, -1 when the stream is malformed, cut short or its input fails (and from then on).
    std::ptrdiff_t Read(char* buffer, std::size_t size);

    // One entry of a decoding table, indexed by the next bits of the input (the first bit in
    // the lowest place): a symbol and the length of its code, or the place and index width of
    // the second-level table that resolves longer codes. Length 0: no code starts so.
    struct TableEntry {
        std::uint16_t value = 0;
        std::uint8_t length = 0;
        std::uint8_t subtableBits = 0;
    };

private:
    enum class State { BlockHeader, Stored, Coded, Ended, Failed };

    void ReadBlock(char* buffer, std::size_t size, std::size_t& produced);
    void StartBlock();
    void ReadCodeLengths();
    void CopyStored(char* buffer, std::size_t size, std::size_t& produced);
    void DecodeSymbols(char* buffer, std::size_t size, std::size_t& produced);
    void CopyMatch(char* buffer, std::size_t size, std::size_t& produced);
    void Put(char* buffer, std::size_t& produced, unsigned char byte);

    bool PullByte(unsigned char& byte);
    void Fill(unsigned bits);
    std::uint32_t Bits(unsigned count);
    unsigned Decode(const std::vector<TableEntry>& table, unsigned primaryBits);

    InflateInput input_;
    std::unique_ptr<unsigned char[]> window_;  // the last 32 KiB produced, a ring
    std::unique_ptr<unsigned char[]> chunk_;   // input pulled, not yet taken
    std::size_t chunkAt_ = 0, chunkEnd_ = 0;
    bool inputEnded_ = false;
    std::uint64_t bits_ = 0;  // input bits taken from the chunk, not yet used
    unsigned bitCount_ = 0;
    State state_ = State::BlockHeader;
    bool lastBlock_ = false;
    std::uint32_t storedLeft_ = 0;
    unsigned matchLeft_ = 0, matchDistance_ = 0;
    std::uint64_t produced_ = 0;  // in all, for the distances matches may reach back
    std::vector<TableEntry> literals_, distances_, codeLengths_;
};

}  // namespace orvo::archive
