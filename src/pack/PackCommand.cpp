/*
 * Turns a command line into a finished one-file setup. RunPackCommand parses the arguments into a
 * PackJob and Pack carries it out: it refuses an unsuitable output, lists the folder, checks the
 * script, chooses the stub and writes. Nothing is written before the script has passed or --force
 * has overruled the findings. The setup grows under a temporary name and takes its final one only
 * after it has been read back. The steps report failure by throwing, and RunPackCommand turns that
 * into a message and the exit code.
 */
#include "pack/PackCommand.h"

#include <cstdio>
#include <fstream>
#include <optional>

#include "archive/SetupArchive.h"
#include "archive/SetupFormat.h"
#include "check/CheckReport.h"
#include "pack/FolderFiles.h"
#include "pack/PackedNames.h"
#include "pack/PackPaths.h"
#include "pack/SetupWriter.h"
#include "pack/Stub.h"
#include "platform/Errors.h"
#include "platform/sys/AnsiNames.h"
#include "util/OrvoStringUtil.h"
#include "util/WrittenText.h"

namespace orvo::pack {

namespace {

namespace fs = std::filesystem;

constexpr const char* Usage =
    "usage: orvo-pack [--stub STUB] [--codepage N] [--force] -o OUT DIR\n"
    "Packs the installation folder DIR (its install.script or install.scr and every file below\n"
    "it, disk folders included) into the one-file setup OUT: the installer's exe followed by a\n"
    "ZIP archive of the folder. The script is checked first, as orvo-check checks it.\n"
    "  -o OUT       the setup file to write (replaced when it exists)\n"
    "  --stub STUB  the installer's exe the setup starts with; by default orvo-install.exe\n"
    "               beside orvo-pack, else the release build's in the source tree orvo-pack\n"
    "               was built from (build/win32/src/shell/orvo-install.exe)\n"
    "  --codepage N the legacy Windows code page of the setup's users, in which the installer\n"
    "               reads a script that is not UTF-8: 1252 (Western European) unless given,\n"
    "               932 Japanese...\n"
    "  --force      pack even when the check finds something\n"
    "Exit code: 0 packed, 1 the check found something (nothing written), 2 wrong usage, or a\n"
    "file that could not be read or written.\n";

// The script names the installer tries beside itself, in its order.
constexpr const char* ScriptNames[] = {"install.script", "install.scr"};

// stub stays empty when the option is not given, which leaves the choice of the default to
// ChooseStub.
struct PackJob {
    std::optional<std::string> stub;  // as the command line names it
    bool force = false;
    unsigned codePage = WesternCodePage;
    fs::path output;
    fs::path folder;
};

// Gives nothing on wrong usage: an unknown or repeated option, one without its value, a second
// folder, an empty argument, or a missing -o or DIR.
std::optional<PackJob> ParseArguments(const std::vector<std::string>& arguments) {
    PackJob job;
    std::optional<std::string> output;
    std::optional<std::string> folder;
    std::optional<unsigned> codePage;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An option that is the last argument fails this test and falls through to the refusal at
        // the end of the chain.
        const bool valueFollows = i + 1 < arguments.size();
        if (argument == "--force" && !job.force) {
            job.force = true;
        } else if (argument == "-o" && valueFollows && !output) {
            // The value is taken whatever it looks like, so "-o --force" names an output called
            // --force; ++i keeps the loop from reading it again as an argument.
            output = arguments[++i];
        } else if (argument == "--stub" && valueFollows && !job.stub) {
            job.stub = arguments[++i];
        } else if (argument == "--codepage" && valueFollows && !codePage) {
            codePage = CodePageNumber(arguments[++i]);
            if (!codePage) return std::nullopt;
        } else if (!argument.empty() && argument[0] != '-' && !folder) {
            folder = argument;
        } else {
            return std::nullopt;
        }
    }
    if (!output || !folder) return std::nullopt;
    job.codePage = codePage.value_or(WesternCodePage);
    job.output = PathOf(*output);
    job.folder = PathOf(*folder);
    return job;
}

// The setup must not pack itself, nor an earlier one under its name.
void RefuseOutputWithin(const fs::path& folder, const fs::path& output) {
    std::error_code error;
    // The output need not exist yet, so only its existing part is resolved. It is made absolute
    // first, because a relative path with no existing part would stay relative and never compare
    // as lying within the folder. For the folder /work/app, /work/app/../out.exe resolves to
    // /work/out.exe and is accepted.
    const fs::path realOutput = fs::weakly_canonical(fs::absolute(output), error);
    if (!error && IsWithin(fs::canonical(folder), realOutput))
        throw OrvoError(PathText(output) + " lies inside " + PathText(folder) + ": the setup would pack itself");
}

// The script the installer would run: install.script, else install.scr, beside it.
const FolderFile& ScriptOf(const std::vector<FolderFile>& files, const fs::path& folder) {
    // The names form the outer loop because the list is sorted and has install.scr before
    // install.script; looping over the files first would pick the wrong one. Whole relative names
    // are compared, so a script in a subfolder is not taken. The result refers into files, which
    // must outlive it.
    for (const char* scriptName : ScriptNames) {
        for (const FolderFile& file : files) {
            if (SameText(file.name, scriptName)) return file;
        }
    }
    throw OrvoError(PathText(folder) + " holds neither install.script nor install.scr");
}

// Checks the script as the setup's run would read it (its folder stands for the setup's
// directory, where the run finds the members by their names in the job's code page; a member
// cannot be started or opened) and prints
// the report; false when the check found something and the packing is to stop.
bool ScriptPasses(const FolderFile& script, const std::vector<FolderFile>& files, const PackJob& job) {
    // Appending an empty part ends the path with a separator: app becomes app/.
    const fs::path folder = job.folder / "";
    // Converting one letter shows whether this system knows the code page before the script is
    // read with it.
    if (!sys::Utf8FromCodePage("A", job.codePage))
        throw OrvoError("code page " + std::to_string(job.codePage) + " is unknown here");
    const PackedNames packed(files);
    const check::CheckReport report =
        check::CheckScriptFile(NativeText(folder / PathOf(script.name)), job.codePage, NativeText(folder), check::Shipping::OneFile,
                               [&packed](const std::string& name) { return packed.Holds(name); });
    // A script that is not found counts as a failure, exit code 2, and --force does not help
    // against it.
    if (report.exitCode == check::CheckScriptNotFound) throw OrvoError(report.error);
    if (report.exitCode == check::CheckPassed) return true;
    for (const std::string& line : report.lines) std::printf("%s\n", line.c_str());
    // The findings are already printed at this point, so --force overrules them without hiding
    // them.
    if (job.force) {
        std::printf("orvo-pack: packing all the same (--force)\n");
        return true;
    }
    std::fprintf(stderr, "orvo-pack: the check found problems: nothing written (--force packs all the same)\n");
    return false;
}

// The setup's file under a temporary name beside it until it is whole; removed when the
// packing fails before that.
class PartFile {
public:
    // The suffix is added to the file name and not as a further path part: out/setup.exe becomes
    // out/setup.exe.orvo-pack-part. Being in the same directory, the file can be renamed without
    // copying it.
    explicit PartFile(const fs::path& output) : output_(output), part_(fs::path(output) += ".orvo-pack-part") {}
    ~PartFile() {
        // The destructor may run while another error is on its way, so a failed removal must not
        // throw.
        std::error_code ignored;
        if (!done_) fs::remove(part_, ignored);
    }
    // A copy would remove the same file a second time, perhaps while it is still being written.
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    const fs::path& Path() const { return part_; }
    void Complete() {
        std::error_code error;
        // An existing setup of this name stays as it was up to this call, which replaces it.
        fs::rename(part_, output_, error);
        if (error)
            throw OrvoError("cannot rename " + PathText(part_) + " to " + PathText(output_) + ": " + error.message());
        // Set only after the rename, so that the destructor still removes the temporary file when
        // the rename fails.
        done_ = true;
    }

private:
    fs::path output_;
    fs::path part_;
    bool done_ = false;
};

// The setup as written, read and checked whole as the setup checks itself at its start: what
// its reader would call damaged is never shipped.
void RefuseWhatDoesNotReadBack(const fs::path& setup) {
    std::ifstream file(setup, std::ios::binary);
    const archive::ReadAt readAt = [&file](std::uint64_t offset, void* buffer, std::size_t size) {
        // A read past the end leaves the stream in a failed state, in which later reads would fail
        // too; each read starts afresh.
        file.clear();
        file.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(file.read(static_cast<char*>(buffer), static_cast<std::streamsize>(size)));
    };
    std::error_code error;
    const std::uint64_t size = fs::file_size(setup, error);
    if (error || !file || archive::SetupArchive::Open(readAt, size).kind != archive::SetupArchive::Kind::Setup)
        throw OrvoError(PathText(setup) + " does not read back as a whole setup");
}

// Writes, reads back and renames, in that order. part is declared before writer, so when something
// throws, writer is destroyed first and closes the file before part removes it, which Windows
// would refuse for an open file.
void WriteSetup(const PackJob& job, const std::string& stub, const std::vector<FolderFile>& files) {
    PartFile part(job.output);
    SetupWriter writer(part.Path());
    writer.WriteStub(stub);
    std::uint64_t plainBytes = 0;
    for (const FolderFile& file : files) {
        const ZipMember& member = writer.AddFile(file.name, file.path, file.unixTime);
        plainBytes += member.plainSize;
        std::printf("  %s %10u -> %10u  %s\n", member.method == archive::MethodStored ? "stored  " : "deflated",
                    member.plainSize, member.packedSize, member.name.c_str());
    }
    // Finish closes the file, which the reading back and the renaming after it rely on.
    const std::uint64_t setupBytes = writer.Finish();
    RefuseWhatDoesNotReadBack(part.Path());
    part.Complete();
    std::printf("orvo-pack: %s: %zu files, %llu bytes in, %llu bytes out (stub %zu bytes, archive %llu bytes)\n",
                PathText(job.output).c_str(), files.size(), static_cast<unsigned long long>(plainBytes),
                static_cast<unsigned long long>(setupBytes), stub.size(),
                static_cast<unsigned long long>(setupBytes - stub.size()));
}

// The order matters: the folder must be known to exist before RefuseOutputWithin resolves it, and
// the stub is looked for only once the script check lets the packing go on.
int Pack(const PackJob& job, const fs::path& program) {
    std::error_code error;
    if (!fs::is_directory(job.folder, error)) throw OrvoError(PathText(job.folder) + " is no folder");
    RefuseOutputWithin(job.folder, job.output);
    const std::vector<FolderFile> files = ListFolderFiles(job.folder);
    if (!ScriptPasses(ScriptOf(files, job.folder), files, job)) return PackScriptFindings;
    const fs::path stubPath = ChooseStub(job.stub, program);
    std::printf("orvo-pack: stub %s\n", PathText(stubPath).c_str());
    WriteSetup(job, ReadStub(stubPath), files);
    return PackDone;
}

}  // namespace

int RunPackCommand(const std::vector<std::string>& arguments, const std::filesystem::path& program) {
    const std::optional<PackJob> job = ParseArguments(arguments);
    if (!job) {
        std::fputs(Usage, stderr);
        return PackFailed;
    }
    try {
        return Pack(*job, program);
    } catch (const std::exception& error) {  // OrvoError, or the C++ library's for memory or a stream
        std::fprintf(stderr, "orvo-pack: %s\n", error.what());
        return PackFailed;
    }
}

}  // namespace orvo::pack
