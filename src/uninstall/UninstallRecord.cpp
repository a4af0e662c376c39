/*
 * Turns an uninstall record into text and back, one entry a line. FormatRecord joins the header,
 * FormatProduct's lines and one FormatEntry line per entry; ParseRecord cuts the text into lines,
 * tries each as header, product and key line, and leaves the rest to ParseEntry. The reading
 * helpers share one view of what is left of the line, and TakeWord shortens it from the left, so
 * the order of calls is the order of the fields. Writing and reading must change together, or
 * entries come back as unread lines.
 */
#include "uninstall/UninstallRecord.h"

#include "platform/sys/AnsiNames.h"
#include "platform/sys/Sys.h"
#include "util/OrvoStringUtil.h"
#include "util/ProtectedFolders.h"
#include "util/WrittenText.h"

namespace orvo::uninstall {

namespace {

constexpr const char* CrLf = "\r\n";
constexpr char UtcMark = 'Z';
constexpr std::string_view BelowRoot = ".\\";

// One table serves both directions, so a kind is read by the same word it is written with. A new
// kind needs a row here: without one WordOf gives an empty word, and KindOf refuses the line.
const struct {
    RunEvent::Kind kind;
    std::string_view word;
} KindWords[] = {
    {RunEvent::Kind::DirectoryCreated, "directory"},
    {RunEvent::Kind::FileCopied, "file"},
    {RunEvent::Kind::ShortcutWritten, "shortcut"},
    {RunEvent::Kind::GroupCreated, "group"},
};

std::string_view WordOf(RunEvent::Kind kind) {
    for (const auto& [each, word] : KindWords) {
        if (each == kind) return word;
    }
    return {};
}

std::optional<RunEvent::Kind> KindOf(std::string_view word) {
    for (const auto& [kind, each] : KindWords) {
        if (each == word) return kind;
    }
    return std::nullopt;
}

// Eight hexadecimal digits, upper case (no printf: the exe carries no formatting engine).
std::string Hex8(std::uint32_t value) {
    // Filled from the right, four bits a digit; untouched places stay 0, so 0x1F becomes 0000001F.
    // ParseStamp insists on the full eight.
    std::string text(8, '0');
    for (auto digit = text.rbegin(); digit != text.rend(); ++digit, value >>= 4)
        *digit = "0123456789ABCDEF"[value & 0xF];
    return text;
}

// Splits off the first blank-separated word of rest.
std::string_view TakeWord(std::string_view& rest) {
    // Without a blank the whole rest is the word and rest becomes empty. Two blanks in a row give
    // an empty word, which the callers refuse.
    const auto blank = rest.find(' ');
    const std::string_view word = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
    return word;
}

template <typename Number>
bool ParseNumber(std::string_view text, int base, Number& value) {
    if (text.empty()) return false;
    value = 0;
    for (const char c : text) {
        // A character that is no digit counts as base itself and so fails the next check, as A
        // does in base 10. Lower-case hexadecimal is refused too. "1F" in base 16 gives 1, then 1
        // * 16 + 15 = 31.
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : base;
        if (digit >= base) return false;
        value = static_cast<Number>(value * static_cast<Number>(base) + static_cast<Number>(digit));
    }
    return true;
}

// The stamp and the mark of its time: "5A3B61C2Z" in UTC, "5A3B61C2" in local time.
bool ParseStamp(std::string_view word, RunEvent& entry) {
    entry.localStamp = !word.ends_with(UtcMark);
    // The mark has to go before the length check; Z is no hexadecimal digit, so it cannot be taken
    // for part of the stamp.
    if (!entry.localStamp) word.remove_suffix(1);
    return word.size() == 8 && ParseNumber(word, 16, entry.stamp);
}

// "1024 5A3B61C2Z new C:\path": the file's details before its path.
bool ParseFileDetails(std::string_view& rest, RunEvent& entry) {
    // The size must be taken before the stamp; || keeps that order and stops at the first word
    // that does not parse.
    if (!ParseNumber(TakeWord(rest), 10, entry.size) || !ParseStamp(TakeWord(rest), entry)) return false;
    const std::string_view state = TakeWord(rest);
    entry.existedBefore = state == "replaced";
    return entry.existedBefore || state == "new";
}

// A file line has its details; a shortcut line has them from this version on (its path never
// starts with a digit: it is absolute or starts with ".\").
bool HasDetails(const RunEvent& entry, std::string_view rest) {
    return entry.kind == RunEvent::Kind::FileCopied ||
           (entry.kind == RunEvent::Kind::ShortcutWritten && !rest.empty() && rest[0] >= '0' && rest[0] <= '9');
}

std::optional<RunEvent> ParseEntry(std::string_view line, const std::string& root) {
    std::string_view rest = line;
    const auto kind = KindOf(TakeWord(rest));
    if (!kind) return std::nullopt;
    RunEvent entry{*kind, {}};
    if (HasDetails(entry, rest) && !ParseFileDetails(rest, entry)) return std::nullopt;
    if (rest.empty()) return std::nullopt;
    entry.path = rest.starts_with(BelowRoot) ? root + std::string(rest.substr(BelowRoot.size())) : std::string(rest);
    return entry;
}


// A product line ("product", "version", "publisher"); false when the line is none.
bool TakeProductLine(std::string_view line, ProductDetails& product) {
    std::string_view rest = line;
    const std::string_view word = TakeWord(rest);
    std::string* field = word == "product"     ? &product.displayName
                         : word == "version"   ? &product.version
                         : word == "publisher" ? &product.publisher
                                               : nullptr;
    if (field) *field = rest;
    return field != nullptr;
}

}  // namespace

std::optional<std::string> ReadRecordFile(const std::string& path) {
    const auto file = sys::FileReader::Open(path);
    if (!file) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        const std::ptrdiff_t got = file->Read(buffer, sizeof buffer);
        // A read that fails midway gives nothing rather than the part read so far, so half a
        // record is never taken for a whole one. An empty file gives an empty text instead.
        if (got < 0) return std::nullopt;
        if (got == 0) return text;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

bool WriteRecordFile(const std::string& path, const UninstallRecord& record) {
    std::string errorText;
    const auto file = sys::FileWriter::CreateReplacing(path, errorText);
    const std::string text = FormatRecord(record, path.substr(0, path.find_last_of('\\') + 1));
    return file && file->Write(text.data(), text.size()) && file->Close();
}

std::string PathKey(const std::string& path) { return LowerCase(AbsoluteDirectory(path)); }

std::string FormatEntry(const RunEvent& entry, const std::string& root) {
    std::string line(WordOf(entry.kind));
    // A shortcut without a stamp is written as its path alone, the form that HasDetails tells
    // apart on reading by the missing digit.
    if (entry.kind == RunEvent::Kind::FileCopied || entry.stamp != NoStamp) {
        for (const std::string& detail :
             {std::to_string(entry.size), Hex8(entry.stamp) + (entry.localStamp ? "" : std::string(1, UtcMark)),
              std::string(entry.existedBefore ? "replaced" : "new")}) {
            line.append(1, ' ').append(detail);
        }
    }
    const bool below = !root.empty() && StartsWithText(entry.path, root);
    line.append(1, ' ');
    return below ? line.append(BelowRoot).append(entry.path, root.size()) : line.append(entry.path);
}

std::string FormatProduct(const ProductDetails& product, const std::string& key) {
    // The product line has to come first: ParseRecord clears the product's details when it meets
    // one, and would lose a version or publisher read before it.
    std::string text = std::string("product ") + product.displayName + CrLf;
    if (!product.version.empty()) text += "version " + product.version + CrLf;
    if (!product.publisher.empty()) text += "publisher " + product.publisher + CrLf;
    if (!key.empty()) text += "key " + key + CrLf;
    return text;
}

std::string FormatRecord(const UninstallRecord& record, const std::string& root) {
    std::string text = std::string(RecordHeader) + CrLf + FormatProduct(record.product, record.key);
    for (const RunEvent& entry : record.entries) text += FormatEntry(entry, root) + CrLf;
    return text;
}

UninstallRecord ParseRecord(const std::string& bytes, const std::string& root, std::string& error) {
    // An earlier version wrote its record in the machine's legacy code page.
    const std::string text = TextInNames(bytes, sys::LegacyCodePage());
    UninstallRecord record;
    std::size_t start = 0;
    bool headerSeen = false;
    for (std::size_t number = 1; start < text.size(); ++number) {
        // The last line may lack its line break: find then gives npos, and min turns that into the
        // end of the text.
        const auto end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines are passed over but still counted, so the numbers in unread match the lines
        // an editor shows.
        if (line.empty()) continue;
        if (line == RecordHeader) {
            headerSeen = true;
            continue;
        }
        // A second installation's product lines replace the first one's, version included.
        if (line.starts_with("product ")) record.product = {};
        if (TakeProductLine(line, record.product)) continue;
        if (line.starts_with("key ")) {
            record.key = line.substr(4);
            continue;
        }
        if (const auto entry = ParseEntry(line, root))
            record.entries.push_back(*entry);
        else
            record.unread.push_back("line " + std::to_string(number) + ": " + line);
    }
    // Without the header the record still comes back with whatever was read, so callers must look
    // at error, which is left untouched on success and should be passed in empty.
    if (!headerSeen) error = "it is not an uninstall record";
    return record;
}

}  // namespace orvo::uninstall
