/*
 * Wraps a reader of a setup file so that it ends where the stub does. Each read is cut to what is
 * left of the stub, passed to the wrapped reader and then patched in the caller's buffer. offset_
 * starts at 0 and ties bytes to header positions, so setup must be handed over unread.
 */
#include "archive/StubReader.h"

#include <algorithm>

namespace orvo::archive {

namespace {

class StubReader final : public sys::FileReader {
public:
    StubReader(std::unique_ptr<sys::FileReader> setup, const PeLayout& layout)
        : setup_(std::move(setup)), layout_(layout) {}

    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, layout_.overlayStart - offset_));
        if (wanted == 0) return 0;
        const std::ptrdiff_t got = setup_->Read(buffer, wanted);
        if (got <= 0) return -1;  // failed, or the file ends before the stub does
        // offset_ must still be the position of buffer's first byte here, so it advances
        // afterwards.
        ClearSignatureFields(layout_, offset_, buffer, static_cast<std::size_t>(got));
        offset_ += static_cast<std::uint64_t>(got);
        return got;
    }

    sys::FileTime LastWriteTime() const override { return setup_->LastWriteTime(); }
    std::uint64_t Size() const override { return layout_.overlayStart; }

private:
    std::unique_ptr<sys::FileReader> setup_;
    PeLayout layout_;
    std::uint64_t offset_ = 0;
};

}  // namespace

std::unique_ptr<sys::FileReader> StubAlone(std::unique_ptr<sys::FileReader> setup, const PeLayout& layout) {
    if (!setup) return nullptr;
    return std::make_unique<StubReader>(std::move(setup), layout);
}

}  // namespace orvo::archive
