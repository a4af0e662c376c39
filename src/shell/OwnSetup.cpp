/*
 * Opens the running exe's own file and, when it carries an intact archive, makes that archive
 * answer for the run's sources. The members build on one another: the archive reads through file_,
 * files_ wraps the archive, and choice_ puts files_ in force. Their declaration order therefore
 * matters, as destruction undoes it from choice_ back to file_.
 */
#include "shell/OwnSetup.h"

#include "archive/StubReader.h"

#include <algorithm>

namespace orvo {

namespace {

const OwnSetup* running = nullptr;

// The own file, opened already by its wide name, read from its start: it can be read so where
// its ANSI name cannot open it (a folder named in another alphabet, a long path).
class OwnFileReader final : public sys::FileReader {
public:
    explicit OwnFileReader(sys::FileAtOffsets& file) : file_(file) {}

    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        // offset_ never passes Size(), so the subtraction cannot wrap. With 1000 bytes left, a
        // request for 4096 reads 1000, and the next one returns 0 for the end.
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(size, file_.Size() - offset_));
        if (count != 0 && !file_.ReadAt(offset_, buffer, count)) return -1;
        offset_ += count;
        return static_cast<std::ptrdiff_t>(count);
    }
    sys::FileTime LastWriteTime() const override { return file_.LastWriteTime(); }
    std::uint64_t Size() const override { return file_.Size(); }

private:
    // Borrowed from OwnSetup, so a reader from OpenProgram must not be used after that object is
    // gone.
    sys::FileAtOffsets& file_;
    std::uint64_t offset_ = 0;
};

}  // namespace

OwnSetup::OwnSetup() : path_(sys::ModuleFileName()) {
    file_ = sys::FileAtOffsets::OpenOwnFile(unreadable_);
    if (!file_) {
        kind_ = archive::SetupArchive::Kind::NotSetup;
        // An empty text means the file was readable, so a failure without a reason still needs
        // some words.
        if (unreadable_.empty()) unreadable_ = "unknown error";
        return;
    }
    sys::FileAtOffsets& file = *file_;
    archive::SetupArchive::Opened opened = archive::SetupArchive::Open(
        [&file](std::uint64_t offset, void* buffer, std::size_t size) { return file.ReadAt(offset, buffer, size); },
        file.Size());
    kind_ = opened.kind;
    if (kind_ != archive::SetupArchive::Kind::Setup) return;
    archive_ = std::move(opened.archive);
    files_.emplace(sys::ChosenFileSystem(), path_, *archive_);
    choice_.emplace(*files_, sys::FileSystemChoice::For::Sources);
    running = this;
}

OwnSetup::~OwnSetup() {
    if (running == this) running = nullptr;
}

const OwnSetup* OwnSetup::Running() { return running; }

std::unique_ptr<sys::FileReader> OwnSetup::OpenProgram() const {
    if (!file_) return nullptr;
    std::unique_ptr<sys::FileReader> program = std::make_unique<OwnFileReader>(*file_);
    return archive_ ? archive::StubAlone(std::move(program), archive_->Layout()) : std::move(program);
}

}  // namespace orvo
