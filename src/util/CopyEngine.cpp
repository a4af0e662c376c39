// The copy engine: a file is copied only when its source is newer than its target. A file that
// replaces a target is written as a temporary file that takes the target's name only when it
// is complete, so that a failed, stopped or killed copy never leaves a broken target in place
// of a whole one; a new file that is left partial is removed by the copy that fails, or by the
// next copy into its directory after a kill.

#include "platform/sys/FileSystem.h"
#include "util/CopyTargets.h"
#include "util/DosStamp.h"
#include "util/KeptAside.h"
#include "util/OrvoFileAndShellUtil.h"
#include "util/SzddExpander.h"
#include "util/SzddFormat.h"

#include <memory>
#include <new>
#include <optional>

namespace orvo {

namespace {

constexpr std::size_t ChunkSize = 256 * 1024;

constexpr const char* CanNotCopyFrom = "Can not copy file from:";
constexpr const char* CanNotCopyTo = "Can not copy file to:";
constexpr const char* CanNotCreate = "Can not create file:";
constexpr const char* CopyWasStopped = "Copy stopped:";

// Days from 1 January 1970 to the date (the civil calendar).
std::int64_t DaysFromCivil(int year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
}

bool IsTooLong(const std::string& path) { return PathLength(path) > MaxCopyPathLength; }

// Where the copy writes the target's bytes, removed unless it is finished. A target that does
// not exist yet is written straight under its name (the command's journal knows it until it
// is whole); any other is written in a new file in the work folder (a scratch folder in the
// target's directory, or that directory itself) that replaces the target only when it is
// complete.
//
// With a source's date, the copy replaces only a file older than the source, as that file stands
// when it is written, not as the directory's listing showed it: the user may have saved one there
// since. A newer one is passed over, and told as standing (outcome.targetStood).
class TargetFile {
public:
    TargetFile(const std::string& target, CopyTargets& targets, std::optional<double> sourceDate, CopyOutcome& outcome)
        : target_(target), targets_(targets), sourceDate_(sourceDate), outcome_(outcome) {
        if (targets.WritesStraight(target)) {
            bool nameTaken = false;
            writer_ = sys::FileWriter::CreateNew(target, nameTaken);
            if (writer_) {
                path_ = target;
                straight_ = true;
                return;
            }
            targets.Settled(target);
            if (!nameTaken || !SourceNewerThanStanding()) return;  // else it is replaced below
        }
        CreateTemporary(targets.WorkFolder(target));
    }
    ~TargetFile() {
        if (path_.empty() || finished_) return;
        writer_.reset();
        const bool removed = sys::DeleteFileA(path_);
        if (straight_ && removed) targets_.Settled(target_);
    }
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    explicit operator bool() const { return writer_ != nullptr; }
    bool Write(const char* bytes, std::size_t size) {
        written_ += size;
        return writer_->Write(bytes, size);
    }

    // Closes the file with the given last-write time; a temporary file then replaces the target.
    bool Finish(sys::FileTime lastWrite) {
        const bool closed = writer_->SetLastWriteTime(lastWrite) && writer_->Close();
        writer_.reset();
        finished_ = closed && (straight_ || Replace(UtcDosStamp(lastWrite)));
        if (finished_ && straight_) targets_.Settled(target_);
        return finished_;
    }
    // Where the file the copy replaced waits until the run ends; empty when it is gone.
    const std::string& KeptAs() const { return keptAs_; }

private:
    // The temporary file takes the target's name. A run that keeps what it replaces keeps the
    // old file first (a second name of it, or a rename: no byte copied), and replaces no file it
    // could not keep: the copy fails, as for a target that cannot be written. The old file is
    // deleted otherwise. A directory in the target's place stays, and the copy fails as it
    // always did.
    bool Replace(std::uint32_t stamp) {
        if (!SourceNewerThanStanding()) return false;
        KeptAside* keeper = KeptAside::OfRun();
        KeptAside::Kept kept;
        if (keeper && !TargetIsDirectory()) {
            kept = keeper->KeepReplaced(target_, {written_, stamp});
            if (kept.keptAs.empty() && sys::FileGetAttr(target_) != -1) return false;
        }
        const bool replaced = kept.keptAs.empty() || kept.stillInPlace ? sys::MoveFileReplacing(path_, target_)
                                                                        : sys::RenameFile(path_, target_) == 0;
        if (replaced) {
            keptAs_ = kept.keptAs;
        } else if (kept.stillInPlace) {
            keeper->Unkeep(kept.keptAs);
        } else if (!kept.keptAs.empty()) {
            keeper->PutBack(kept.keptAs, target_);
        }
        return replaced;
    }
    // False, and the outcome says passed over, when what stands at the target now is as new as
    // the source; the listing then knows it.
    bool SourceNewerThanStanding() {
        if (!sourceDate_) return true;
        TFileInfo standing;
        GetFileInfo(target_, standing);
        outcome_.targetStood = standing.Found;
        if (!standing.Found || standing.Directory || *sourceDate_ > standing.Date) return true;
        outcome_.result = CopyOutcome::Result::NotNewer;
        targets_.Copied(target_, standing.Date);
        return false;
    }
    // As it stands now, not as the listing showed it: the user may have made a folder of the
    // target's name since, which is never moved aside.
    bool TargetIsDirectory() const {
        const int attributes = sys::FileGetAttr(target_);
        return attributes != -1 && (static_cast<std::uint32_t>(attributes) & sys::AttributeDirectory) != 0;
    }
    void CreateTemporary(const std::string& directory) {
        static unsigned next = 0;
        // Only a name that is taken moves on to the next one: any other failure (access
        // denied, a missing directory, a share gone) fails the same way for every name.
        bool nameTaken = true;
        for (unsigned tries = 0; tries < TemporaryNames && nameTaken; ++tries) {
            path_ = directory + TemporaryName(next++ % TemporaryNames);
            writer_ = sys::FileWriter::CreateNew(path_, nameTaken);
        }
        if (!writer_) path_.clear();
    }

    const std::string& target_;
    CopyTargets& targets_;
    std::optional<double> sourceDate_;  // the copy is one "if newer"
    CopyOutcome& outcome_;
    std::string path_;  // the file written, once created
    std::uint64_t written_ = 0;
    std::unique_ptr<sys::FileWriter> writer_;
    std::string keptAs_;
    bool straight_ = false;
    bool finished_ = false;
};

// The rooms of the last copy, kept for the next one: a heap block of this size is otherwise
// committed and released again around every small file.
std::unique_ptr<char[]> spareChunkRoom;
std::unique_ptr<char[]> spareExpandedRoom;

// A chunk's room, not cleared: every byte is written before it is read. It takes the spare
// room of its kind and gives it back; a copy started while another runs gets one of its own.
struct Buffer {
    Buffer(std::size_t length, std::unique_ptr<char[]>& spare)
        : bytes(spare ? std::move(spare) : std::make_unique_for_overwrite<char[]>(length)), size(length), spare_(spare) {}
    ~Buffer() {
        if (!spare_) spare_ = std::move(bytes);
    }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    std::unique_ptr<char[]> bytes;
    std::size_t size;

private:
    std::unique_ptr<char[]>& spare_;
};

// Reads the next chunk: as much as fits, less only at the end of the file (a file on a disk
// gives all that is asked for when it has it, and a setup's member fills each read as well);
// -1 on a read failure. A damaged member throws, and the run ends as a damaged setup's.
std::ptrdiff_t ReadChunk(sys::FileReader& file, Buffer& buffer) { return file.Read(buffer.bytes.get(), buffer.size); }

// Writes the chunks of the source, the first already in buffer, to the target's file;
// expanded when the first chunk starts with the library's header.
class ChunkCopy {
public:
    ChunkCopy(sys::FileReader& source, TargetFile& target, const CopyProgress& progress)
        : source_(source), target_(target), progress_(progress) {}

    enum class End { Done, ReadFailed, WriteFailed, Stopped };

    End Run(Buffer& buffer, std::size_t size, bool compressed) {
        std::size_t skip = compressed ? SzddHeaderSize : 0;
        if (compressed) expanded_.emplace(SzddExpander::MostExpandedSize(buffer.size), spareExpandedRoom);
        for (;;) {
            const bool atEnd = size < buffer.size;
            if (!Put(buffer, skip, size, atEnd)) return End::WriteFailed;
            if (atEnd) return End::Done;
            if (progress_ && !progress_(written_)) return End::Stopped;
            const std::ptrdiff_t got = ReadChunk(source_, buffer);
            if (got < 0) return End::ReadFailed;
            size = static_cast<std::size_t>(got);
            skip = 0;
        }
    }
    std::uint64_t Written() const { return written_; }

private:
    bool Put(const Buffer& buffer, std::size_t skip, std::size_t size, bool atEnd) {
        if (!expanded_) return Write(buffer.bytes.get(), size);
        const std::size_t length =
            expander_.Expand(std::string_view(buffer.bytes.get() + skip, size - skip), atEnd, expanded_->bytes.get());
        return Write(expanded_->bytes.get(), length);
    }
    bool Write(const char* bytes, std::size_t size) {
        written_ += size;
        return target_.Write(bytes, size);
    }

    sys::FileReader& source_;
    TargetFile& target_;
    const CopyProgress& progress_;
    SzddExpander expander_;
    std::optional<Buffer> expanded_;
    std::uint64_t written_ = 0;
};

// Where a copy tells how it went: the status code and text, and the outcome.
struct CopyReport {
    int& code;
    std::string& text;
    CopyOutcome& outcome;
    bool ifNewer = false;  // a target that stands is replaced only by a newer source

    void Fail(CopyOutcome::Result result, int failure, const char* what, const std::string& path) {
        outcome.result = result;
        code = failure;
        text = std::string(what) + '\r' + path;
    }
    void OutOfMemory(const char* message) {
        outcome.result = CopyOutcome::Result::TargetFailed;
        code = CopyOutOfMemory;
        text = message;
    }
};

constexpr auto SourceFailed = CopyOutcome::Result::SourceFailed;
constexpr auto TargetFailed = CopyOutcome::Result::TargetFailed;

// The expanded size a compressed file's header gives (little-endian).
std::uint64_t SzddExpandedSize(std::string_view header) {
    std::uint32_t expanded = 0;
    for (std::size_t i = szdd::ExpandedSizeOffset + 4; i-- > szdd::ExpandedSizeOffset;) {
        expanded = (expanded << 8) | static_cast<unsigned char>(header[i]);
    }
    return expanded;
}

// The date of a file time as a search of its file tells it.
double DateOf(sys::FileTime time) {
    sys::FoundFile found;
    sys::LocalDosDateTime(time, found);
    return DosDateTimeToDateTime(found.dosDate, found.dosTime);
}

// Copies from an opened source, last written at lastWrite, with the buffer for its chunks.
void CopyOpened(sys::FileReader& source, sys::FileTime lastWrite, Buffer& buffer, const std::string& sourcePath,
                const std::string& target, CopyTargets& targets, CopyReport& report, const CopyProgress& progress) {
    const std::ptrdiff_t got = ReadChunk(source, buffer);
    if (got < 0) return report.Fail(SourceFailed, CopyFailed, CanNotCreate, target);
    const auto size = static_cast<std::size_t>(got);
    const SzddKind kind = ClassifySzddHeader(std::string_view(buffer.bytes.get(), size));
    if (kind == SzddKind::UnknownMethod) return report.Fail(SourceFailed, CopyOpenFailed, CanNotCopyFrom, sourcePath);
    // A target that is a directory is refused when the copy cannot take its name.
    if (IsTooLong(target)) return report.Fail(TargetFailed, CopyOpenFailed, CanNotCopyTo, target);
    TargetFile file(target, targets, report.ifNewer ? std::optional(DateOf(lastWrite)) : std::nullopt, report.outcome);
    if (report.outcome.result == CopyOutcome::Result::NotNewer) return;
    if (!file) return report.Fail(TargetFailed, CopyOpenFailed, CanNotCopyTo, target);
    report.outcome.expanded = kind == SzddKind::Compressed;
    if (report.outcome.expanded) {
        report.outcome.stored = source.Size();
        report.outcome.expandsTo = SzddExpandedSize(std::string_view(buffer.bytes.get(), size));
    }
    try {
        ChunkCopy chunks(source, file, progress);
        switch (chunks.Run(buffer, size, report.outcome.expanded)) {
            case ChunkCopy::End::Done:
                report.outcome.size = chunks.Written();
                break;
            case ChunkCopy::End::ReadFailed:
                return report.Fail(SourceFailed, CopyFailed, CanNotCreate, target);
            case ChunkCopy::End::WriteFailed:
                return report.Fail(TargetFailed, CopyFailed, CanNotCreate, target);
            case ChunkCopy::End::Stopped:
                return report.Fail(CopyOutcome::Result::Stopped, CopyStopped, CopyWasStopped, target);
        }
    } catch (const std::bad_alloc&) {
        return report.OutOfMemory("Out of memory");
    }
    if (!file.Finish(lastWrite)) {
        if (report.outcome.result == CopyOutcome::Result::NotNewer) return;
        return report.Fail(TargetFailed, CopyOpenFailed, CanNotCopyTo, target);
    }
    report.outcome.result = CopyOutcome::Result::Copied;
    report.outcome.lastWrite = lastWrite;
    report.outcome.keptAs = file.KeptAs();
}

// Copies from an opened source, with a buffer for its chunks. Its time is asked once: under Wine
// each asking costs a few calls to the system.
void CopyFrom(sys::FileReader& file, sys::FileTime lastWrite, const std::string& source, const std::string& target,
              CopyTargets& targets, CopyReport& report, const CopyProgress& progress) {
    std::optional<Buffer> buffer;
    try {
        buffer.emplace(ChunkSize, spareChunkRoom);
    } catch (const std::bad_alloc&) {
        return report.OutOfMemory("out of memory");
    }
    CopyOpened(file, lastWrite, *buffer, source, target, targets, report, progress);
}

// Copies from a source opened already, or tells that it could not be opened.
void ExpandOpened(const std::unique_ptr<sys::FileReader>& file, const std::string& source, const std::string& target,
                  CopyTargets& targets, CopyReport& report, const CopyProgress& progress) {
    report.code = CopyDone;
    report.text.clear();
    if (!file) return report.Fail(SourceFailed, CopyOpenFailed, CanNotCopyFrom, source);
    CopyFrom(*file, file->LastWriteTime(), source, target, targets, report, progress);
}

// The file opened through the file system; null when it cannot be, or its path is too long.
std::unique_ptr<sys::FileReader> OpenedFrom(sys::FileSystem& files, const std::string& path) {
    return IsTooLong(path) ? nullptr : files.OpenReader(path);
}

void Expand(const std::string& source, const std::string& target, CopyTargets& targets, CopyReport& report,
            const CopyProgress& progress) {
    ExpandOpened(OpenedFrom(sys::SourceFileSystem(), source), source, target, targets, report, progress);
}

// What a search for name through the file system finds.
void FindIn(sys::FileSystem& files, const std::string& name, TFileInfo& info, std::uint64_t& size) {
    info.Found = false;
    sys::FoundFile found;
    if (!files.FindFile(name, found)) {
        info.Name.clear();
        info.Date = MissingFileDate;
        info.Size = 0;
        size = 0;
        return;
    }
    info.Name = found.name;
    info.Directory = (found.attributes & sys::AttributeDirectory) != 0;
    info.Date = DosDateTimeToDateTime(found.dosDate, found.dosTime);
    info.Size = static_cast<std::int32_t>(static_cast<std::uint32_t>(found.size));
    info.Found = true;
    size = found.size;
}

// Whether the source is to be copied (Copied), or passed over. Dates are compared only
// between two files: a missing target is always copied (whatever the source's date, which DOS
// dates clamp to 1980 as they do a missing file's), and a target that is a directory is
// tried, so that the copy reports it cannot be written.
CopyOutcome::Result CompareSource(const std::string& source, const TFileInfo& targetInfo, TFileInfo& sourceInfo) {
    std::uint64_t size = 0;
    GetSourceInfo(source, sourceInfo, size);
    if (!sourceInfo.Found) return CopyOutcome::Result::NoSource;
    if (!targetInfo.Found || targetInfo.Directory || sourceInfo.Date > targetInfo.Date) return CopyOutcome::Result::Copied;
    return CopyOutcome::Result::NotNewer;
}

// The source is opened before it is looked at when nothing stands at the target: it is then
// copied if it opens, and the open file tells its date (its name is looked up once, not twice).
// Where a target stands most sources are not newer, and a lookup costs less than an open.
std::unique_ptr<sys::FileReader> OpenedForNewTarget(const std::string& source, const TFileInfo& targetInfo) {
    return targetInfo.Found ? nullptr : OpenedFrom(sys::SourceFileSystem(), source);
}

}  // namespace

double DosDateTimeToDateTime(std::uint16_t date, std::uint16_t time) {
    const int year = 1980 + (date >> 9);
    const unsigned month = (date >> 5) & 15u;
    const unsigned day = date & 31u;
    const unsigned seconds = (time >> 11) * 3600u + ((time >> 5) & 63u) * 60u + (time & 31u) * 2u;
    const std::int64_t days = DaysFromCivil(year, month, day) - DaysFromCivil(1899, 12, 30);
    return static_cast<double>(days) + seconds / 86400.0;
}

void GetFileInfo(const std::string& name, TFileInfo& info) {
    std::uint64_t size = 0;
    GetFileInfo(name, info, size);
}

void GetFileInfo(const std::string& name, TFileInfo& info, std::uint64_t& size) {
    FindIn(sys::ChosenFileSystem(), name, info, size);
}

void GetSourceInfo(const std::string& source, TFileInfo& info, std::uint64_t& size) {
    FindIn(sys::SourceFileSystem(), source, info, size);
}

bool IsNewer(const std::string& source, const std::string& target) {
    TFileInfo targetInfo, sourceInfo;
    GetFileInfo(target, targetInfo);
    return CompareSource(source, targetInfo, sourceInfo) == CopyOutcome::Result::Copied;
}

// A path too long to copy is refused by the copy before its file is looked at, so that the
// refusal is reported rather than taken for a missing file.
void CopyIfNewer(const std::string& source, const std::string& target, int& code, std::string& text,
                 CopyTargets& targets, CopyOutcome& outcome, const CopyProgress& progress) {
    CopyReport report{code, text, outcome, true};
    outcome = {};
    code = CopyDone;
    text.clear();
    TFileInfo sourceInfo;
    CopyOutcome::Result decided = CopyOutcome::Result::Copied;
    if (!IsTooLong(source) && !IsTooLong(target)) {
        TFileInfo targetInfo;
        targets.Find(target, targetInfo);
        outcome.targetStood = targetInfo.Found;
        if (const auto opened = OpenedForNewTarget(source, targetInfo)) {
            const sys::FileTime lastWrite = opened->LastWriteTime();
            CopyFrom(*opened, lastWrite, source, target, targets, report, progress);
            if (outcome.result == CopyOutcome::Result::Copied) targets.Copied(target, DateOf(lastWrite));
            return;
        }
        decided = CompareSource(source, targetInfo, sourceInfo);
    }
    if (decided != CopyOutcome::Result::Copied) {
        outcome.result = decided;
        return;
    }
    Expand(source, target, targets, report, progress);
    if (outcome.result == CopyOutcome::Result::Copied) targets.Copied(target, sourceInfo.Date);
}

void CopyIfNewer(const std::string& source, const std::string& target, int& code, std::string& text,
                 const CopyProgress& progress) {
    CopyTargets lookups(false);
    CopyOutcome outcome;
    CopyIfNewer(source, target, code, text, lookups, outcome, progress);
}

void ExpandFile(const std::string& source, const std::string& target, int& code, std::string& text,
                const CopyProgress& progress) {
    CopyOutcome outcome;
    ExpandFile(OpenedFrom(sys::ChosenFileSystem(), source), source, target, code, text, outcome, progress);
}

void ExpandFile(const std::unique_ptr<sys::FileReader>& source, const std::string& sourceName, const std::string& target,
                int& code, std::string& text, CopyOutcome& outcome, const CopyProgress& progress) {
    CopyTargets beside(false);
    CopyReport report{code, text, outcome};
    ExpandOpened(source, sourceName, target, beside, report, progress);
}

std::uint64_t SizeToCopy(const std::string& source, const std::string& target, CopyTargets& targets) {
    if (IsTooLong(source) || IsTooLong(target)) return 0;
    TFileInfo sourceInfo, targetInfo;
    std::uint64_t size = 0;
    targets.FindSource(source, sourceInfo, size);
    if (!sourceInfo.Found || sourceInfo.Directory) return 0;
    targets.Find(target, targetInfo);
    const bool newer = !targetInfo.Found || targetInfo.Directory || sourceInfo.Date > targetInfo.Date;
    return newer ? size : 0;
}

}  // namespace orvo
