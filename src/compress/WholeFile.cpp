/*
 * Moves a file's entire content between disk and a byte string, in binary mode so that no newline
 * is translated; a failed step is reported as false with the text for errno.
 */
#include "compress/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace orvo {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string Reason() { return std::strerror(errno); }

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = Reason();
        return false;
    }
    // A failed open leaves bytes untouched; a read error further on leaves in it what was read so
    // far.
    bytes.clear();
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, got);
    if (std::ferror(file.get())) {
        error = Reason();
        return false;
    }
    return true;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = Reason();
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // The close is checked too, since buffered bytes may reach the disk only then; release() keeps
    // FileCloser from closing the file a second time.
    const bool closed = std::fclose(file.release()) == 0;
    if (written && closed) return true;
    // Taken before std::remove, which can change errno.
    error = Reason();
    std::remove(path.c_str());
    return false;
}

}  // namespace orvo
