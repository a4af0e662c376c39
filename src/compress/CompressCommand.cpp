/*
 * Turns a command line into one job and compresses its files in turn, each held whole in memory
 * while it is encoded. The arguments are parsed to the end before any file is opened, so wrong
 * usage writes nothing. Each output path comes from the job's options, and the character kept in
 * the header is then worked out from the two paths, not from -r. A file that fails is named on the
 * standard error and the files after it are still tried.
 */
#include "compress/CompressCommand.h"

#include "compress/CompressedName.h"
#include "compress/SzddEncoder.h"
#include "compress/WholeFile.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

namespace orvo {

namespace {

constexpr const char* Usage =
    "usage: orvo-compress [-r] FILE...\n"
    "       orvo-compress -o OUT FILE\n"
    "Compresses each FILE into FILE_ beside it, in the format Windows' LZ expansion library\n"
    "(expand.exe, LZCopy) and orvo-install's copy files expand.\n"
    "  -r      name it as COMPRESS.EXE -r did: the extension's last character replaced\n"
    "          by '_' (notes.exe: notes.ex_); the file keeps the character for expand -r\n"
    "  -o OUT  write the one FILE to OUT\n"
    "Exit code: 0 done, 1 a file could not be read or written, 2 wrong usage.\n";

struct CompressJob {
    bool replaceLast = false;
    std::optional<std::string> output;
    std::vector<std::string> files;
};

// The job the arguments give, or nothing when they are no valid command line.
std::optional<CompressJob> ParseArguments(const std::vector<std::string>& arguments) {
    CompressJob job;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument counts as a file name, while a lone "-" matches no branch and ends as
        // wrong usage.
        if (optionsEnded || argument.empty() || argument[0] != '-') {
            job.files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-r") {
            job.replaceLast = true;
        } else if (argument == "-o" && i + 1 < arguments.size() && !job.output) {
            // The next argument is taken as it stands, even one that begins with "-". A second -o,
            // or one with nothing after it, falls through to wrong usage.
            job.output = arguments[++i];
        } else {
            return std::nullopt;
        }
    }
    const bool oneOutput = job.output.has_value();
    // -o names the output outright, which leaves -r nothing to name and no room for a second file.
    if (job.files.empty() || (oneOutput && (job.files.size() != 1 || job.replaceLast))) return std::nullopt;
    return job;
}

// Two names of one existing file (the same path, or a link to it).
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ignored;
    // The overload with an error code gives false instead of throwing, as when the output does not
    // exist yet.
    return a == b || std::filesystem::equivalent(a, b, ignored);
}

bool CompressFile(const std::string& plainPath, const std::string& compressedPath) {
    std::string content;
    std::string error;
    if (!ReadWholeFile(plainPath, content, error)) {
        std::fprintf(stderr, "orvo-compress: cannot read %s: %s\n", plainPath.c_str(), error.c_str());
        return false;
    }
    if (content.size() > MostSzddContent) {
        std::fprintf(stderr, "orvo-compress: %s is too large: the format holds at most 4 GiB less one byte\n",
                     plainPath.c_str());
        return false;
    }
    // Has to come before the write, which would put the compressed data in place of the source.
    if (SameFile(plainPath, compressedPath)) {
        std::fprintf(stderr, "orvo-compress: %s would replace the file itself\n", compressedPath.c_str());
        return false;
    }
    // "-o notes.ex_ notes.exe" keeps the 'e' just as -r does; notes.exe_ keeps '\0'.
    const std::string compressed = CompressSzdd(content, ReplacedCharacter(plainPath, compressedPath));
    if (!WriteWholeFile(compressedPath, compressed, error)) {
        std::fprintf(stderr, "orvo-compress: cannot write %s: %s\n", compressedPath.c_str(), error.c_str());
        return false;
    }
    return true;
}

std::string CompressedPath(const CompressJob& job, const std::string& file) {
    if (job.output) return *job.output;
    return job.replaceLast ? ReplacedName(file) : AppendedName(file);
}

}  // namespace

int RunCompressCommand(const std::vector<std::string>& arguments) {
    const std::optional<CompressJob> job = ParseArguments(arguments);
    if (!job) {
        std::fputs(Usage, stderr);
        return CompressUsageError;
    }
    int exitCode = CompressDone;
    for (const std::string& file : job->files) {
        // A later success does not reset the exit code.
        if (!CompressFile(file, CompressedPath(*job, file))) exitCode = CompressFileFailed;
    }
    return exitCode;
}

}  // namespace orvo
