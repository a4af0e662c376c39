#pragma once
// Reads and writes whole files, telling a failure as the system's reason.

#include <string>

namespace orvo {

// The file's bytes; false with the reason in error when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

// Creates or replaces the file with bytes; false with the reason in error when that fails, and
// then no part-written file is left.
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace orvo
