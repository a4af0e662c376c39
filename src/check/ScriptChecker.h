#pragma once
// The script checker: what a run of the script would skip or fail on without a word, found
// by reading the script the way the installer reads it.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace orvo::check {

struct Finding {
    std::size_t line;  // counted from 1, as the installer counts the script's lines
    std::string text;
};

// How the script's directory reaches the user.
enum class Shipping {
    Folder,   // as it is, the installer beside the script and the files
    OneFile,  // packed by orvo-pack into a one-file setup: its files become members of the
              // setup's archive, which only the installer reads
};

// Whether a name, relative to the installer's directory and written as the script writes it,
// is a file the run finds.
using FileLookup = std::function<bool(const std::string& name)>;

// Where the script lies, for the checks that look beyond its text.
struct ScriptPlace {
    // The script's directory as this machine's file functions take it, ending in its
    // separator (empty for the current directory). The installer sits beside its script, so
    // copy sources are looked for below it.
    std::string directory;
    // The same directory as the installer beside the script names its own directory: a full
    // Windows path ending in a backslash. "run " puts it before each of its lines.
    std::string installerDirectory;
    // Packed, a program "run " starts or a document "open file -sourcedir" opens must not be
    // one of the directory's files: nothing outside the installer can start or open a member.
    Shipping shipping = Shipping::Folder;
    // Packed, the files of the setup's archive, looked up as the setup looks names up (orvo-pack
    // gives it); without it, relative names are looked for in the directory.
    FileLookup packedFile;
};

// The findings for the script's lines (as ReadScriptLines gives them), in line order.
// Without a place, copy sources are not looked for and "run " lines are measured alone.
std::vector<Finding> CheckScript(const std::vector<std::string>& lines, const ScriptPlace* place);

}  // namespace orvo::check
