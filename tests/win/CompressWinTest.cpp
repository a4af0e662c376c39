// The compressor's Windows build against Windows' own LZ expansion library (Wine's LZ32,
// which we did not write) and against the installer's copy engine.

#include "CompressCases.h"
#include "FileBytes.h"
#include "compress/CompressCommand.h"
#include "compress/SzddEncoder.h"
#include "util/OrvoFileAndShellUtil.h"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <lzexpand.h>

#include <filesystem>

namespace orvo::test {

std::filesystem::path OwnExePath() {
    char path[MAX_PATH];
    return std::string(path, ::GetModuleFileNameA(nullptr, path, MAX_PATH));
}

namespace {

namespace fs = std::filesystem;

// An LZ32 handle (LZOpenFileA's either kind), closed by LZClose.
class LzFile {
public:
    LzFile(const fs::path& path, WORD mode) : handle_(::LZOpenFileA(Name(path).data(), &record_, mode)) {}
    ~LzFile() {
        if (handle_ >= 0) ::LZClose(handle_);
    }
    LzFile(const LzFile&) = delete;
    LzFile& operator=(const LzFile&) = delete;
    INT get() const { return handle_; }

private:
    static std::string Name(const fs::path& path) { return path.string(); }
    OFSTRUCT record_{};
    INT handle_;
};

// The file as LZCopy expands it into a new one.
std::string LzCopyExpanded(const fs::path& compressed, const fs::path& expanded) {
    LONG copied = LZERROR_BADINHANDLE;
    {
        const LzFile from(compressed, OF_READ);
        const LzFile to(expanded, OF_CREATE);
        if (from.get() >= 0 && to.get() >= 0) copied = ::LZCopy(from.get(), to.get());
    }
    if (copied < 0) return "<LZCopy failed: " + std::to_string(copied) + ">";
    return ReadAll(expanded);
}

// The name Windows' library gives the expanded file, from the compressed file's name and
// the character its header keeps.
std::string ExpandedName(const fs::path& compressed) {
    std::string name = compressed.string();
    std::string expanded(name.size() + 2, '\0');
    if (::GetExpandedNameA(name.data(), expanded.data()) != 1) return "<GetExpandedNameA failed>";
    return expanded.c_str();
}

class CompressWin : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(scratch); }
    void TearDown() override { fs::remove_all(scratch); }

    fs::path scratch = fs::temp_directory_path() / ("orvo-compress-" + std::to_string(::GetCurrentProcessId()));
};

TEST_F(CompressWin, EverySizeAndContentExpandsExactlyThroughLz32AndTheCopyEngine) {
    for (const ContentKind& kind : CompressContents) {
        for (std::size_t size : CompressSizes) {
            const std::string content = kind.make(size);
            const fs::path compressed = scratch / "file.bi_";
            WriteAll(compressed, CompressSzdd(content, 'n'));
            EXPECT_TRUE(LzCopyExpanded(compressed, scratch / "lzcopy.bin") == content) << kind.name << " " << size;

            int code = -1;
            std::string text;
            ExpandFile(compressed.string(), (scratch / "engine.bin").string(), code, text);
            EXPECT_EQ(code, CopyDone) << text;
            EXPECT_TRUE(ReadAll(scratch / "engine.bin") == content) << kind.name << " " << size;
        }
    }
}

// The character the compressed name gave up comes back from the header.
TEST_F(CompressWin, ReplacedNamesComeBackAsTheLibraryExpandsThem) {
    const struct {
        const char* plain;
        const char* compressed;
        const char* expanded;
    } cases[] = {
        {"notes.exe", "notes.ex_", "notes.exe"},
        {"manual.txt", "manual.tx_", "manual.txt"},
        {"a.c", "a._", "a.c"},
        {"README", "README._", "README."},
    };
    for (const auto& c : cases) {
        WriteAll(scratch / c.plain, c.plain);
        EXPECT_EQ(RunCompressCommand({"-r", (scratch / c.plain).string()}), CompressDone) << c.plain;
        EXPECT_EQ(ExpandedName(scratch / c.compressed), (scratch / c.expanded).string());
        EXPECT_EQ(LzCopyExpanded(scratch / c.compressed, scratch / "expanded"), c.plain);
    }
}

}  // namespace
}  // namespace orvo::test
