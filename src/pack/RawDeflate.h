#pragma once
// zlib's raw deflate (no zlib or gzip wrapper: ZIP's method 8) at its strongest settings,
// fed piece by piece so that a file of any size passes through a fixed buffer. One object
// compresses one stream after another, keeping zlib's half a megabyte of state.

#include <functional>
#include <memory>
#include <string_view>

namespace orvo::pack {

class RawDeflate {
public:
    // Takes each piece of compressed output as it is produced.
    using Sink = std::function<void(std::string_view packed)>;

    // memoryLevel is zlib's (1 to 9): besides its memory it sets how many symbols a block of
    // the stream holds, and a smaller block suits some files better.
    explicit RawDeflate(int memoryLevel = MostMemory);
    static constexpr int MostMemory = 9;
    ~RawDeflate();
    RawDeflate(const RawDeflate&) = delete;
    RawDeflate& operator=(const RawDeflate&) = delete;

    // Compresses the next plain bytes; with last set, also ends the stream, and the next call
    // begins another.
    void Feed(std::string_view plain, bool last, const Sink& sink);

private:
    struct Stream;
    std::unique_ptr<Stream> stream_;
};

}  // namespace orvo::pack
