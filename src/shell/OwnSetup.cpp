#include "shell/OwnSetup.h"

#include "archive/StubReader.h"

namespace orvo {

namespace {

const OwnSetup* running = nullptr;

}  // namespace

OwnSetup::OwnSetup() : path_(sys::ModuleFileName()) {
    file_ = sys::FileAtOffsets::OpenOwnFile(unreadable_);
    if (!file_) {
        kind_ = archive::SetupArchive::Kind::NotSetup;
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
    std::unique_ptr<sys::FileReader> program = sys::FileReader::Open(path_);
    return archive_ ? archive::StubAlone(std::move(program), archive_->Layout()) : std::move(program);
}

}  // namespace orvo
