/*
 * Picks the exe a setup starts with and loads the part of it worth keeping. ChooseStub only
 * settles on a path; ReadStub opens it, has the PE layout read through a callback, and uses that
 * layout to decide how many bytes to load and which fields to blank. Failures in either step
 * surface as OrvoError.
 */
#include "pack/Stub.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "archive/PeLayout.h"
#include "pack/PackPaths.h"
#include "platform/Errors.h"

namespace orvo::pack {

namespace {

constexpr const char* StubName = "orvo-install.exe";

}  // namespace

std::filesystem::path ChooseStub(const std::optional<std::string>& given, const std::filesystem::path& program) {
    // Returned without a look at the disk, so a wrong path shows up only when ReadStub opens it.
    if (given) return PathOf(*given);
    const std::filesystem::path candidates[] = {program.parent_path() / StubName, ORVO_RELEASE_STUB};
    for (const std::filesystem::path& candidate : candidates) {
        // With an error code the check does not throw on an unreachable path, and the next
        // candidate gets its turn.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(candidate, ignored)) return candidate;
    }
    throw OrvoError(std::string("no ") + StubName + " beside orvo-pack nor in the release build: name one with --stub");
}

std::string ReadStub(const std::filesystem::path& path) {
    const std::string name = PathText(path);
    errno = 0;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) throw OrvoError("cannot open the stub " + name + ": " + std::strerror(errno));
    const auto fileSize = static_cast<std::uint64_t>(file.tellg());
    const archive::ReadAt readAt = [&](std::uint64_t offset, void* buffer, std::size_t size) {
        // A read that ran past the end leaves the stream failed, and the next seek would fail too.
        file.clear();
        file.seekg(static_cast<std::streamoff>(offset));
        file.read(static_cast<char*>(buffer), static_cast<std::streamsize>(size));
        return file.gcount() == static_cast<std::streamsize>(size);
    };
    const std::optional<archive::PeLayout> layout = archive::ReadPeLayout(readAt, fileSize);
    if (!layout) throw OrvoError("the stub " + name + " is no Windows exe");
    std::string bytes(static_cast<std::size_t>(layout->overlayStart), '\0');
    if (!readAt(0, bytes.data(), bytes.size())) throw OrvoError("cannot read the stub " + name);
    archive::ClearSignatureFields(*layout, 0, bytes.data(), bytes.size());
    return bytes;
}

}  // namespace orvo::pack
