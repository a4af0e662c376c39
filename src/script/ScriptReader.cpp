// Loading the script file into memory and reading it line by line.
//
// A line ends at a carriage return, optionally followed by a line feed; a lone line feed
// ends nothing. Code 26 ends the file. Each line is trimmed of codes 0 to 32 and kept, empty
// or not; lines have no length limit.

#include "script/OrvoScript3.h"
#include "platform/sys/AnsiNames.h"
#include "platform/sys/FileSystem.h"
#include "util/WrittenText.h"
#include "script/ScriptLines.h"

#include "util/OrvoStringUtil.h"

#include <cstring>
#include <memory>

namespace orvo {

namespace {

constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';
constexpr char EndOfFile = 26;

// Cuts a stream of chunks into trimmed lines.
class LineSplitter {
public:
    explicit LineSplitter(std::vector<std::string>& lines) : lines_(lines) {}

    // Returns false once the end-of-file code has been seen.
    bool Feed(const char* data, std::size_t size) {
        const char* end = data + size;
        while (data < end) {
            if (afterCarriageReturn_) {
                afterCarriageReturn_ = false;
                if (*data == LineFeed) ++data;
                continue;
            }
            const char* stop = FindLineStop(data, end);
            if (stop == end || *stop == EndOfFile) {
                pending_.append(data, stop);  // the line goes on in the next chunk, or the file ends here
                return stop == end;
            }
            EmitLine(std::string_view(data, static_cast<std::size_t>(stop - data)));
            afterCarriageReturn_ = true;
            data = stop + 1;
        }
        return true;
    }

    // The last line counts when it has characters of its own, line end or not.
    void Finish() {
        if (!pending_.empty()) EmitLine({});
    }

private:
    // The first carriage return or end-of-file code in [data, end), or end. Two vectorised
    // searches beat one loop over each character.
    static const char* FindLineStop(const char* data, const char* end) {
        const auto size = static_cast<std::size_t>(end - data);
        const auto* carriageReturn = static_cast<const char*>(std::memchr(data, CarriageReturn, size));
        const char* lineEnd = carriageReturn ? carriageReturn : end;
        const auto* endOfFile =
            static_cast<const char*>(std::memchr(data, EndOfFile, static_cast<std::size_t>(lineEnd - data)));
        return endOfFile ? endOfFile : lineEnd;
    }

    // A line that began in an earlier chunk is completed in pending_; most lines lie within
    // one chunk and are trimmed straight out of it.
    void EmitLine(std::string_view rest) {
        if (pending_.empty()) return lines_.push_back(Trim(rest));
        pending_.append(rest);
        lines_.push_back(Trim(pending_));
        pending_.clear();
    }

    std::vector<std::string>& lines_;
    std::string pending_;
    bool afterCarriageReturn_ = false;
};

}  // namespace

void ReadScriptLines(sys::InputFile& file, std::vector<std::string>& lines, unsigned legacyCodePage) {
    // Read whole before its lines are cut: whether it is UTF-8 shows only at its end. What
    // follows the end-of-file code is read too: a setup's member checks its bytes when its last
    // one is read.
    std::string bytes;
    constexpr std::size_t ChunkSize = 1 << 16;
    for (std::size_t got = 1; got != 0;) {
        const std::size_t had = bytes.size();
        bytes.resize(had + ChunkSize);
        got = file.Read(bytes.data() + had, ChunkSize);
        bytes.resize(had + got);
    }
    const std::string text = TextInNames(bytes, legacyCodePage);
    LineSplitter splitter(lines);
    splitter.Feed(text.data(), text.size());
    splitter.Finish();
}

int TOrvoScript::LoadScript(const std::string& fileName, std::string& errorText) {
    ScriptFile = sys::SourceFileSystem().OpenInput(fileName, errorText);
    if (!ScriptFile) return -1;  // the engine's state stays as it was
    errorText.clear();
    LineIndex = 0;
    ScriptLines.clear();

    struct CloseOnExit {
        TOrvoScript& script;
        ~CloseOnExit() { script.CloseScript(); }
    } closeOnExit{*this};

    ReadScriptLines(*ScriptFile, ScriptLines, sys::LegacyCodePage());
    return 0;
}

void TOrvoScript::CloseScript() { ScriptFile.reset(); }

// Gives the next non-empty line: a command line's text between its brackets, a parameter
// line as it stands, or the end of the script (ReadResult 1, the line empty) again and again.
void TOrvoScript::ReadLine(std::string& line, bool& IsCommand, int& ReadResult) {
    IsCommand = false;
    line.clear();
    while (LineIndex < ScriptLines.size() && ScriptLines[LineIndex].empty()) ++LineIndex;
    if (LineIndex == ScriptLines.size()) {
        ReadResult = ReadEndOfScript;
        return;
    }
    const std::string& next = ScriptLines[LineIndex++];
    ReadResult = ReadOk;
    IsCommand = IsCommandLine(next);
    if (IsCommand) {
        line.assign(next, 1, next.size() - 2);
    } else {
        line = next;
    }
}

// Walks the line once instead of recursing field by field.
std::string ScriptField(int n, const std::string& line, char separator) {
    if (n <= 0) return {};
    std::string_view rest = line;
    for (int field = 1; field < n; ++field) {
        const auto at = rest.find(separator);
        if (at == std::string_view::npos) return {};
        rest.remove_prefix(at + 1);
    }
    const auto at = rest.find(separator);
    if (at == std::string_view::npos) return n == 1 ? line : Trim(rest);
    return Trim(rest.substr(0, at));
}

std::string TOrvoScript::GetField(int n, const std::string& line) const { return ScriptField(n, line, FieldSeparator); }

// Reads on to the next command line or the end of the script, like calling ReadLine until
// either comes, without copying the parameter lines in between.
void TOrvoScript::SkipParameterLines(std::string& line, bool& IsCommand, int& ReadResult) {
    while (!IsCommand && ReadResult == ReadOk) {
        while (LineIndex < ScriptLines.size() && !IsCommandLine(ScriptLines[LineIndex])) ++LineIndex;
        ReadLine(line, IsCommand, ReadResult);
    }
}

}  // namespace orvo
