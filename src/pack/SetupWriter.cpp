/*
 * Writes the stub and, behind it, a ZIP archive into one file. WriteStub comes first, then AddFile
 * for each file, then Finish, because each starts at end_, the offset the step before has left. A
 * member's data is written ahead of its header, since its CRC and sizes are known only when the
 * source has been read. AddFile may read a source several times to find its smallest form, and a
 * CRC or size that differs between readings stops the packing.
 */
#include "pack/SetupWriter.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>

#include "archive/SetupFormat.h"
#include "pack/PackPaths.h"
#include "platform/Errors.h"

namespace orvo::pack {

namespace {

using namespace orvo::archive;

// ZIP's plain headers hold sizes and offsets in 32 bits and the number of members in 16.
constexpr std::uint64_t MostZipValue = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t MostMembers = std::numeric_limits<std::uint16_t>::max();
// The largest file whose deflation is also tried at the smaller memory levels (trials_).
constexpr std::uint64_t LargestTrial = std::uint64_t{8} << 20;

// Callers set errno to 0 before the operation, so that an older error is not given as the reason;
// a stream that fails without setting it yields "unknown reason".
std::string Reason() { return errno != 0 ? std::strerror(errno) : "unknown reason"; }

// Continues a CRC-32 over the next piece: the first call passes 0, each later one the result so
// far.
std::uint32_t Crc(std::uint32_t crc, std::string_view bytes) {
    return static_cast<std::uint32_t>(
        crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Passes size bytes of the stream from its read position to take, one piece of the buffer's
// size at a time, or all of them when size is not given; false when reading failed.
bool ReadPieces(std::istream& stream, std::string& piece, const std::function<void(std::string_view)>& take,
                std::uint64_t size = std::numeric_limits<std::uint64_t>::max()) {
    try {
        while (size > 0 && stream) {
            stream.read(piece.data(), static_cast<std::streamsize>(std::min<std::uint64_t>(size, piece.size())));
            if (stream.bad()) return false;
            const auto got = static_cast<std::size_t>(stream.gcount());
            take(std::string_view(piece.data(), got));
            size -= got;
        }
    } catch (const std::ios_base::failure&) {  // the C++ library's way of telling a read error
        return false;
    }
    // Without a size, the end of the file is the expected way out of the loop.
    return size == 0 || stream.eof();
}

void ReadFile(const std::filesystem::path& source, const std::string& name, std::string& piece,
              const std::function<void(std::string_view)>& take) {
    errno = 0;
    std::ifstream file(source, std::ios::binary);
    if (!file) throw OrvoError("cannot open " + name + ": " + Reason());
    if (!ReadPieces(file, piece, take)) throw OrvoError("cannot read " + name + ": " + Reason());
}

}  // namespace

// A member's bytes as written: the plain file's CRC and size, and how many bytes were written.
struct SetupWriter::Packed {
    std::uint16_t method = MethodDeflated;
    std::uint32_t plainCrc = 0;
    std::uint64_t plainSize = 0;
    std::uint64_t packedSize = 0;
};

SetupWriter::SetupWriter(const std::filesystem::path& path) : path_(path) {
    errno = 0;
    file_.open(path, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file_) Failed("create");
}

void SetupWriter::WriteStub(std::string_view stub) {
    WriteAt(0, stub);
    // Offsets count from the start of the file, stub included: after a stub of 1000 bytes the
    // first member's header is at offset 1000.
    end_ = archiveStart_ = stub.size();
}

const ZipMember& SetupWriter::AddFile(const std::string& name, const std::filesystem::path& source,
                                      std::uint32_t unixTime) {
    if (members_.size() == MostMembers) throw OrvoError("more than 65535 files: too many for a ZIP archive");
    ZipMember member{name, MethodDeflated, 0, 0, 0, unixTime, Offset32(end_)};
    // Leaves a gap for the header, whose length depends only on the name: with an 8-byte name the
    // data starts LocalHeaderSize + 8 bytes after end_.
    const std::uint64_t headerEnd = end_ + LocalHeaderSize + name.size();
    file_.seekp(static_cast<std::streamoff>(headerEnd));
    Packed packed = Deflate(source, name, deflate_, true);
    // The trials cost further readings of the source, so they are kept to files that deflate at
    // all and are not too large.
    if (packed.packedSize < packed.plainSize && packed.plainSize <= LargestTrial)
        packed = DeflateSmallest(source, name, headerEnd, packed);
    // True only for a file that deflating did not shrink, as the trials never make it larger. An
    // empty file is one: its deflate stream still takes 2 bytes against 0, so it is stored.
    if (packed.packedSize >= packed.plainSize) {
        file_.seekp(static_cast<std::streamoff>(headerEnd));
        packed = Store(source, name, packed);
    }
    // packedSize needs no test of its own, as it is at most plainSize here; both casts below
    // therefore lose nothing.
    if (packed.plainSize > MostZipValue) throw OrvoError(name + " is larger than a ZIP archive holds (4 GiB)");
    member.method = packed.method;
    member.crc = packed.plainCrc;
    member.plainSize = static_cast<std::uint32_t>(packed.plainSize);
    member.packedSize = static_cast<std::uint32_t>(packed.packedSize);
    WriteAt(end_, LocalHeader(member));
    end_ = headerEnd + packed.packedSize;
    // Called only for its exception, when the next header or the central directory would start out
    // of range.
    Offset32(end_);
    members_.push_back(std::move(member));
    return members_.back();
}

// Compresses the source once and counts what comes out. With write false the output is only
// counted and the setup's file is not touched, so sizes can be compared at no cost in writing.
SetupWriter::Packed SetupWriter::Deflate(const std::filesystem::path& source, const std::string& name,
                                         RawDeflate& deflater, bool write) {
    Packed packed;
    const RawDeflate::Sink sink = [&](std::string_view bytes) {
        if (write) Put(bytes);
        packed.packedSize += bytes.size();
    };
    ReadFile(source, name, piece_, [&](std::string_view piece) {
        packed.plainCrc = Crc(packed.plainCrc, piece);
        packed.plainSize += piece.size();
        deflater.Feed(piece, false, sink);
    });
    // Ends the stream, which puts out what zlib still holds and makes the deflater ready for its
    // next file.
    deflater.Feed({}, true, sink);
    return packed;
}

// Measures the source at each trial level and, if one beats the result already in the file,
// deflates once more at the best of them, writing over that result from at on.
SetupWriter::Packed SetupWriter::DeflateSmallest(const std::filesystem::path& source, const std::string& name,
                                                 std::uint64_t at, Packed packed) {
    RawDeflate* smallest = nullptr;
    for (RawDeflate& trial : trials_) {
        const Packed tried = Deflate(source, name, trial, false);
        if (tried.plainCrc != packed.plainCrc || tried.plainSize != packed.plainSize)
            throw OrvoError(name + " changed while it was packed");
        // On a tie the earlier result stands, which may spare the rewriting.
        if (tried.packedSize < packed.packedSize) {
            smallest = &trial;
            packed = tried;
        }
    }
    // The bytes already in the file are the smallest and stay.
    if (!smallest) return packed;
    file_.seekp(static_cast<std::streamoff>(at));
    const Packed written = Deflate(source, name, *smallest, true);
    if (written.plainCrc != packed.plainCrc || written.packedSize != packed.packedSize)
        throw OrvoError(name + " changed while it was packed");
    return written;
}

// Writes the plain bytes over the deflated ones. The caller has set the write position back to the
// start of the data.
SetupWriter::Packed SetupWriter::Store(const std::filesystem::path& source, const std::string& name,
                                       const Packed& deflated) {
    Packed stored{MethodStored};
    ReadFile(source, name, piece_, [&](std::string_view piece) {
        Put(piece);
        stored.plainCrc = Crc(stored.plainCrc, piece);
        stored.plainSize += piece.size();
    });
    if (stored.plainCrc != deflated.plainCrc || stored.plainSize != deflated.plainSize)
        throw OrvoError(name + " changed while it was packed");
    stored.packedSize = stored.plainSize;
    return stored;
}

// Adds the central directory, its end record and the comment, and gives the file's final size.
std::uint64_t SetupWriter::Finish() {
    const std::uint64_t centralStart = end_;
    for (const ZipMember& member : members_) Append(CentralHeader(member));
    // The end record states the comment's length, so that length is worked out before either is
    // written, from the size the file will have with the record.
    const std::size_t commentLength = SetupCommentLength(end_ + EndOfCentralDirectorySize);
    Append(EndOfCentralDirectory(static_cast<std::uint16_t>(members_.size()), Offset32(end_ - centralStart),
                                 Offset32(centralStart), static_cast<std::uint16_t>(commentLength)));
    // The CRC is taken before the comment is appended, so it covers the archive from its first
    // header through the end record but not the comment that carries it.
    Append(SetupComment(ArchiveCrc(), commentLength));
    errno = 0;
    // Closing writes out what is still buffered, so a full disk may show only here.
    file_.close();
    if (!file_) Failed("write");
    // A member stored after its deflated bytes came out longer leaves those bytes' tail behind
    // the end when nothing later covers it.
    std::error_code error;
    // A member deflated again at a better memory level leaves such a tail too.
    std::filesystem::resize_file(path_, end_, error);
    if (error) throw OrvoError("cannot write " + PathText(path_) + ": " + error.message());
    return end_;
}

std::uint32_t SetupWriter::ArchiveCrc() {
    std::uint32_t crc = 0;
    errno = 0;
    // The CRC is read from the file itself, so buffered bytes have to be written out first.
    file_.flush();
    file_.seekg(static_cast<std::streamoff>(archiveStart_));
    if (!file_ || !ReadPieces(
                      file_, piece_, [&](std::string_view piece) { crc = Crc(crc, piece); }, end_ - archiveStart_))
        Failed("read back");
    return crc;
}

void SetupWriter::WriteAt(std::uint64_t offset, std::string_view bytes) {
    // Every write through here sets its position, which also lets writing follow ArchiveCrc's
    // reading on the same stream.
    file_.seekp(static_cast<std::streamoff>(offset));
    Put(bytes);
}

void SetupWriter::Put(std::string_view bytes) {
    errno = 0;
    file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file_) Failed("write");
}

void SetupWriter::Append(std::string_view bytes) {
    WriteAt(end_, bytes);
    end_ += bytes.size();
}

void SetupWriter::Failed(const std::string& doing) const {
    throw OrvoError("cannot " + doing + " " + PathText(path_) + ": " + Reason());
}

std::uint32_t SetupWriter::Offset32(std::uint64_t offset) const {
    if (offset > MostZipValue) throw OrvoError("the setup would pass 4 GiB, more than a ZIP archive holds");
    return static_cast<std::uint32_t>(offset);
}

}  // namespace orvo::pack
