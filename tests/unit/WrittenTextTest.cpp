/*
 * Pins down how script bytes become text and lines. The first two tests hand whole byte strings to
 * EncodingOfText and TextInNames, and compare the results with text in UTF-8 or, once the fake
 * system's code page is set to 1252, in that code page. The last test drives ReadScriptLines
 * through a file that returns a few bytes at a time. The fake system is shared state, so the
 * fixture resets it around each test.
 */
#include "platform/sys/SysFake.h"
#include "util/WrittenText.h"
#include "script/ScriptLines.h"
#include "util/Utf8Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvo {
namespace {

using namespace std::string_literals;

class WrittenTextTest : public ::testing::Test {
protected:
    void SetUp() override { sys::fake::Reset(); }
    void TearDown() override { sys::fake::Reset(); }
};

// "Café 鬼 📝" in each form a script may have on disk.
const std::string CafeUtf8 = "Caf\xC3\xA9 \xE9\xAC\xBC \xF0\x9F\x93\x9D";
// The s suffix keeps the embedded NULs; a plain literal would end at the first one. The last
// character lies beyond U+FFFF, so it takes two units, D83D and DCDD.
const std::string CafeUtf16LittleEndian = "C\0a\0f\0\xE9\0 \0\x3C\x9B \0\x3D\xD8\xDD\xDC"s;
const std::string CafeUtf16BigEndian = "\0C\0a\0f\0\xE9\0 \x9B\x3C\0 \xD8\x3D\xDC\xDD"s;

TEST_F(WrittenTextTest, AScriptIsReadInTheEncodingItsBytesShow) {
    const struct {
        const char* name;
        // Literals in the table are split before a letter such as b, because a hex escape would
        // otherwise take it as another digit.
        std::string bytes;
        unsigned legacyCodePage;
        TextEncoding encoding;
        // A byte sequence that is not strict UTF-8 is expected to be read whole in the legacy code
        // page: C0 80 becomes À and €, not a NUL.
        std::string text;
    } cases[] = {
        {"UTF-8", CafeUtf8, 1252, TextEncoding::Utf8, CafeUtf8},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + CafeUtf8, 1252, TextEncoding::Utf8, CafeUtf8},
        {"ASCII", "<copy files>\r\nsetup.ini", 932, TextEncoding::Utf8, "<copy files>\r\nsetup.ini"},
        {"a NUL inside is text", "a\0b\r\nc"s, 1252, TextEncoding::Utf8, "a\0b\r\nc"s},
        {"UTF-16 little-endian", "\xFF\xFE" + CafeUtf16LittleEndian, 1252, TextEncoding::Utf16LittleEndian, CafeUtf8},
        {"UTF-16 big-endian", "\xFE\xFF" + CafeUtf16BigEndian, 1252, TextEncoding::Utf16BigEndian, CafeUtf8},
        {"UTF-16, a lone surrogate and an odd byte", "\xFF\xFE" "a\0\x3D\xD8" "b\0c"s, 1252,
         TextEncoding::Utf16LittleEndian, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
        {"cp1252", "caf\xE9.txt", 1252, TextEncoding::Legacy, "caf\xC3\xA9.txt"},
        {"cp1252 after UTF-8's mark", "\xEF\xBB\xBF" "caf\xE9", 1252, TextEncoding::Legacy, "caf\xC3\xA9"},
        {"an overlong slash", "a\xC0\xAF" "b", 1252, TextEncoding::Legacy, "a\xC3\x80\xC2\xAF" "b"},
        {"an overlong NUL", "a\xC0\x80", 1252, TextEncoding::Legacy, "a\xC3\x80\xE2\x82\xAC"},
        {"a surrogate in UTF-8", "\xED\xA0\x80", 1252, TextEncoding::Legacy, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"cp932 with a trail byte backslash", "\x95\x5C.txt", 932, TextEncoding::Legacy, "\xE8\xA1\xA8.txt"},
        {"cp932 cut inside a character", "a\x95", 932, TextEncoding::Legacy, "a\xC2\x95"},
        {"a byte cp1252 leaves undefined", "th\x8D\x8D" "d", 1252, TextEncoding::Legacy, "th\xC2\x8D\xC2\x8D" "d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodingOfText(c.bytes), c.encoding) << c.name;
        EXPECT_EQ(TextInNames(c.bytes, c.legacyCodePage), c.text) << c.name;
    }
}

TEST_F(WrittenTextTest, WhereNamesAreInTheLegacyCodePageALegacyScriptStaysByteForByte) {
    sys::fake::Current().ansiCodePage = 1252;
    EXPECT_EQ(TextInNames("caf\xE9\x81", 1252), "caf\xE9\x81");
    // Characters that 1252 lacks become one question mark each, even the one stored as a surrogate
    // pair.
    EXPECT_EQ(TextInNames(CafeUtf8, 1252), "Caf\xE9 ? ?");
    EXPECT_EQ(TextInNames("\xFF\xFE" + CafeUtf16LittleEndian, 1252), "Caf\xE9 ? ?");
}

// A reader of lines only: the file hands out its bytes in pieces of a few bytes.
class PiecesFile final : public sys::InputFile {
public:
    explicit PiecesFile(std::string bytes) : bytes_(std::move(bytes)) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        // Three is odd, so pieces split UTF-16 units: the first is FF FE 3C, and the zero byte
        // completing "<" comes with the next. At the end the count is 0.
        const std::size_t count = std::min<std::size_t>({size, 3, bytes_.size() - at_});
        bytes_.copy(buffer, count, at_);
        at_ += count;
        return count;
    }

private:
    std::string bytes_;
    std::size_t at_ = 0;
};

TEST_F(WrittenTextTest, AUtf16ScriptIsCutIntoItsLinesAndEndsAtItsEndOfFileCode) {
    // The blank and carriage return after é are dropped, and the x behind the 1A code never
    // becomes a line.
    const std::string script = "\xFF\xFE<\0t\0>\0\r\0\n\0\xE9\0 \0\r\0\x1A\0x\0"s;
    PiecesFile file(script);
    std::vector<std::string> lines;
    ReadScriptLines(file, lines, 1252);
    EXPECT_EQ(lines, (std::vector<std::string>{"<t>", "\xC3\xA9"}));
}

}  // namespace
}  // namespace orvo
