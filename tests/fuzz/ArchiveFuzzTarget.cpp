// libFuzzer target: arbitrary bytes as a raw deflate stream, and as the archive of a setup file
// after a tiny stub. The inflater must end every stream, well formed or not, in its end or a
// failure; the archive is checked and, when it passes, every member read to its end, where it
// has given its size or is found damaged. Where the bytes hold our comment its CRC-32 is made
// right first, so that the fuzzer gets past it to the checks behind it. The sanitizers catch
// any read or write out of bounds.

#include "SetupFileBuilder.h"
#include "archive/Crc32.h"
#include "archive/Inflater.h"
#include "archive/SetupArchive.h"
#include "platform/Errors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace orvo::test {
namespace {

// Decompresses up to this much of a stream: an input of a few KiB can claim far more.
constexpr std::size_t OutputLimit = 1u << 22;

void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

void Inflate(const std::string& stream) {
    std::size_t taken = 0;
    archive::Inflater inflater([&](unsigned char* buffer, std::size_t size) {
        const std::size_t count = std::min({size, std::size_t{4099}, stream.size() - taken});
        std::copy_n(stream.data() + taken, count, buffer);
        taken += count;
        return static_cast<std::ptrdiff_t>(count);
    });
    char piece[3001];
    std::size_t produced = 0;
    std::ptrdiff_t got = 0;
    while (produced < OutputLimit && (got = inflater.Read(piece, sizeof piece)) > 0) produced += static_cast<std::size_t>(got);
    if (got <= 0) Require(inflater.Read(piece, sizeof piece) == got, "an ended or failed stream stays so");
}

// Writes the right CRC-32 into the first comment of ours the bytes hold.
void Seal(std::string& setup, std::size_t archiveStart) {
    const std::size_t comment = setup.find(archive::SetupCommentPrefix, archiveStart);
    if (comment == std::string::npos || setup.size() - comment < archive::SetupCommentPrefix.size() + 8) return;
    const std::uint32_t crc = archive::Crc32(0, setup.data() + archiveStart, comment - archiveStart);
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", crc);
    setup.replace(comment + archive::SetupCommentPrefix.size(), archive::SetupCommentDigits, digits);
}

void ReadArchive(const std::string& bytes) {
    std::string setup = TinyStub() + bytes;
    Seal(setup, TinyStubSize);
    const archive::ReadAt readAt = [&setup](std::uint64_t offset, void* buffer, std::size_t size) {
        if (offset > setup.size() || setup.size() - offset < size) return false;
        std::copy_n(setup.data() + offset, size, static_cast<char*>(buffer));
        return true;
    };
    const archive::SetupArchive::Opened opened = archive::SetupArchive::Open(readAt, setup.size());
    Require((opened.kind == archive::SetupArchive::Kind::Setup) == (opened.archive != nullptr), "a setup has its archive");
    Require(opened.kind != archive::SetupArchive::Kind::NotSetup || bytes.empty(), "bytes after the stub make a setup");
    if (!opened.archive) return;
    for (const archive::ArchiveEntry& entry : opened.archive->Entries("")) {
        if (!entry.member) continue;
        Require(opened.archive->Member(entry.member->name) == entry.member, "a listed member is found by its name");
        const auto reader = opened.archive->OpenMember(*entry.member);
        char piece[4096];
        std::uint64_t read = 0;
        try {
            for (;;) {
                const std::ptrdiff_t got = reader->Read(piece, sizeof piece);
                Require(got >= 0, "the archive's bytes can be read");
                read += static_cast<std::uint64_t>(got);
                if (static_cast<std::size_t>(got) < sizeof piece) break;
            }
            Require(read == entry.member->size, "a member read to its end without a fault gives its size");
        } catch (const DamagedSetupError&) {
            Require(read <= entry.member->size, "a member reads no more than its size");
        }
    }
}

}  // namespace
}  // namespace orvo::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    orvo::test::Inflate(bytes);
    orvo::test::ReadArchive(bytes);
    return 0;
}
