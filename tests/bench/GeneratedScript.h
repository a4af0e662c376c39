#pragma once
// Scratch script files of a given number of lines for the benchmarks: a realistic mix of
// command lines, parameter lines, remarks and unrecognised commands, none of which waits for
// the user or touches the file system. Lines end in CR LF; the script has no "end", so a run
// reads it to its last line.

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace orvo::bench {

class GeneratedScript {
public:
    explicit GeneratedScript(long lineCount)
        : path_(Folder() / ("orvo-bench-" + std::to_string(::getpid()) + "-" + std::to_string(lineCount) + ".script")) {
        std::ofstream file(path_, std::ios::binary | std::ios::trunc);
        for (long line = 0; line < lineCount; ++line) file << Line(line) << "\r\n";
    }
    ~GeneratedScript() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    GeneratedScript(const GeneratedScript&) = delete;
    GeneratedScript& operator=(const GeneratedScript&) = delete;

    std::string Path() const { return path_.string(); }

private:
    // A block of lines repeated through the file, with the line number worked into the texts.
    static std::string Line(long number) {
        static constexpr std::array<std::string_view, 20> block = {
            "<Set Title>",
            "Orvo Tools setup, step @",
            "<set message>",
            "This step copies the files of component @ to your disk.",
            "#emptyline",
            "Files, folders and shortcuts, part @",
            "<rem>",
            "a remark on the next step (@)",
            "< set label >",
            "Component @",
            "<unknown command @>",
            "first field @, second field, third field",
            "  indented parameter line @  ",
            "<hide label>",
            "<readonly editbox>",
            "true",
            "<remark>",
            "line @ of a remark, with a comma",
            "<show quitbutton>",
            "<run>",  // the word run alone is unrecognised: skipped with its lines
        };
        std::string text(block[static_cast<std::size_t>(number) % block.size()]);
        if (const auto at = text.find('@'); at != std::string::npos) text.replace(at, 1, std::to_string(number));
        return text;
    }

    static std::filesystem::path Folder() {
        if (const char* tmp = std::getenv("TMPDIR")) return tmp;
        return std::filesystem::temp_directory_path();
    }

    std::filesystem::path path_;
};

}  // namespace orvo::bench
