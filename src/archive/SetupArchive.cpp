#include "archive/SetupArchive.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "archive/Crc32.h"
#include "archive/Inflater.h"
#include "archive/MemberNames.h"
#include "archive/SetupFormat.h"
#include "util/Utf8Text.h"
#include "platform/Errors.h"
#include "platform/sys/AnsiNames.h"
#include "util/OrvoFileAndShellUtil.h"

namespace orvo::archive {

namespace {

constexpr std::size_t ChunkSize = 1u << 20;  // the archive's check reads a MiB at a time
constexpr std::uint16_t EncryptedFlag = 1u << 0;
constexpr std::uint16_t DataDescriptorFlag = 1u << 3;
constexpr std::int64_t SecondsFrom1601To1899 = 9435312000;  // to 30 December 1899, where DOS dates count from
constexpr std::int64_t SecondsFrom1601To1970 = 11644473600;
constexpr std::int64_t FileTimeStepsPerSecond = 10000000;

std::uint16_t Le16(const unsigned char* bytes) { return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8); }
std::uint32_t Le32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(Le16(bytes)) | static_cast<std::uint32_t>(Le16(bytes + 2)) << 16;
}

bool ReadBytes(const ReadAt& readAt, std::uint64_t offset, std::vector<unsigned char>& bytes, std::size_t size) {
    bytes.resize(size);
    return size == 0 || readAt(offset, bytes.data(), size);
}

// The end-of-central-directory record's offset: the record ends the archive, its comment being
// ours and the CRC-32 in it that of every archive byte before the comment.
std::optional<std::uint64_t> FindEndRecord(const ReadAt& readAt, std::uint64_t start, std::uint64_t end) {
    const std::size_t shortest = EndOfCentralDirectorySize + SetupCommentPrefix.size() + SetupCommentDigits;
    for (std::size_t padding = 0; padding < SetupFileAlignment; ++padding) {
        const std::size_t recordSize = shortest + padding;
        if (end - start < recordSize) break;
        std::vector<unsigned char> record;
        const std::uint64_t at = end - recordSize;
        if (!ReadBytes(readAt, at, record, recordSize)) return std::nullopt;
        if (Le32(record.data()) != EndOfCentralDirectorySignature) continue;
        if (Le16(record.data() + 20) != recordSize - EndOfCentralDirectorySize) continue;
        return at;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> CommentCrc(const ReadAt& readAt, std::uint64_t record, std::uint64_t end) {
    std::vector<unsigned char> comment;
    const std::uint64_t start = record + EndOfCentralDirectorySize;
    if (!ReadBytes(readAt, start, comment, static_cast<std::size_t>(end - start))) return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(comment.data()), comment.size());
    if (!text.starts_with(SetupCommentPrefix)) return std::nullopt;
    std::uint32_t crc = 0;
    const std::string_view digits = text.substr(SetupCommentPrefix.size(), SetupCommentDigits);
    for (const char digit : digits) {
        const bool decimal = digit >= '0' && digit <= '9';
        if (!decimal && !(digit >= 'A' && digit <= 'F')) return std::nullopt;
        crc = crc << 4 | static_cast<std::uint32_t>(decimal ? digit - '0' : digit - 'A' + 10);
    }
    const std::string_view padding = text.substr(SetupCommentPrefix.size() + SetupCommentDigits);
    if (padding.find_first_not_of(' ') != std::string_view::npos) return std::nullopt;
    return crc;
}

bool ArchiveCrcMatches(const ReadAt& readAt, std::uint64_t start, std::uint64_t commentStart, std::uint32_t expected) {
    std::vector<unsigned char> chunk;
    std::uint32_t crc = 0;
    for (std::uint64_t at = start; at < commentStart;) {
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(ChunkSize, commentStart - at));
        if (!ReadBytes(readAt, at, chunk, size)) return false;
        crc = Crc32(crc, chunk.data(), size);
        at += size;
    }
    return crc == expected;
}

// Signing pads the exe with zeros to a multiple of 8 bytes before its certificate table: such
// bytes after a plain installer's own are no archive.
bool IsSigningPadding(const ReadAt& readAt, const PeLayout& layout, std::uint64_t start, std::uint64_t end) {
    if (layout.certificateSize == 0 || end - start >= SetupFileAlignment) return false;
    std::vector<unsigned char> padding;
    return ReadBytes(readAt, start, padding, static_cast<std::size_t>(end - start)) &&
           std::all_of(padding.begin(), padding.end(), [](unsigned char byte) { return byte == 0; });
}

// The name is plain ASCII, or UTF-8 under flag bit 11.
bool IsEncodedAsFlagged(std::string_view name, std::uint16_t flags) {
    return IsAscii(name) || ((flags & Utf8NameFlag) != 0 && IsUtf8(name));
}

sys::FileTime FromUnixSeconds(std::int64_t seconds) {
    return static_cast<sys::FileTime>((seconds + SecondsFrom1601To1970) * FileTimeStepsPerSecond);
}

sys::FileTime FromDosTime(std::uint16_t date, std::uint16_t time) {
    const auto seconds = std::llround(DosDateTimeToDateTime(date, time) * 86400.0);
    return static_cast<sys::FileTime>((seconds + SecondsFrom1601To1899) * FileTimeStepsPerSecond);
}

// The member's time: the extended timestamp's when an extra field carries one, else its DOS
// date and time, which the archive holds in UTC.
std::optional<sys::FileTime> MemberTime(const unsigned char* extra, std::size_t size, std::uint16_t dosDate,
                                        std::uint16_t dosTime) {
    for (std::size_t at = 0; at < size;) {
        if (size - at < 4) return std::nullopt;
        const std::uint16_t tag = Le16(extra + at);
        const std::size_t fieldSize = Le16(extra + at + 2);
        if (size - at - 4 < fieldSize) return std::nullopt;
        const unsigned char* field = extra + at + 4;
        if (tag == ExtendedTimestampTag && fieldSize >= 5 && (field[0] & ExtendedTimestampModified) != 0)
            return FromUnixSeconds(static_cast<std::int32_t>(Le32(field + 1)));
        at += 4 + fieldSize;
    }
    return FromDosTime(dosDate, dosTime);
}

// Where a member's stored bytes start, when its local header agrees with the central one.
std::optional<std::uint64_t> CheckLocalHeader(const ReadAt& readAt, std::uint64_t header, const unsigned char* central,
                                              std::string_view name, std::uint64_t limit) {
    std::vector<unsigned char> local;
    if (limit - header < LocalHeaderSize || !ReadBytes(readAt, header, local, LocalHeaderSize)) return std::nullopt;
    const std::size_t nameSize = Le16(local.data() + 26);
    const std::size_t extraSize = Le16(local.data() + 28);
    // Flags, method, time, CRC-32 and sizes: the local header's bytes 6 to 25 are the central's 8 to 27.
    if (Le32(local.data()) != LocalHeaderSignature || !std::equal(local.begin() + 6, local.begin() + 26, central + 8) ||
        nameSize != name.size())
        return std::nullopt;
    const std::uint64_t data = header + LocalHeaderSize + nameSize + extraSize;
    std::vector<unsigned char> localName;
    if (data > limit || !ReadBytes(readAt, header + LocalHeaderSize, localName, nameSize) ||
        !std::equal(localName.begin(), localName.end(), name.begin(), name.end(),
                    [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }))
        return std::nullopt;
    return data;
}

// The members the central directory lists, each checked against its local header, its bytes
// within the archive before the directory; nothing when any of it is wrong.
std::optional<std::vector<ArchiveMember>> ReadMembers(const ReadAt& readAt, std::uint64_t start, std::uint64_t directory,
                                                      const std::vector<unsigned char>& entries, std::size_t count) {
    std::vector<ArchiveMember> members;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;  // each member's header and bytes
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (entries.size() - at < CentralHeaderSize) return std::nullopt;
        const unsigned char* central = entries.data() + at;
        const std::size_t nameSize = Le16(central + 28);
        const std::size_t extraSize = Le16(central + 30);
        const std::size_t commentSize = Le16(central + 32);
        if (Le32(central) != CentralHeaderSignature || entries.size() - at - CentralHeaderSize < nameSize + extraSize + commentSize)
            return std::nullopt;
        ArchiveMember member;
        const std::uint16_t flags = Le16(central + 8);
        member.method = Le16(central + 10);
        member.crc = Le32(central + 16);
        member.storedSize = Le32(central + 20);
        member.size = Le32(central + 24);
        member.name.assign(reinterpret_cast<const char*>(central + CentralHeaderSize), nameSize);
        const std::uint64_t header = Le32(central + 42);
        const std::optional<sys::FileTime> time =
            MemberTime(central + CentralHeaderSize + nameSize, extraSize, Le16(central + 14), Le16(central + 12));
        const bool storedAsIs = member.method == MethodStored && member.storedSize == member.size;
        if ((flags & (EncryptedFlag | DataDescriptorFlag)) != 0 || (!storedAsIs && member.method != MethodDeflated) ||
            Le16(central + 34) != 0 || !time || NameFault(member.name) || !IsEncodedAsFlagged(member.name, flags) ||
            header < start || header >= directory)
            return std::nullopt;
        member.lastWrite = *time;
        const std::optional<std::uint64_t> data = CheckLocalHeader(readAt, header, central, member.name, directory);
        if (!data || directory - *data < member.storedSize) return std::nullopt;
        member.data = *data;
        spans.emplace_back(header, *data + member.storedSize);
        members.push_back(std::move(member));
        at += CentralHeaderSize + nameSize + extraSize + commentSize;
    }
    if (at != entries.size()) return std::nullopt;
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i)
        if (spans[i].first < spans[i - 1].second) return std::nullopt;  // members that share bytes
    return members;
}

// Gives each member its name as the installer takes it, in its ANSI code page; a member whose
// name has no form there could be named by no script and is left out, with its key.
void KeepNameable(std::vector<ArchiveMember>& members, std::vector<std::string>& keys) {
    std::vector<ArchiveMember> nameable;
    std::vector<std::string> nameableKeys;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (!IsAscii(members[i].name)) {
            std::optional<std::string> name = sys::AnsiFromUtf8(members[i].name);
            if (!name) continue;
            members[i].name = std::move(*name);
        }
        nameable.push_back(std::move(members[i]));
        nameableKeys.push_back(std::move(keys[i]));
    }
    members = std::move(nameable);
    keys = std::move(nameableKeys);
}

// Reads a member's stored bytes, in chunks, up to their end.
class StoredBytes {
public:
    StoredBytes(ReadAt readAt, const ArchiveMember& member)
        : readAt_(std::move(readAt)), next_(member.data), end_(member.data + member.storedSize) {}

    std::ptrdiff_t Read(unsigned char* buffer, std::size_t size) {
        if (failed_) return -1;
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(size, end_ - next_));
        failed_ = count != 0 && !readAt_(next_, buffer, count);
        if (failed_) return -1;
        next_ += count;
        return static_cast<std::ptrdiff_t>(count);
    }
    // A read of the setup file failed: the file, not the member, is at fault.
    bool Failed() const { return failed_; }

private:
    ReadAt readAt_;
    std::uint64_t next_, end_;
    bool failed_ = false;
};

// A member's bytes, each read filling the caller's buffer up to the member's size, so that
// a read gives fewer bytes than asked for only at the member's end, as a file on a disk
// does. The read that reaches the last byte checks the member whole before it hands it out:
// the count the stream gives and, for a deflated member, its CRC-32. A member that fails
// either is damaged (DamagedSetupError); a read of the setup file that fails returns -1.
class MemberReader final : public sys::FileReader {
public:
    MemberReader(ReadAt readAt, const ArchiveMember& member) : member_(member), stored_(std::move(readAt), member) {
        if (member.method == MethodDeflated)
            inflater_.emplace([this](unsigned char* buffer, std::size_t size) { return stored_.Read(buffer, size); });
    }

    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, member_.size - count_));
        for (std::size_t filled = 0; filled < wanted;) {
            const std::ptrdiff_t got = FromStream(buffer + filled, wanted - filled);
            if (got <= 0) return Unreadable();
            filled += static_cast<std::size_t>(got);
        }
        count_ += wanted;
        // What the inflater gives is held to the member's CRC-32. Stored bytes are those the
        // archive's CRC-32 covered when it was opened (the running exe's file cannot change),
        // and a second pass over them would cost a large setup a tenth of its copying time.
        if (inflater_) crc_ = Crc32(crc_, buffer, wanted);
        if (count_ == member_.size && !EndsWhole()) return Unreadable();
        return static_cast<std::ptrdiff_t>(wanted);
    }

    sys::FileTime LastWriteTime() const override { return member_.lastWrite; }
    std::uint64_t Size() const override { return member_.size; }

private:
    std::ptrdiff_t FromStream(char* buffer, std::size_t size) {
        return inflater_ ? inflater_->Read(buffer, size) : stored_.Read(reinterpret_cast<unsigned char*>(buffer), size);
    }

    // At the member's size: its stream gives nothing more and its CRC-32 is right. (A stored
    // member's bytes end there: the archive's check held its stored size to its size.)
    bool EndsWhole() {
        if (!inflater_) return true;
        char beyond = 0;
        return inflater_->Read(&beyond, 1) == 0 && crc_ == member_.crc;
    }

    // The stream failed, ended early or went on: -1 when a read of the setup file failed (the
    // file is at fault, as any file on a disk may be), else the member is damaged.
    std::ptrdiff_t Unreadable() const {
        if (stored_.Failed()) return -1;
        throw DamagedSetupError();
    }

    const ArchiveMember& member_;
    StoredBytes stored_;
    std::optional<Inflater> inflater_;
    std::uint64_t count_ = 0;
    std::uint32_t crc_ = 0;
};

// The directories that a name implies: each of its parts but the last, with those before it.
void AddDirectories(const std::string& name, std::vector<std::string>& directories) {
    for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
        directories.push_back(name.substr(0, slash));
}

// The part of a name at index (0 for the first): parts are separated by '/', which no
// double-byte character of an ANSI code page holds as its second byte.
std::string PartOf(std::string_view name, std::size_t index) {
    std::size_t start = 0;
    for (; index != 0; --index) start = name.find('/', start) + 1;
    return std::string(name.substr(start, name.find('/', start) - start));
}

std::size_t Depth(std::string_view name) { return static_cast<std::size_t>(std::count(name.begin(), name.end(), '/')); }

}  // namespace

SetupArchive::Opened SetupArchive::Open(ReadAt readAt, std::uint64_t fileSize) {
    const std::optional<PeLayout> layout = ReadPeLayout(readAt, fileSize);
    if (!layout) return {Kind::Damaged, nullptr};
    const std::uint64_t start = layout->overlayStart;
    const std::uint64_t end = ArchiveEnd(*layout, fileSize);
    if (start >= end || IsSigningPadding(readAt, *layout, start, end)) return {Kind::NotSetup, nullptr};

    const std::optional<std::uint64_t> record = FindEndRecord(readAt, start, end);
    std::vector<unsigned char> fields;
    if (!record || !ReadBytes(readAt, *record, fields, EndOfCentralDirectorySize)) return {Kind::Damaged, nullptr};
    const std::optional<std::uint32_t> crc = CommentCrc(readAt, *record, end);
    const std::size_t count = Le16(fields.data() + 10);
    const std::uint64_t directorySize = Le32(fields.data() + 12);
    const std::uint64_t directory = Le32(fields.data() + 16);
    std::vector<unsigned char> entries;
    if (!crc || Le32(fields.data() + 4) != 0 || Le16(fields.data() + 8) != count || directory < start ||
        directory > *record || *record - directory != directorySize ||
        !ArchiveCrcMatches(readAt, start, *record + EndOfCentralDirectorySize, *crc) ||
        !ReadBytes(readAt, directory, entries, static_cast<std::size_t>(directorySize)))
        return {Kind::Damaged, nullptr};
    std::optional<std::vector<ArchiveMember>> members = ReadMembers(readAt, start, directory, entries, count);
    if (!members) return {Kind::Damaged, nullptr};
    std::vector<std::string> keys;
    for (const ArchiveMember& member : *members) keys.push_back(NameKey(member.name));
    std::vector<std::string> sortedKeys = keys;
    std::sort(sortedKeys.begin(), sortedKeys.end());
    // Two members Windows takes for one name, or a member named as a directory.
    if (FindNameClash(sortedKeys)) return {Kind::Damaged, nullptr};
    // Each member at its key's place, the keys being unique.
    std::vector<ArchiveMember> sortedMembers(members->size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto place = std::lower_bound(sortedKeys.begin(), sortedKeys.end(), keys[i]) - sortedKeys.begin();
        sortedMembers[static_cast<std::size_t>(place)] = std::move((*members)[i]);
    }
    KeepNameable(sortedMembers, sortedKeys);

    std::unique_ptr<SetupArchive> archive(new SetupArchive(std::move(readAt), *layout));
    archive->members_ = std::move(sortedMembers);
    archive->memberKeys_ = std::move(sortedKeys);
    for (const std::string& key : archive->memberKeys_) AddDirectories(key, archive->directoryKeys_);
    std::sort(archive->directoryKeys_.begin(), archive->directoryKeys_.end());
    archive->directoryKeys_.erase(std::unique(archive->directoryKeys_.begin(), archive->directoryKeys_.end()),
                                  archive->directoryKeys_.end());
    return {Kind::Setup, std::move(archive)};
}

const ArchiveMember* SetupArchive::Member(std::string_view name) const {
    const std::string key = NameKey(name);
    const auto found = std::lower_bound(memberKeys_.begin(), memberKeys_.end(), key);
    if (found == memberKeys_.end() || *found != key) return nullptr;
    return &members_[static_cast<std::size_t>(found - memberKeys_.begin())];
}

bool SetupArchive::IsDirectory(std::string_view name) const {
    return name.empty() || std::binary_search(directoryKeys_.begin(), directoryKeys_.end(), NameKey(name));
}

std::optional<ArchiveEntry> SetupArchive::Entry(std::string_view name) const {
    if (name.empty()) return std::nullopt;
    if (const ArchiveMember* member = Member(name)) return ArchiveEntry{PartOf(member->name, Depth(name)), member};
    if (!IsDirectory(name)) return std::nullopt;
    // The directory under the name its first member gives it.
    const auto first = std::lower_bound(memberKeys_.begin(), memberKeys_.end(), NameKey(name) + '/');
    const ArchiveMember& member = members_[static_cast<std::size_t>(first - memberKeys_.begin())];
    return ArchiveEntry{PartOf(member.name, Depth(name)), nullptr};
}

std::vector<ArchiveEntry> SetupArchive::Entries(std::string_view directory) const {
    const std::string prefix = directory.empty() ? std::string{} : NameKey(directory) + '/';
    const std::size_t depth = Depth(prefix);
    std::vector<ArchiveEntry> entries;
    std::string_view lastDirectory;  // the key's part of the last directory listed
    const auto first = std::lower_bound(memberKeys_.begin(), memberKeys_.end(), prefix);
    for (auto key = first; key != memberKeys_.end() && key->starts_with(prefix); ++key) {
        const ArchiveMember& member = members_[static_cast<std::size_t>(key - memberKeys_.begin())];
        const std::size_t slash = key->find('/', prefix.size());
        if (slash == std::string::npos) {
            entries.push_back({PartOf(member.name, depth), &member});
        } else if (const std::string_view part = std::string_view(*key).substr(prefix.size(), slash - prefix.size());
                   part != lastDirectory) {
            entries.push_back({PartOf(member.name, depth), nullptr});
            lastDirectory = part;
        }
    }
    return entries;
}

std::unique_ptr<sys::FileReader> SetupArchive::OpenMember(const ArchiveMember& member) const {
    return std::make_unique<MemberReader>(readAt_, member);
}

}  // namespace orvo::archive
