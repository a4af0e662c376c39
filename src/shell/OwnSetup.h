#pragma once
// The installer's own file when it is a setup (SetupFormat.h): it is opened and checked whole
// at the start of a run, and while the object lives the run reads the script and the files it
// copies from the archive, through a file system chosen for the run's sources that wraps the
// process's. The process's own file system stays as it was: every target, every change, the
// uninstall record and every program started meet the disk alone, never the archive.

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
    // Opens the exe's own file; a setup's archive answers for the run's sources from then on.
    OwnSetup();
    ~OwnSetup();
    OwnSetup(const OwnSetup&) = delete;
    OwnSetup& operator=(const OwnSetup&) = delete;

    // The setup this process runs from, while its object lives; null when the exe carries no
    // archive (a plain installer, an uninstaller) or a damaged one.
    static const OwnSetup* Running();

    // The exe is a setup whose archive failed a check.
    bool Damaged() const { return kind_ == archive::SetupArchive::Kind::Damaged; }
    // Why the exe's own file could not be read ("" when it could): nothing is known then of
    // an archive, and the run must not go on as if there were none.
    const std::string& Unreadable() const { return unreadable_; }
    // The archive holds a file (not a directory) at path.
    bool Holds(const std::string& path) const { return files_ && files_->HoldsFile(path); }
    // The installer's own program, which the uninstaller is a copy of: a setup's stub without its
    // archive, whatever the archive holds; any other exe's file as it is. Null when it cannot be
    // opened.
    std::unique_ptr<sys::FileReader> OpenProgram() const;

private:
    std::string path_;
    std::string unreadable_;
    std::unique_ptr<sys::FileAtOffsets> file_;
    archive::SetupArchive::Kind kind_ = archive::SetupArchive::Kind::Damaged;
    std::unique_ptr<archive::SetupArchive> archive_;
    std::optional<archive::ArchiveFileSystem> files_;
    std::optional<sys::FileSystemChoice> choice_;
};

}  // namespace orvo
