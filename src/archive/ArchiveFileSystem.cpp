#include "archive/ArchiveFileSystem.h"

#include <algorithm>

#include "archive/StubReader.h"
#include "platform/Errors.h"
#include "util/OrvoStringUtil.h"

namespace orvo::archive {

namespace {

// A member's bytes as the script reader takes them.
class MemberInput final : public sys::InputFile {
public:
    explicit MemberInput(std::unique_ptr<sys::FileReader> member) : member_(std::move(member)) {}

    std::size_t Read(char* buffer, std::size_t size) override {
        const std::ptrdiff_t got = member_->Read(buffer, size);
        if (got < 0) throw InOutError("The setup file is damaged.", 0);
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

ArchiveFileSystem::ArchiveFileSystem(sys::FileSystem& wrapped, const std::string& setupPath, const SetupArchive& archive)
    : wrapped_(wrapped),
      setupPath_(setupPath),
      directory_(setupPath.substr(0, setupPath.find_last_of('\\') + 1)),
      archive_(archive) {}

std::optional<std::string> ArchiveFileSystem::Relative(const std::string& path) const {
    if (directory_.empty() || !StartsWithText(path, directory_)) return std::nullopt;
    std::vector<std::string_view> parts;
    const std::string_view rest = std::string_view(path).substr(directory_.size());
    for (std::size_t start = 0; start <= rest.size();) {
        const std::size_t end = std::min(rest.find_first_of("\\/", start), rest.size());
        const std::string_view part = rest.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string relative;
    for (const std::string_view part : parts) (relative.empty() ? relative : relative += '/') += part;
    return relative;
}

std::optional<ArchiveEntry> ArchiveFileSystem::Find(const std::string& path) const {
    const std::optional<std::string> relative = Relative(path);
    if (!relative || relative->empty()) return std::nullopt;
    // The name as the archive stores it, whatever the case path gives it in.
    if (const ArchiveMember* member = archive_.Member(*relative))
        return ArchiveEntry{member->name.substr(member->name.find_last_of('/') + 1), member};
    if (!archive_.IsDirectory(*relative)) return std::nullopt;
    const std::size_t slash = relative->find_last_of('/');
    const std::string name = relative->substr(slash + 1);
    for (ArchiveEntry& entry : archive_.Entries(slash == std::string::npos ? std::string{} : relative->substr(0, slash)))
        if (SameText(entry.name, name)) return std::move(entry);
    return std::nullopt;
}

std::optional<std::vector<ArchiveEntry>> ArchiveFileSystem::Listed(const std::string& directory) const {
    const std::optional<std::string> relative = Relative(directory);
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
    if (!wrapped_.ListDirectory(directory, beside)) beside.clear();
    Merge(beside, *archived, Described);
    entries = std::move(beside);
    return true;
}

std::unique_ptr<sys::FileReader> ArchiveFileSystem::OpenReader(const std::string& path) {
    if (const auto entry = Find(path)) return entry->member ? archive_.OpenMember(*entry->member) : nullptr;
    if (SameText(path, setupPath_)) return StubAlone(wrapped_.OpenReader(path), archive_.Layout());
    return wrapped_.OpenReader(path);
}

std::unique_ptr<sys::InputFile> ArchiveFileSystem::OpenInput(const std::string& path, std::string& errorText) {
    const auto entry = Find(path);
    if (!entry || !entry->member) return wrapped_.OpenInput(path, errorText);
    return std::make_unique<MemberInput>(archive_.OpenMember(*entry->member));
}

}  // namespace orvo::archive
