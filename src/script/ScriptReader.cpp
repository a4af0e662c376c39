// Loading the script file into memory and reading it line by line.
//
// A line ends at a carriage return, optionally followed by a line feed; a lone line feed
// ends nothing. Code 26 ends the file. Each line is trimmed of codes 0 to 32 and kept, empty
// or not; lines have no length limit.

#include "script/OrvoScript3.h"

#include "util/OrvoStringUtil.h"

#include <algorithm>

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
            const char* stop = std::find_if(data, end, [](char c) { return c == CarriageReturn || c == EndOfFile; });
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

int TOrvoScript::LoadScript(const std::string& fileName, std::string& errorText) {
    ScriptFile = sys::InputFile::Open(fileName, errorText);
    if (!ScriptFile) return -1;  // the engine's state stays as it was
    errorText.clear();
    LineIndex = 0;
    ScriptLines.clear();

    struct CloseOnExit {
        TOrvoScript& script;
        ~CloseOnExit() { script.CloseScript(); }
    } closeOnExit{*this};

    LineSplitter splitter(ScriptLines);
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const std::size_t got = ScriptFile->Read(buffer.data(), buffer.size());
        if (got == 0 || !splitter.Feed(buffer.data(), got)) break;
    }
    splitter.Finish();
    return 0;
}

void TOrvoScript::CloseScript() { ScriptFile.reset(); }

void TOrvoScript::ReadLine(std::string& line, bool& IsCommand, int& ReadResult) {
    IsCommand = false;
    line.clear();
    do {
        if (LineIndex < ScriptLines.size()) {
            line = ScriptLines[LineIndex++];
            ReadResult = ReadOk;
        } else {
            ReadResult = ReadEndOfScript;
        }
    } while (line.empty() && ReadResult == ReadOk);

    if (ReadResult == ReadOk && line.size() >= 2 && line.front() == '<' && line.back() == '>') {
        line.pop_back();
        line.erase(0, 1);
        IsCommand = true;
    }
}

// Fields count from 1 and come back trimmed; the whole line is field 1 when it has no
// separator. Walks the line once instead of recursing field by field.
std::string TOrvoScript::GetField(int n, const std::string& line) const {
    if (n <= 0) return {};
    std::string_view rest = line;
    for (int field = 1; field < n; ++field) {
        const auto separator = rest.find(FieldSeparator);
        if (separator == std::string_view::npos) return {};
        rest.remove_prefix(separator + 1);
    }
    const auto separator = rest.find(FieldSeparator);
    if (separator == std::string_view::npos) return n == 1 ? line : Trim(rest);
    return Trim(rest.substr(0, separator));
}

}  // namespace orvo
