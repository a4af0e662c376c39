/*
 * Compresses bytes with zlib and hands the output to the caller's sink in pieces of at most 64
 * KiB. The zlib state lives as long as the object, and Feed carries a stream on from call to call.
 */
#include "pack/RawDeflate.h"

#include <zlib.h>

#include <climits>

#include "platform/Errors.h"

namespace orvo::pack {

namespace {

constexpr int RawWindowBits = -15;  // negative: no zlib header or trailer

}  // namespace

struct RawDeflate::Stream {
    z_stream z{};
};

RawDeflate::RawDeflate(int memoryLevel) : stream_(std::make_unique<Stream>()) {
    if (deflateInit2(&stream_->z, Z_BEST_COMPRESSION, Z_DEFLATED, RawWindowBits, memoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw OrvoError("zlib cannot start a deflate stream");
}

RawDeflate::~RawDeflate() { deflateEnd(&stream_->z); }

void RawDeflate::Feed(std::string_view plain, bool last, const Sink& sink) {
    z_stream& z = stream_->z;
    // zlib counts in unsigned int; callers feed pieces far smaller than that.
    if (plain.size() > UINT_MAX) throw OrvoError("deflate: a piece too large for zlib");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    z.avail_in = static_cast<uInt>(plain.size());
    char out[1 << 16];
    int result;
    do {
        z.next_out = reinterpret_cast<Bytef*>(out);
        z.avail_out = sizeof out;
        result = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
        // Z_BUF_ERROR is let through: it only says there was nothing left to do, as after a round
        // that filled out exactly.
        if (result == Z_STREAM_ERROR) throw OrvoError("zlib's deflate failed");
        const std::size_t produced = sizeof out - z.avail_out;
        if (produced > 0) sink(std::string_view(out, produced));
    } while (z.avail_out == 0 || (last && result != Z_STREAM_END));
    // Resetting keeps the allocated state and the settings for the next stream.
    if (last) deflateReset(&z);
}

}  // namespace orvo::pack
