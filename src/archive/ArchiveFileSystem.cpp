/*
 * Answers file lookups from an archive's entries first and passes to the wrapped file system what
 * the archive does not have. Lookups go through Relative, which turns a full ANSI path into a
 * resolved UTF-8 name below the setup's directory, and then through Find for one name or Listed
 * for a directory's contents. An empty optional from these means that the name is not the
 * archive's, while an entry with a null member is a directory. The wrapped file system and the
 * archive are held by reference, so both must outlive the object.
 */
#include "archive/ArchiveFileSystem.h"

#include <algorithm>

#include "archive/MemberNames.h"
#include "archive/StubReader.h"
#include "platform/Errors.h"
#include "platform/sys/AnsiNames.h"
#include "util/OrvoStringUtil.h"

namespace orvo::archive {

namespace {

// A member's bytes as the script reader takes them: a member that cannot be read ends the
// run as a damaged setup does, whether the member or the setup file's read failed.
class MemberInput final : public sys::InputFile {
public:
    explicit MemberInput(std::unique_ptr<sys::FileReader> member) : member_(std::move(member)) {}

    std::size_t Read(char* buffer, std::size_t size) override {
        const std::ptrdiff_t got = member_->Read(buffer, size);
        // The unsigned result has no room for a failure: -1 cast to size_t would read as a huge
        // count.
        if (got < 0) throw DamagedSetupError();
        return static_cast<std::size_t>(got);
    }

private:
    std::unique_ptr<sys::FileReader> member_;
};

sys::FoundFile Described(const ArchiveEntry& entry) {
    sys::FoundFile found;
    found.name = entry.name;
    found.attributes = entry.member ? sys::AttributeArchive : sys::AttributeDirectory;
    found.size = entry.member ? entry.member->size : 0;
    sys::LocalDosDateTime(entry.member ? entry.member->lastWrite : 0, found);
    found.lastWrite = entry.member ? entry.member->lastWrite : 0;
    return found;
}

// The wrapped file system's entries and the archive's, the archive's standing for both where
// the two have a name ignoring case.
template <typename Found>
void Merge(std::vector<Found>& entries, const std::vector<ArchiveEntry>& archived, Found (*convert)(const ArchiveEntry&)) {
    // Dropping the wrapped entries first leaves each shared name once: {Setup.ini, a.txt} merged
    // with an archived SETUP.INI gives {a.txt, SETUP.INI}. The result is not sorted.
    std::erase_if(entries, [&](const Found& entry) {
        return std::any_of(archived.begin(), archived.end(),
                           [&](const ArchiveEntry& other) { return SameText(entry.name, other.name); });
    });
    for (const ArchiveEntry& entry : archived) entries.push_back(convert(entry));
}

sys::FoundEntry Entry(const ArchiveEntry& entry) {
    return {entry.name, entry.member ? sys::AttributeArchive : sys::AttributeDirectory};
}

}  // namespace

// C:\a\setup.exe gives the directory C:\a\. Without a backslash npos + 1 wraps to 0, which leaves
// directory_ empty, and Relative then takes no path as the archive's.
ArchiveFileSystem::ArchiveFileSystem(sys::FileSystem& wrapped, const std::string& setupPath, const SetupArchive& archive)
    : wrapped_(wrapped),
      setupPath_(setupPath),
      directory_(setupPath.substr(0, setupPath.find_last_of('\\') + 1)),
      archive_(archive) {}

std::optional<std::string> ArchiveFileSystem::Relative(const std::string& path) const {
    if (directory_.empty() || !StartsWithText(path, directory_)) return std::nullopt;
    // Split only once in UTF-8: a double-byte character's second byte may be '\\'.
    const std::optional<std::string> rest = sys::Utf8FromAnsi(std::string_view(path).substr(directory_.size()));
    // A path that has no UTF-8 form counts as outside the archive and so goes to the wrapped file
    // system.
    if (!rest) return std::nullopt;
    return ResolvedPath(*rest);
}

std::optional<ArchiveEntry> ArchiveFileSystem::Find(const std::string& path) const {
    const std::optional<std::string> relative = Relative(path);
    if (!relative) return std::nullopt;
    return archive_.Entry(*relative);
}

std::optional<std::vector<ArchiveEntry>> ArchiveFileSystem::Listed(const std::string& directory) const {
    const std::optional<std::string> relative = Relative(directory);
    // Asked before the entries are taken, so that callers can tell a directory the archive lacks
    // from one it merely has nothing to list for.
    if (!relative || !archive_.IsDirectory(*relative)) return std::nullopt;
    return archive_.Entries(*relative);
}

bool ArchiveFileSystem::HoldsFile(const std::string& path) const {
    const auto entry = Find(path);
    return entry && entry->member;
}

int ArchiveFileSystem::FileGetAttr(const std::string& path) {
    if (const auto entry = Find(path)) return entry->member ? sys::AttributeArchive : sys::AttributeDirectory;
    return wrapped_.FileGetAttr(path);
}

bool ArchiveFileSystem::DirectoryExists(const std::string& path) {
    // A member answers false here even if the wrapped file system has a directory of that name.
    if (const auto entry = Find(path)) return !entry->member;
    return wrapped_.DirectoryExists(path);
}

std::vector<sys::FoundEntry> ArchiveFileSystem::FindEntries(const std::string& pattern) {
    std::vector<sys::FoundEntry> entries = wrapped_.FindEntries(pattern);
    const std::size_t cut = pattern.find_last_of('\\') + 1;
    const std::string name = pattern.substr(cut);
    if (name == "*" || name == "*.*") {
        if (const auto archived = Listed(pattern.substr(0, cut))) Merge(entries, *archived, Entry);
    } else if (name.find_first_of("*?") == std::string::npos) {
        if (const auto entry = Find(pattern)) Merge(entries, {*entry}, Entry);
    }
    return entries;
}

bool ArchiveFileSystem::FindFile(const std::string& name, sys::FoundFile& found) {
    const auto entry = Find(name);
    if (!entry) return wrapped_.FindFile(name, found);
    found = Described(*entry);
    return true;
}

bool ArchiveFileSystem::ListDirectory(const std::string& directory, std::vector<sys::FoundFile>& entries) {
    const auto archived = Listed(directory);
    if (!archived) return wrapped_.ListDirectory(directory, entries);
    std::vector<sys::FoundFile> beside;
    // The directory may exist in the archive alone, so a failed listing counts as an empty one,
    // and clear drops whatever it had already added.
    if (!wrapped_.ListDirectory(directory, beside)) beside.clear();
    Merge(beside, *archived, Described);
    entries = std::move(beside);
    return true;
}

std::unique_ptr<sys::FileReader> ArchiveFileSystem::OpenReader(const std::string& path) {
    // A directory of the archive gives null at once, without asking the wrapped file system.
    if (const auto entry = Find(path)) return entry->member ? archive_.OpenMember(*entry->member) : nullptr;
    if (SameText(path, setupPath_)) return StubAlone(wrapped_.OpenReader(path), archive_.Layout());
    return wrapped_.OpenReader(path);
}

std::unique_ptr<sys::InputFile> ArchiveFileSystem::OpenInput(const std::string& path, std::string& errorText) {
    const auto entry = Find(path);
    // Unlike in OpenReader, a directory of the archive goes to the wrapped file system too. When a
    // member is found, errorText stays as the caller passed it.
    if (!entry || !entry->member) return wrapped_.OpenInput(path, errorText);
    return std::make_unique<MemberInput>(archive_.OpenMember(*entry->member));
}

}  // namespace orvo::archive
