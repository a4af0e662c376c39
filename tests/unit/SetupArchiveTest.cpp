// A setup file's archive as the installer checks and reads it: made byte by byte, then spoilt
// one field at a time; and the stub's own bytes the PE headers tell.

#include "NameCaseCases.h"
#include "SetupFileBuilder.h"
#include "archive/Crc32.h"
#include "archive/MemberNames.h"
#include "archive/SetupArchive.h"
#include "archive/StubReader.h"
#include "util/Utf8Text.h"
#include "platform/Errors.h"
#include "platform/sys/AnsiNames.h"
#include "platform/sys/NameCase.h"

#include <gtest/gtest.h>

#include <random>

namespace orvo::test {
namespace {

using archive::SetupArchive;
using Kind = SetupArchive::Kind;

SetupArchive::Opened Open(const std::string& bytes) { return SetupArchive::Open(ReadingBytes(bytes), bytes.size()); }

// Every byte of the member; nothing when a read fails.
std::optional<std::string> ReadMember(const SetupArchive& archive, const std::string& name) {
    const archive::ArchiveMember* member = archive.Member(name);
    if (!member) return std::nullopt;
    return ReadToEnd(*archive.OpenMember(*member));
}

const std::vector<SetupMember>& Members() {
    static const std::vector<SetupMember> members{
        {"install.script", "<show text>\r\nHello\r\n"},
        {"Data/Readme.txt", std::string(5000, 'r'), archive::MethodStored},
        {"data/sub/deep.bin", std::string(100000, 'd') + "end"},
        {"disk2/empty.dat", "", archive::MethodStored, std::nullopt},
    };
    return members;
}

TEST(Crc32, AgreesWithZlibOverAnyPieces) {
    std::mt19937 random(7);
    std::string bytes(10000, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    // Below, at and past the 64 bytes the folding takes at least, with every remainder kind.
    for (const std::size_t size : std::vector<std::size_t>{0, 1, 7, 8, 9, 63, 64, 65, 79, 80, 127, 128, 200, 10000}) {
        const std::string part = bytes.substr(0, size);
        EXPECT_EQ(archive::Crc32(0, part.data(), part.size()), ZlibCrc(part)) << size;
        const std::size_t cut = size / 3;
        EXPECT_EQ(archive::Crc32(archive::Crc32(0, part.data(), cut), part.data() + cut, size - cut), ZlibCrc(part)) << size;
    }
}

TEST(SetupArchive, ReadsItsMembersByAnyCase) {
    const BuiltSetup setup = BuildSetup(Members());
    const SetupArchive::Opened opened = Open(setup.bytes);
    ASSERT_EQ(opened.kind, Kind::Setup);
    const SetupArchive& archive = *opened.archive;
    for (const SetupMember& member : Members()) {
        EXPECT_EQ(ReadMember(archive, member.name), member.bytes) << member.name;
        ASSERT_TRUE(archive.Member(member.name));
        EXPECT_EQ(archive.Member(member.name)->size, member.bytes.size());
    }
    EXPECT_EQ(ReadMember(archive, "DATA\\README.TXT"), Members()[1].bytes);
    EXPECT_FALSE(archive.Member("data"));
    EXPECT_FALSE(archive.Member("missing.txt"));
    EXPECT_TRUE(archive.IsDirectory("DATA/Sub"));
    EXPECT_TRUE(archive.IsDirectory("disk2"));
    EXPECT_FALSE(archive.IsDirectory("data/readme.txt"));
    EXPECT_FALSE(archive.IsDirectory("dat"));
    EXPECT_EQ(archive.Layout().overlayStart, TinyStubSize);
}

TEST(SetupArchive, ListsADirectoryOnceWithItsMembers) {
    const SetupArchive::Opened opened = Open(BuildSetup(Members()).bytes);
    ASSERT_EQ(opened.kind, Kind::Setup);
    std::vector<std::string> names;
    for (const archive::ArchiveEntry& entry : opened.archive->Entries("data"))
        names.push_back(entry.name + (entry.member ? "" : "/"));
    EXPECT_EQ(names, (std::vector<std::string>{"Readme.txt", "sub/"}));
    names.clear();
    for (const archive::ArchiveEntry& entry : opened.archive->Entries("")) names.push_back(entry.name + (entry.member ? "" : "/"));
    EXPECT_EQ(names, (std::vector<std::string>{"Data/", "disk2/", "install.script"}));
}

// A member's time: the extended timestamp's, else its DOS date and time taken as UTC.
TEST(SetupArchive, TellsEachMembersTime) {
    const SetupArchive::Opened opened = Open(BuildSetup(Members()).bytes);
    ASSERT_EQ(opened.kind, Kind::Setup);
    const sys::FileTime unixTime = (1700000000ull + 11644473600ull) * 10000000ull;
    EXPECT_EQ(opened.archive->Member("install.script")->lastWrite, unixTime);
    EXPECT_EQ(opened.archive->OpenMember(*opened.archive->Member("install.script"))->LastWriteTime(), unixTime);
    // 14 November 2023 22:13:20 by its DOS stamp too.
    EXPECT_EQ(opened.archive->Member("disk2/empty.dat")->lastWrite, unixTime);
}

TEST(SetupArchive, TellsAnExeWithoutArchiveFromASetup) {
    EXPECT_EQ(Open(TinyStub()).kind, Kind::NotSetup);
    std::string signedStub = TinyStub();
    AppendCertificateTable(signedStub, 64);
    EXPECT_EQ(Open(signedStub).kind, Kind::NotSetup);

    // Signing pads to 8 bytes with zeros before its table; other bytes there are no padding.
    const struct {
        std::string between;
        Kind kind;
    } signedPlainExes[] = {
        {std::string(1, '\0'), Kind::NotSetup},
        {std::string(7, '\0'), Kind::NotSetup},
        {std::string(8, '\0'), Kind::Damaged},
        {std::string("\0\0\0x", 4), Kind::Damaged},
    };
    for (const auto& [between, kind] : signedPlainExes) {
        std::string padded = TinyStub() + between;
        AppendCertificateTable(padded, 64);
        EXPECT_EQ(Open(padded).kind, kind) << between.size() << " bytes before the certificate table";
    }

    BuiltSetup signedSetup = BuildSetup(Members());
    AppendCertificateTable(signedSetup.bytes, 2048);
    const SetupArchive::Opened opened = Open(signedSetup.bytes);
    ASSERT_EQ(opened.kind, Kind::Setup);
    EXPECT_EQ(ReadMember(*opened.archive, "install.script"), Members()[0].bytes);
}

// A member whose name is UTF-8 under flag bit 11.
SetupMember Flagged(const std::string& name) {
    return {name, "x", archive::MethodDeflated, 1700000000, 0, 0, archive::Utf8NameFlag};
}

// Each case spoils one thing; with resealed, the archive's CRC-32 is made right again so that
// the check under test, not the CRC-32, must refuse it.
TEST(SetupArchive, RefusesADamagedSetup) {
    const struct {
        const char* name;
        std::vector<SetupMember> members;
        std::function<void(BuiltSetup&)> spoil;
        bool resealed;
    } cases[] = {
        {"a byte of a member changed", Members(), [](BuiltSetup& s) { s.bytes[s.localHeaders[1] + 60] ^= 1; }, false},
        {"a byte of the central directory changed", Members(), [](BuiltSetup& s) { s.bytes[s.centralHeaders[0] + 50] ^= 1; }, false},
        {"cut short", Members(), [](BuiltSetup& s) { s.bytes.resize(s.bytes.size() - 10); }, false},
        {"bytes after the comment", Members(), [](BuiltSetup& s) { s.bytes += "        "; }, false},
        {"a comment of another program", Members(), [](BuiltSetup& s) { s.bytes[s.endRecord + 22] = 'x'; }, true},
        {"lower-case CRC digits", Members(),
         [](BuiltSetup& s) {
             const std::size_t digits = s.endRecord + 22 + archive::SetupCommentPrefix.size();
             s.bytes.replace(digits, 8, "abcdef01");
         },
         false},
        {"the central directory's offset one off", Members(), [](BuiltSetup& s) { s.bytes[s.endRecord + 16] += 1; }, true},
        {"the central directory's size one short", Members(), [](BuiltSetup& s) { s.bytes[s.endRecord + 12] -= 1; }, true},
        {"one entry fewer counted", Members(),
         [](BuiltSetup& s) {
             s.bytes[s.endRecord + 8] -= 1;
             s.bytes[s.endRecord + 10] -= 1;
         },
         true},
        {"a local header's offset beyond the archive", Members(),
         [](BuiltSetup& s) { PutLe32(s.bytes, s.centralHeaders[1] + 42, 0x7fffffff); }, true},
        {"a local header's offset inside the stub", Members(), [](BuiltSetup& s) { PutLe32(s.bytes, s.centralHeaders[1] + 42, 0x100); }, true},
        {"a local header's offset off by one", Members(),
         [](BuiltSetup& s) { PutLe32(s.bytes, s.centralHeaders[1] + 42, static_cast<std::uint32_t>(s.localHeaders[1] + 1)); }, true},
        {"a member past the central directory", Members(),
         [](BuiltSetup& s) {
             PutLe32(s.bytes, s.centralHeaders[3] + 20, 0x10000);
             PutLe32(s.bytes, s.centralHeaders[3] + 24, 0x10000);
             PutLe32(s.bytes, s.localHeaders[3] + 18, 0x10000);
             PutLe32(s.bytes, s.localHeaders[3] + 22, 0x10000);
         },
         true},
        {"local and central CRC-32 disagree", Members(), [](BuiltSetup& s) { s.bytes[s.localHeaders[0] + 14] ^= 1; }, true},
        {"local and central names disagree", Members(), [](BuiltSetup& s) { s.bytes[s.localHeaders[0] + 30] = 'I'; }, true},
        {"method 12", Members(),
         [](BuiltSetup& s) {
             PutLe16(s.bytes, s.localHeaders[1] + 8, 12);
             PutLe16(s.bytes, s.centralHeaders[1] + 10, 12);
         },
         true},
        {"encrypted", Members(),
         [](BuiltSetup& s) {
             PutLe16(s.bytes, s.localHeaders[1] + 6, 1);
             PutLe16(s.bytes, s.centralHeaders[1] + 8, 1);
         },
         true},
        {"a member's entry pointing at another's header", {{"a.txt", "same bytes"}, {"b.txt", "same bytes"}},
         [](BuiltSetup& s) { PutLe32(s.bytes, s.centralHeaders[1] + 42, static_cast<std::uint32_t>(s.localHeaders[0])); }, true},
        {"name with ..", {{"data/../../evil.dll", "x"}}, nullptr, false},
        {"name .", {{"./a.txt", "x"}}, nullptr, false},
        {"name with a drive", {{"C:evil.dll", "x"}}, nullptr, false},
        {"name with a leading slash", {{"/windows/evil.dll", "x"}}, nullptr, false},
        {"name with a backslash", {{"data\\evil.dll", "x"}}, nullptr, false},
        {"name with an empty part", {{"data//a.txt", "x"}}, nullptr, false},
        {"a directory entry", {{"data/", ""}}, nullptr, false},
        {"an empty name", {{"", "x"}}, nullptr, false},
        {"names equal but for case", {{"Data/A.txt", "x"}, {"data/a.TXT", "y"}}, nullptr, false},
        {"a member named as a directory", {{"data", "x"}, {"DATA/a.txt", "y"}}, nullptr, false},
        {"names equal but for the case of É", {Flagged("CAF\xC3\x89.txt"), Flagged("Caf\xC3\xA9.txt")}, nullptr, false},
        {"names equal but for the case of Д", {Flagged("\xD0\x94/a.txt"), Flagged("\xD0\xB4/A.TXT")}, nullptr, false},
        {"a member named as a directory but for the case of Σ", {Flagged("\xCE\xA3"), Flagged("\xCF\x83/a.txt")},
         nullptr, false},
        {"a name ending in a dot", {{"readme.txt.", "x"}}, nullptr, false},
        {"a directory ending in a blank", {{"docs /a.txt", "x"}}, nullptr, false},
        {"a UTF-8 name without flag bit 11", {{"caf\xC3\xA9.txt", "x"}}, nullptr, false},
        {"a name under flag bit 11 that is not UTF-8",
         {{"caf\xE9.txt", "x", archive::MethodDeflated, 1700000000, 0, 0, archive::Utf8NameFlag}}, nullptr, false},
    };
    for (const auto& c : cases) {
        BuiltSetup setup = BuildSetup(c.members);
        if (c.spoil) c.spoil(setup);
        if (c.resealed) Reseal(setup);
        const SetupArchive::Opened opened = Open(setup.bytes);
        EXPECT_EQ(opened.kind, Kind::Damaged) << c.name;
        EXPECT_FALSE(opened.archive) << c.name;
    }
}

// A name under flag bit 11 is UTF-8, which the native build keeps as its names are (on Windows
// the installer takes it in the ANSI code page: tests/cli/pack_cli.py runs a packed setup).
TEST(SetupArchive, ReadsAUtf8NameUnderFlagBit11) {
    const std::string name = "Notes/Caf\xC3\xA9 \xE2\x82\xAC.txt";  // "Café €.txt"
    const std::vector<SetupMember> members{
        {"install.script", "<end>\r\n"},
        {name, "du caf\xC3\xA9", archive::MethodDeflated, 1700000000, 0, 0, archive::Utf8NameFlag},
        {"plain.txt", "ASCII", archive::MethodStored, 1700000000, 0, 0, archive::Utf8NameFlag},
    };
    const BuiltSetup setup = BuildSetup(members);
    const SetupArchive::Opened opened = Open(setup.bytes);
    ASSERT_EQ(opened.kind, Kind::Setup);
    EXPECT_EQ(ReadMember(*opened.archive, name), members[1].bytes);
    EXPECT_EQ(ReadMember(*opened.archive, "NOTES\\Caf\xC3\xA9 \xE2\x82\xAC.TXT"), members[1].bytes);
    EXPECT_FALSE(opened.archive->Member("Notes/Caf\xE9 \x80.txt"));  // the name in code page 1252
    EXPECT_EQ(ReadMember(*opened.archive, "plain.txt"), "ASCII");
    ASSERT_EQ(opened.archive->Entries("notes").size(), 1u);
    EXPECT_EQ(opened.archive->Entries("notes")[0].name, "Caf\xC3\xA9 \xE2\x82\xAC.txt");
}

// Paths below the setup's directory as Windows resolves them (GetFullPathNameA under Wine 8
// gives the same, and Microsoft's "File path formats on Windows systems" describes it).
TEST(MemberNames, ResolvesAPathAsWindowsDoes) {
    const struct {
        const char* path;
        std::optional<std::string> resolved;
    } cases[] = {
        {"", ""},
        {"readme.txt", "readme.txt"},
        {"dir\\file.txt", "dir/file.txt"},
        {"dir//file.txt", "dir/file.txt"},
        {"readme.txt.", "readme.txt"},
        {"readme.txt. . ", "readme.txt"},
        {"readme.txt...", "readme.txt"},
        {"dir.\\file.txt", "dir/file.txt"},     // one dot before a separator
        {"dir..\\file.txt", "dir./file.txt"},   // only one
        {"dir \\file.txt", "dir /file.txt"},    // a blank before a separator stays
        {"dir.\\", "dir"},
        {"dir\\.\\sub\\..\\file.txt", "dir/file.txt"},
        {"..\\file.txt", std::nullopt},
        {"dir\\..\\..\\file.txt", std::nullopt},
        {"\xE8\xA1\xA8\\a.txt", "\xE8\xA1\xA8/a.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(archive::ResolvedPath(c.path), c.resolved) << c.path;
}

// One rule for the names of one archive's members, which orvo-pack keeps and the reader holds
// every archive to: what each refuses, the other refuses.
TEST(MemberNames, RefusesNamesWindowsTakesForOneOrCannotHold) {
    EXPECT_EQ(archive::NameFault("Docs/Caf\xC3\xA9 menu.txt"), nullptr);
    for (const char* name : {"", "/a.txt", "a//b.txt", "./a.txt", "a/../b.txt", "a\\b.txt", "c:a.txt", "readme.",
                             "readme ", "docs./a.txt", "docs /a.txt"})
        EXPECT_NE(archive::NameFault(name), nullptr) << name;

    struct Clash {
        std::size_t first, second;
        bool asFolder;
        bool operator==(const Clash&) const = default;
    };
    const struct {
        std::vector<std::string> names;
        std::optional<Clash> clash;
    } cases[] = {
        {{"CAF\xC3\x89.txt", "Caf\xC3\xA9.txt"}, Clash{0, 1, false}},  // É é
        {{"a.txt", "\xCF\x83.TXT", "\xCE\xA3.txt"}, Clash{1, 2, false}},  // σ Σ
        {{"\xD0\xB4.txt", "\xD0\x94.txt"}, Clash{0, 1, false}},          // д Д
        {{"docs/manual.txt", "DOCS"}, Clash{1, 0, true}},
        {{"a/b/C\xC3\x89", "A/B/c\xC3\xA9/d.txt"}, Clash{0, 1, true}},
        {{"docs/a.txt", "DOCS/b.txt", "cafe.txt", "caf\xC3\xA9.txt", "\xCF\x82", "\xCE\xA3"}, std::nullopt},
        {{"\xF0\x90\x90\xA8", "\xF0\x90\x90\x80"}, std::nullopt},  // Deseret: not one name to Windows
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, std::size_t>> keyed;  // each name's key and index
        for (std::size_t i = 0; i < c.names.size(); ++i) keyed.emplace_back(archive::NameKey(c.names[i]), i);
        std::sort(keyed.begin(), keyed.end());
        std::vector<std::string> sortedKeys;
        for (const auto& [key, index] : keyed) sortedKeys.push_back(key);
        const std::optional<archive::NameClash> clash = archive::FindNameClash(sortedKeys);
        const auto named = clash ? std::optional<Clash>({keyed[clash->first].second, keyed[clash->second].second,
                                                         clash->asFolder})
                                 : std::nullopt;  // as indices into the names
        EXPECT_EQ(named, c.clash) << c.names[0];
    }
}

// The native halves of the sys layer's names, on the table the Windows tests hold the system to.
TEST(NameCase, GivesTheUpperCaseWindowsComparesNamesIn) {
    for (const NameCase& c : NameCases) EXPECT_EQ(sys::UpperCaseUtf8(c.name), c.upper) << c.name;
    for (const CodePageText& c : CodePageTexts) EXPECT_EQ(sys::Utf8FromCodePage(c.text, c.codePage), c.utf8) << c.text;
}

TEST(Utf8Name, TellsWellFormedUtf8) {
    const struct {
        std::string name;
        bool ascii, utf8;
    } cases[] = {
        {"readme.txt", true, true},
        {"", true, true},
        {"caf\xC3\xA9", false, true},
        {"\xE2\x82\xAC \xF0\x9F\x93\x9D \xF4\x8F\xBF\xBF", false, true},  // €, a memo, U+10FFFF
        {"caf\xE9", false, false},                                           // Latin-1
        {"\xC3", false, false},                                              // cut short
        {"\xC0\xAF", false, false},                                          // an overlong '/'
        {"\xE0\x80\xAF", false, false},                                      // the same, in three bytes
        {"\xED\xA0\x80", false, false},                                      // a surrogate
        {"\xF4\x90\x80\x80", false, false},                                  // above U+10FFFF
        {"\xE2\x82", false, false},
        {"\xE2\x28\xAC", false, false},                                      // no continuation
        {"\xFF", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsAscii(c.name), c.ascii) << c.name;
        EXPECT_EQ(IsUtf8(c.name), c.utf8) << c.name;
    }
}

// A deflated member whose inflated bytes do not give its CRC-32 (the archive's sealed over them)
// opens, and its read tells it damaged. A stored member's bytes are those the archive's CRC-32
// covers.
TEST(SetupArchive, TellsADeflatedMemberWhoseBytesChangedDamaged) {
    const SetupMember& deflated = Members()[2];
    ASSERT_NE(deflated.method, archive::MethodStored);
    BuiltSetup setup = BuildSetup(Members());
    setup.bytes[setup.localHeaders[2] + 30 + deflated.name.size() + 9 + 3] ^= 0x20;
    Reseal(setup);
    const SetupArchive::Opened opened = Open(setup.bytes);
    ASSERT_EQ(opened.kind, Kind::Setup);
    EXPECT_THROW(ReadMember(*opened.archive, deflated.name), DamagedSetupError);
    EXPECT_EQ(ReadMember(*opened.archive, "install.script"), Members()[0].bytes);
}

// The copy's chunk: it takes a read that gives fewer bytes than asked for as the file's end.
constexpr std::size_t CopyChunk = 256 * 1024;

// Sizes below, at and above the copy's chunk, and a multiple of it.
constexpr std::size_t MemberSizes[] = {1100, CopyChunk, CopyChunk + 1100, 2 * CopyChunk};
// Pieces as the copy, the script reader and others read: less than, equal to and more than a chunk.
constexpr std::size_t PieceSizes[] = {1000, 64 * 1024, CopyChunk, 1 << 20};

// Numbered lines up to size bytes: deflate makes several blocks of them.
std::string NumberedLines(std::size_t size) {
    std::string bytes;
    for (std::size_t line = 0; bytes.size() < size; ++line)
        bytes += "line " + std::to_string(line * 7919 % 100003) + "\r\n";
    bytes.resize(size);
    return bytes;
}

// Reads as the copy does: pieces of one size until a read gives fewer bytes than asked for;
// nothing when a read fails.
std::optional<std::string> ReadAsTheCopyDoes(sys::FileReader& reader, std::size_t piece) {
    std::string bytes;
    std::vector<char> buffer(piece);
    for (;;) {
        const std::ptrdiff_t got = reader.Read(buffer.data(), piece);
        if (got < 0) return std::nullopt;
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
        if (static_cast<std::size_t>(got) < piece) return bytes;
    }
}

// The size and CRC-32 a member declares, alike in its local and central headers.
void Declare(BuiltSetup& setup, std::size_t member, std::size_t size, std::uint32_t crc) {
    PutLe32(setup.bytes, setup.localHeaders[member] + 14, crc);
    PutLe32(setup.bytes, setup.localHeaders[member] + 22, static_cast<std::uint32_t>(size));
    PutLe32(setup.bytes, setup.centralHeaders[member] + 16, crc);
    PutLe32(setup.bytes, setup.centralHeaders[member] + 24, static_cast<std::uint32_t>(size));
}

TEST(SetupArchive, FillsEachReadUpToTheMembersEnd) {
    for (const std::size_t size : MemberSizes) {
        const std::string bytes = NumberedLines(size);
        for (const std::uint16_t method : {archive::MethodDeflated, archive::MethodStored}) {
            const BuiltSetup setup = BuildSetup({{"file.bin", bytes, method}});
            const SetupArchive::Opened opened = Open(setup.bytes);
            ASSERT_EQ(opened.kind, Kind::Setup);
            for (const std::size_t piece : PieceSizes) {
                const auto reader = opened.archive->OpenMember(*opened.archive->Member("file.bin"));
                EXPECT_TRUE(ReadAsTheCopyDoes(*reader, piece) == bytes)
                    << size << " bytes, method " << method << ", pieces of " << piece;
            }
        }
    }
}

// Each case leaves the member's headers agreeing with each other and the archive's CRC-32
// right, so that only the member's own check can catch it, whatever the pieces it is read in.
TEST(SetupArchive, TellsADeflatedMemberDamagedWhenItsSizeOrCrcDiffers) {
    const struct {
        const char* name;
        std::function<void(BuiltSetup&, const std::string& bytes)> spoil;
    } cases[] = {
        {"CRC-32 off by a bit", [](BuiltSetup& s, const std::string& b) { Declare(s, 0, b.size(), ZlibCrc(b) ^ 1); }},
        {"the stream shorter than declared",
         [](BuiltSetup& s, const std::string& b) { Declare(s, 0, b.size() + 1100, ZlibCrc(b)); }},
        {"the stream longer than declared",
         [](BuiltSetup& s, const std::string& b) {
             Declare(s, 0, b.size() - 1000, ZlibCrc(b.substr(0, b.size() - 1000)));
         }},
    };
    for (const auto& c : cases) {
        for (const std::size_t size : MemberSizes) {
            const std::string bytes = NumberedLines(size);
            BuiltSetup setup = BuildSetup({{"file.bin", bytes}, {"other.txt", "intact"}});
            c.spoil(setup, bytes);
            Reseal(setup);
            const SetupArchive::Opened opened = Open(setup.bytes);
            ASSERT_EQ(opened.kind, Kind::Setup) << c.name;
            for (const std::size_t piece : PieceSizes) {
                const auto reader = opened.archive->OpenMember(*opened.archive->Member("file.bin"));
                EXPECT_THROW(ReadAsTheCopyDoes(*reader, piece), DamagedSetupError)
                    << c.name << ", " << size << " bytes, pieces of " << piece;
            }
            EXPECT_EQ(ReadMember(*opened.archive, "other.txt"), "intact") << c.name;
        }
    }
}

// A read of the setup file that fails (a share gone) is a failed read, as any file's; the
// member is not told damaged.
TEST(SetupArchive, FailsTheReadOfAMemberWhenTheSetupFileCannotBeRead) {
    for (const std::uint16_t method : {archive::MethodDeflated, archive::MethodStored}) {
        const std::string bytes = NumberedLines(CopyChunk + 1100);
        std::string file = BuildSetup({{"file.bin", bytes, method}}).bytes;
        const SetupArchive::Opened opened = Open(file);
        ASSERT_EQ(opened.kind, Kind::Setup);
        file.resize(opened.archive->Member("file.bin")->data + 100);  // read through Reading(file)
        const auto reader = opened.archive->OpenMember(*opened.archive->Member("file.bin"));
        EXPECT_FALSE(ReadAsTheCopyDoes(*reader, CopyChunk)) << method;
    }
}

TEST(PeLayout, CountsTheSymbolTableAndTellsTheCertificateTable) {
    std::string stub = TinyStub();
    PutLe32(stub, 0x44 + 8, TinyStubSize);  // two symbols, then a string table of 10 bytes
    PutLe32(stub, 0x44 + 12, 2);
    stub.append(36, 's');
    std::string strings(10, 't');
    PutLe32(strings, 0, 10);
    stub += strings;
    const auto layout = archive::ReadPeLayout(ReadingBytes(stub), stub.size());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->overlayStart, TinyStubSize + 36 + 10);
    EXPECT_EQ(layout->certificateSize, 0u);
    EXPECT_EQ(archive::ArchiveEnd(*layout, stub.size()), stub.size());

    std::string signedStub = stub + "archive!";
    AppendCertificateTable(signedStub, 64);
    const auto signedLayout = archive::ReadPeLayout(ReadingBytes(signedStub), signedStub.size());
    ASSERT_TRUE(signedLayout);
    EXPECT_EQ(signedLayout->overlayStart, stub.size());
    EXPECT_EQ(signedLayout->certificateOffset, stub.size() + 8);
    EXPECT_EQ(signedLayout->certificateSize, 64u);
    EXPECT_EQ(archive::ArchiveEnd(*signedLayout, signedStub.size()), stub.size() + 8);
}

TEST(PeLayout, RefusesWhatIsNoPeImage) {
    std::string noMz = TinyStub();
    noMz[0] = 'X';
    std::string cutShort = TinyStub();
    cutShort.resize(0x300);
    std::string headerBeyond = TinyStub();
    PutLe32(headerBeyond, 60, 0x7ffffff0);
    for (const std::string* bytes : {&noMz, &cutShort, &headerBeyond})
        EXPECT_FALSE(archive::ReadPeLayout(ReadingBytes(*bytes), bytes->size()));
}

// The stub alone: the setup's first bytes up to its archive, with no checksum and no
// certificate-table entry, however it is read.
class FakeReader final : public sys::FileReader {
public:
    explicit FakeReader(std::string bytes) : bytes_(std::move(bytes)) {}
    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        const std::size_t count = std::min<std::size_t>({size, 100, bytes_.size() - at_});
        std::copy_n(bytes_.data() + at_, count, buffer);
        at_ += count;
        return static_cast<std::ptrdiff_t>(count);
    }
    sys::FileTime LastWriteTime() const override { return 42; }
    std::uint64_t Size() const override { return bytes_.size(); }

private:
    std::string bytes_;
    std::size_t at_ = 0;
};

TEST(StubReader, ReadsTheStubWithoutSignatureFields) {
    BuiltSetup setup = BuildSetup(Members());
    AppendCertificateTable(setup.bytes, 512);
    const auto layout = archive::ReadPeLayout(ReadingBytes(setup.bytes), setup.bytes.size());
    ASSERT_TRUE(layout);
    const auto stub = archive::StubAlone(std::make_unique<FakeReader>(setup.bytes), *layout);
    std::string bytes(TinyStubSize + 10, '\0');
    std::size_t read = 0;
    for (std::ptrdiff_t got = 0; (got = stub->Read(bytes.data() + read, 7)) > 0;) read += static_cast<std::size_t>(got);
    bytes.resize(read);
    std::string expected = TinyStub();
    PutLe32(expected, 0x58 + 64, 0);
    EXPECT_TRUE(bytes == expected);
    EXPECT_EQ(stub->Size(), TinyStubSize);
    EXPECT_EQ(stub->LastWriteTime(), 42u);
}

}  // namespace
}  // namespace orvo::test
