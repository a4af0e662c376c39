#pragma once
// The installer's own file when it is a setup (SetupFormat.h): it is opened and checked whole
// at the start of a run, and while the object lives the run reads the script and the files it
// copies from the archive, through a file system that wraps the one chosen before.

#include <memory>
#include <optional>
#include <string>

#include "archive/ArchiveFileSystem.h"
#include "archive/SetupArchive.h"
#include "platform/sys/FileSystem.h"

namespace orvo {

// What the user is told when the installer cannot read its own file, before the system's reason.
inline constexpr const char* UnreadableSetupMessage = "The installer cannot read its own file: ";

class OwnSetup {
public:
    // Opens the exe's own file; a setup's archive answers from then on.
    OwnSetup();
    OwnSetup(const OwnSetup&) = delete;
    OwnSetup& operator=(const OwnSetup&) = delete;

    // The exe carries an archive that passed its checks: the run reads from it.
    bool IsSetup() const { return archive_ != nullptr; }
    // The exe is a setup whose archive failed a check.
    bool Damaged() const { return kind_ == archive::SetupArchive::Kind::Damaged; }
    // Why the exe's own file could not be read ("" when it could): nothing is known then of
    // an archive, and the run must not go on as if there were none.
    const std::string& Unreadable() const { return unreadable_; }

private:
    std::string unreadable_;
    std::unique_ptr<sys::FileAtOffsets> file_;
    archive::SetupArchive::Kind kind_ = archive::SetupArchive::Kind::Damaged;
    std::unique_ptr<archive::SetupArchive> archive_;
    std::optional<archive::ArchiveFileSystem> files_;
    std::optional<sys::FileSystemChoice> choice_;
};

}  // namespace orvo
