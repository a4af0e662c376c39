// The compressor against our expander (tests/cli/compress_cli.py holds it to msexpand and to
// Wine's expand.exe), its size against the optimum and against mscompress.

#include "CompressCases.h"
#include "compress/SzddEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

namespace orvo::test {

std::filesystem::path OwnExePath() { return std::filesystem::read_symlink("/proc/self/exe"); }

namespace {

namespace fs = std::filesystem;

std::uint32_t HeaderSize(const std::string& compressed) {
    std::uint32_t size = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        size |= static_cast<std::uint32_t>(static_cast<unsigned char>(compressed[szdd::ExpandedSizeOffset + i]))
                << 8 * i;
    }
    return size;
}

class SzddEncoder : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder = fs::temp_directory_path() / ("orvo-encoder-" + std::to_string(::getpid()));
};

TEST_F(SzddEncoder, EverySizeAndContentExpandsExactlyWithAHeaderThatTellsItsSize) {
    for (const ContentKind& kind : CompressContents) {
        for (std::size_t size : CompressSizes) {
            const std::string content = kind.make(size);
            const std::string compressed = CompressSzdd(content, 'e');
            ASSERT_EQ(ClassifySzddHeader(compressed), SzddKind::Compressed) << kind.name << " " << size;
            EXPECT_EQ(compressed[szdd::ReplacedCharacterOffset], 'e');
            EXPECT_EQ(HeaderSize(compressed), size) << kind.name;
            EXPECT_EQ(ExpandedByOurs(compressed), content) << kind.name << " " << size;
        }
    }
}

// mscompress writes files under 16 bytes wrongly, and takes seconds for a MiB.
TEST_F(SzddEncoder, NoFileIsLargerThanMscompressMakesIt) {
    for (const ContentKind& kind : CompressContents) {
        for (std::size_t size : CompressSizes) {
            if (size < 16 || size > 65537) continue;
            const std::string content = kind.make(size);
            EXPECT_LE(CompressSzdd(content, '\0').size(), Mscompress(content, folder).size())
                << kind.name << " " << size;
        }
    }
}

// The fewest bytes the format allows, found the slow way: every distance tried at every
// position, over the window as the expander starts it (4,096 blanks before the first byte).
std::size_t OptimalSize(const std::string& content) {
    const std::string text = std::string(szdd::WindowSize, ' ') + content;
    const std::size_t n = content.size();
    std::vector<std::size_t> longest(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = szdd::WindowSize + i;
        const std::size_t limit = std::min(szdd::LongestMatch, n - i);
        for (std::size_t distance = 1; distance <= szdd::WindowSize; ++distance) {
            std::size_t length = 0;
            while (length < limit && text[at - distance + length] == text[at + length]) ++length;
            longest[i] = std::max(longest[i], length);
        }
    }
    std::vector<std::size_t> bits(n + 1, 0);
    for (std::size_t i = n; i-- > 0;) {
        bits[i] = bits[i + 1] + 9;
        for (std::size_t length = szdd::ShortestMatch; length <= longest[i]; ++length) {
            bits[i] = std::min(bits[i], bits[i + length] + 17);
        }
    }
    return SzddHeaderSize + (bits[0] + 7) / 8;
}

TEST_F(SzddEncoder, TheParseIsOptimal) {
    const std::string cases[] = {
        FixtureContent(4500, 3),
        "    indented    " + FixtureContent(300, 4),  // blanks at the start match the window's
        std::string(40, ' ') + "x" + std::string(40, ' '),
        "abcdefghijklmnopqrstabcdefghij--klmnopqrst--abcdefghijklmnopqrst",
        std::string(300, 'a') + FixtureContent(4000, 5) + std::string(300, 'a'),
    };
    for (const std::string& content : cases) {
        EXPECT_EQ(CompressSzdd(content, '\0').size(), OptimalSize(content)) << content.substr(0, 40);
    }
}

TEST_F(SzddEncoder, BlanksAtTheStartCostOneMatchEach) {
    // A flag byte, then one match of 18 bytes from the window's blanks.
    EXPECT_EQ(CompressSzdd(std::string(18, ' '), '\0').size(), SzddHeaderSize + 3);
}

}  // namespace
}  // namespace orvo::test
