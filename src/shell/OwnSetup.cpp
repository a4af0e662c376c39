#include "shell/OwnSetup.h"

namespace orvo {

OwnSetup::OwnSetup() {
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
    files_.emplace(sys::ChosenFileSystem(), sys::ModuleFileName(), *archive_);
    choice_.emplace(*files_);
}

}  // namespace orvo
