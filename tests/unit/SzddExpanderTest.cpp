// The expander against files compressed by mscompress, a compressor we did not write.

#include "SzddFixtures.h"
#include "util/SzddExpander.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace orvo::test {
namespace {

namespace fs = std::filesystem;

std::string ExpandPiece(SzddExpander& expander, std::string_view piece, bool atEnd) {
    std::string out(SzddExpander::MostExpandedSize(piece.size()), '\0');
    out.resize(expander.Expand(piece, atEnd, out.data()));
    return out;
}

class SzddExpanderTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    std::string Compress(const std::string& content) {
        std::string compressed = Mscompress(content, folder);
        EXPECT_FALSE(compressed.empty()) << "mscompress failed";
        return compressed;
    }

    // Expands the compressed file handed over in pieces of the given size.
    static std::string Expand(const std::string& compressed, std::size_t pieceSize) {
        SzddExpander expander;
        std::string expanded;
        std::string_view rest = std::string_view(compressed).substr(SzddHeaderSize);
        do {
            const std::string_view piece = rest.substr(0, pieceSize);
            rest.remove_prefix(piece.size());
            expanded += ExpandPiece(expander, piece, rest.empty());
        } while (!rest.empty());
        return expanded;
    }

    fs::path folder = fs::temp_directory_path() / ("orvo-szdd-" + std::to_string(::getpid()));
};

// mscompress writes files under 16 bytes wrongly, so sizes start there.
TEST_F(SzddExpanderTest, EveryFileMscompressMakesExpandsExactly) {
    std::vector<std::size_t> sizes;
    for (std::size_t size = 16; size <= 300; ++size) sizes.push_back(size);
    for (std::size_t size : {4079u, 4080u, 4095u, 4096u, 4097u, 8192u, 65535u, 65536u, 65537u, 300000u}) {
        sizes.push_back(size);
    }
    for (std::size_t size : sizes) {
        const std::string content = FixtureContent(size, static_cast<std::uint32_t>(size));
        const std::string compressed = Compress(content);
        ASSERT_EQ(ClassifySzddHeader(compressed), SzddKind::Compressed) << size;
        EXPECT_EQ(Expand(compressed, compressed.size()), content) << size;
    }
}

TEST_F(SzddExpanderTest, PiecesOfAnySizeGiveTheSameBytes) {
    const std::string content = FixtureContent(20000, 7);
    const std::string compressed = Compress(content);
    for (std::size_t pieceSize : {1u, 2u, 7u, 16u, 17u, 18u, 1000u, 4096u}) {
        EXPECT_EQ(Expand(compressed, pieceSize), content) << pieceSize;
    }
}

TEST_F(SzddExpanderTest, HeadersAreTold) {
    const std::string magic("SZDD\x88\xF0\x27\x33", 8);
    const struct {
        std::string bytes;
        SzddKind kind;
    } cases[] = {
        {magic + "A_" + std::string(4, '\0'), SzddKind::Compressed},
        {magic + "B_" + std::string(4, '\0'), SzddKind::UnknownMethod},
        {magic + "A_" + std::string(3, '\0'), SzddKind::Plain},  // shorter than a header
        {"SZDE\x88\xF0\x27\x33" "A_" + std::string(4, '\0'), SzddKind::Plain},
        {"", SzddKind::Plain},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifySzddHeader(c.bytes), c.kind) << c.bytes;
}

TEST_F(SzddExpanderTest, ACodeCutShortByTheEndIsDropped) {
    // Flags 0x01: one literal, then a match whose second byte is missing.
    const std::string codes("\x01Z\x10", 3);
    SzddExpander expander;
    EXPECT_EQ(ExpandPiece(expander, codes, true), "Z");
}

TEST_F(SzddExpanderTest, TheWindowStartsFilledWithBlanks) {
    // Flags 0x00: the first code is a match of 18 bytes from position 0 of the fresh window.
    const std::string codes("\x00\x00\x0F", 3);
    SzddExpander expander;
    EXPECT_EQ(ExpandPiece(expander, codes, true), std::string(18, ' '));
}

}  // namespace
}  // namespace orvo::test
