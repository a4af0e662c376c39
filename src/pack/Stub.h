#pragma once
// The installer's exe that a setup begins with (the stub), and its own bytes.

#include <filesystem>
#include <optional>
#include <string>

namespace orvo::pack {

// The stub: the one given, else orvo-install.exe beside this program (program is its path),
// else the release build's exe in the source tree this program was built from. Throws
// OrvoError when none is there.
std::filesystem::path ChooseStub(const std::optional<std::string>& given, const std::filesystem::path& program);

// The stub's own bytes: up to its overlay start, so that an earlier setup's archive, a
// signature or the like after them is left behind, with the checksum and the certificate
// entry cleared (the checksum covers the whole file, which the archive changes; the signature
// is gone). Throws OrvoError when the file cannot be read or is no PE exe.
std::string ReadStub(const std::filesystem::path& path);

}  // namespace orvo::pack
