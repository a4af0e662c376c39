#include "shell/OwnSetup.h"

namespace orvo {

OwnSetup::OwnSetup() {
    const std::string path = sys::ModuleFileName();
    file_ = sys::FileAtOffsets::Open(path);
    if (!file_) return;
    sys::FileAtOffsets& file = *file_;
    archive::SetupArchive::Opened opened = archive::SetupArchive::Open(
        [&file](std::uint64_t offset, void* buffer, std::size_t size) { return file.ReadAt(offset, buffer, size); },
        file.Size());
    kind_ = opened.kind;
    if (kind_ != archive::SetupArchive::Kind::Setup) return;
    archive_ = std::move(opened.archive);
    files_.emplace(sys::ChosenFileSystem(), path, *archive_);
    choice_.emplace(*files_);
}

}  // namespace orvo
