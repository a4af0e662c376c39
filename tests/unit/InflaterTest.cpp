// Our deflate decoder against zlib's encoder, over inputs and settings that make every kind of
// block, read in pieces of every size; and malformed streams, which must end in a failure.

#include "SetupFileBuilder.h"
#include "archive/Inflater.h"

#include <gtest/gtest.h>

#include <random>

namespace orvo::test {
namespace {

using archive::Inflater;

// Inflates compressed, handing it over inputChunk bytes at a time and taking outputChunk
// bytes a read; nothing when the decoder fails. A decoder that would go on producing past
// limit bytes fails too, so a test cannot hang.
std::optional<std::string> Inflate(const std::string& compressed, std::size_t inputChunk, std::size_t outputChunk,
                                   std::size_t limit = 1u << 26) {
    std::size_t taken = 0;
    Inflater inflater([&](unsigned char* buffer, std::size_t size) {
        const std::size_t count = std::min({size, inputChunk, compressed.size() - taken});
        std::copy_n(compressed.data() + taken, count, buffer);
        taken += count;
        return static_cast<std::ptrdiff_t>(count);
    });
    std::string out;
    std::string piece(outputChunk, '\0');
    for (;;) {
        const std::ptrdiff_t got = inflater.Read(piece.data(), piece.size());
        if (got < 0 || out.size() > limit) return std::nullopt;
        if (got == 0) return out;
        out.append(piece, 0, static_cast<std::size_t>(got));
    }
}

std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

std::string Text(std::size_t size) {
    const std::string words = "The installer copies the product's files into the directory the user chose. ";
    std::string text;
    for (unsigned i = 0; text.size() < size; ++i) text += words.substr(i % 7, words.size() - i % 11) + std::to_string(i);
    return text.substr(0, size);
}

// Text with random words in it and long runs: literals, near and far matches alike.
std::string Mixed(std::size_t size) {
    std::string bytes;
    for (unsigned i = 0; bytes.size() < size; ++i) {
        bytes += Text(3000 + i % 5000);
        bytes += RandomBytes(500 + i % 700, i);
        bytes.append(300 + i % 40000, static_cast<char>('a' + i % 26));
    }
    return bytes.substr(0, size);
}

struct Input {
    const char* name;
    std::string bytes;
};

const std::vector<Input>& Inputs() {
    static const std::vector<Input> inputs{
        {"empty", ""},
        {"one byte", "x"},
        {"text", Text(50000)},
        {"random", RandomBytes(70000, 1)},
        {"long run", std::string(1 << 20, 'a') + "b" + std::string(70000, '\0')},
        {"mixed, large", Mixed(3 << 20)},
    };
    return inputs;
}

struct Setting {
    const char* name;
    int level;
    int strategy;
};

const Setting Settings[] = {
    {"level 0 (stored)", 0, Z_DEFAULT_STRATEGY},
    {"level 1", 1, Z_DEFAULT_STRATEGY},
    {"level 6", 6, Z_DEFAULT_STRATEGY},
    {"level 9", 9, Z_DEFAULT_STRATEGY},
    {"fixed codes", 9, Z_FIXED},
    {"Huffman only", 6, Z_HUFFMAN_ONLY},
    {"runs only", 6, Z_RLE},
};

TEST(Inflater, DecodesWhatZlibEncodes) {
    for (const Input& input : Inputs()) {
        for (const Setting& setting : Settings) {
            const std::string compressed = Deflated(input.bytes, setting.level, setting.strategy);
            const std::optional<std::string> out = Inflate(compressed, 1 << 14, 1 << 16);
            ASSERT_TRUE(out) << input.name << ", " << setting.name;
            EXPECT_TRUE(*out == input.bytes) << input.name << ", " << setting.name << ": " << out->size() << " bytes";
        }
    }
}

// A byte of input or output at a time, and odd sizes, stop the decoder anywhere: inside a code,
// a stored block's header, a match.
TEST(Inflater, ResumesWhereverAPieceEnds) {
    const std::string bytes = Mixed(200000);
    for (const Setting& setting : Settings) {
        const std::string compressed = Deflated(bytes, setting.level, setting.strategy);
        for (const auto& [inputChunk, outputChunk] :
             std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}, {1, 100000}, {3, 7}, {100000, 1}, {4095, 258}}) {
            const std::optional<std::string> out = Inflate(compressed, inputChunk, outputChunk);
            ASSERT_TRUE(out) << setting.name << ", pieces " << inputChunk << "/" << outputChunk;
            EXPECT_TRUE(*out == bytes) << setting.name << ", pieces " << inputChunk << "/" << outputChunk;
        }
    }
}

// Bits as deflate packs them: the first in the lowest place; Huffman codes from their first bit.
class BitWriter {
public:
    BitWriter& Bits(std::uint32_t value, unsigned count) {
        for (unsigned i = 0; i < count; ++i) Bit((value >> i) & 1u);
        return *this;
    }
    // count code lengths of a code-length code, each 3 bits.
    BitWriter& Lengths(std::uint32_t length, unsigned count) {
        for (unsigned i = 0; i < count; ++i) Bits(length, 3);
        return *this;
    }
    BitWriter& Code(std::uint32_t code, unsigned length) {
        for (unsigned i = length; i-- > 0;) Bit((code >> i) & 1u);
        return *this;
    }
    // A literal/length symbol in the fixed code, and a distance symbol.
    BitWriter& Fixed(unsigned symbol) {
        if (symbol < 144) return Code(0x30 + symbol, 8);
        if (symbol < 256) return Code(0x190 + symbol - 144, 9);
        if (symbol < 280) return Code(symbol - 256, 7);
        return Code(0xc0 + symbol - 280, 8);
    }
    BitWriter& Distance(unsigned symbol) { return Code(symbol, 5); }
    std::string Bytes() const { return bytes_; }

private:
    void Bit(std::uint32_t bit) {
        if (count_ % 8 == 0) bytes_ += '\0';
        bytes_.back() = static_cast<char>(bytes_.back() | static_cast<char>(bit << (count_ % 8)));
        ++count_;
    }
    std::string bytes_;
    unsigned count_ = 0;
};

// The header of a last block: its flag and type.
BitWriter LastBlock(unsigned type) { return std::move(BitWriter().Bits(1, 1).Bits(type, 2)); }

TEST(Inflater, RefusesMalformedStreams) {
    const std::string text = Deflated(Text(20000), 9);
    const struct {
        const char* name;
        std::string stream;
    } cases[] = {
        {"no input at all", ""},
        {"cut short", text.substr(0, text.size() / 2)},
        {"without its last byte", text.substr(0, text.size() - 1)},
        {"no last block", BitWriter().Bits(0, 1).Bits(0, 2).Bits(0, 5).Bits(0, 16).Bits(0xffff, 16).Bytes()},
        {"block type 3", LastBlock(3).Bytes()},
        {"stored length and its complement disagree", LastBlock(0).Bits(0, 5).Bits(5, 16).Bits(0, 16).Bytes()},
        {"stored block longer than the input", LastBlock(0).Bits(0, 5).Bits(100, 16).Bits(~100u, 16).Bytes() + "abc"},
        {"match before the first byte", LastBlock(1).Fixed(257).Distance(0).Fixed(256).Bytes()},
        {"match further back than the bytes produced", LastBlock(1).Fixed('a').Fixed(257).Distance(1).Fixed(256).Bytes()},
        {"length symbol 286", LastBlock(1).Fixed('a').Fixed(286).Distance(0).Fixed(256).Bytes()},
        {"distance symbol 30", LastBlock(1).Fixed('a').Fixed(257).Distance(30).Fixed(256).Bytes()},
        {"287 literal/length codes", LastBlock(2).Bits(30, 5).Bits(0, 5).Bits(0, 4).Bytes() + std::string(40, '\0')},
        {"31 distance codes", LastBlock(2).Bits(0, 5).Bits(30, 5).Bits(0, 4).Bytes() + std::string(40, '\0')},
        {"code-length code oversubscribed",
         LastBlock(2).Bits(0, 5).Bits(0, 5).Bits(15, 4).Lengths(1, 19).Bytes() + std::string(40, '\0')},
        {"code-length code incomplete", LastBlock(2).Bits(0, 5).Bits(0, 5).Bits(0, 4).Bits(1, 3).Bits(0, 9).Bytes() + std::string(40, '\0')},
        // Code lengths 1 for symbols 16 and 0: the first symbol repeats a length before any.
        {"repeat before the first length",
         LastBlock(2).Bits(0, 5).Bits(0, 5).Bits(0, 4).Bits(1, 3).Bits(0, 3).Bits(0, 3).Bits(1, 3).Code(1, 1).Bytes() +
             std::string(40, '\0')},
        // Every length 0 (one, then 138 and 119 by repeats): no end-of-block code.
        {"no end-of-block code",
         LastBlock(2).Bits(0, 5).Bits(0, 5).Bits(0, 4).Bits(0, 3).Bits(0, 3).Bits(1, 3).Bits(1, 3).Code(0, 1)
                 .Code(1, 1).Bits(127, 7).Code(1, 1).Bits(108, 7).Bytes() + std::string(40, '\0')},
    };
    for (const auto& c : cases) {
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{1} << 14}) {
            EXPECT_FALSE(Inflate(c.stream, chunk, chunk)) << c.name << ", pieces of " << chunk;
        }
    }
}

// A failed read of the compressed input fails the decoder, and it stays failed.
TEST(Inflater, FailsWithItsInput) {
    const std::string compressed = Deflated(Text(100000), 9);
    std::size_t reads = 0;
    Inflater inflater([&](unsigned char* buffer, std::size_t size) -> std::ptrdiff_t {
        if (++reads > 1) return -1;
        const std::size_t count = std::min<std::size_t>(size, 100);
        std::copy_n(compressed.data(), count, buffer);
        return static_cast<std::ptrdiff_t>(count);
    });
    char out[1 << 16];
    std::ptrdiff_t got = 0;
    while ((got = inflater.Read(out, sizeof out)) > 0) {
    }
    EXPECT_EQ(got, -1);
    EXPECT_EQ(inflater.Read(out, sizeof out), -1);
}

}  // namespace
}  // namespace orvo::test
