#include "util/CopyJournal.h"

#include "util/DosStamp.h"
#include "util/OrvoFileAndShellUtil.h"
#include "util/OrvoStringUtil.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace orvo {

namespace {

// One line a file: "+name" when it is about to be created, "-name" once it is settled. A line
// cut short by the kill has no line break and tells nothing: its file was not created yet.
constexpr char StartingMark = '+';
constexpr char SettledMark = '-';
// "=keptname name" when the entry moves aside, "!keptname" once it went back or for good;
// "*keptname size stamp" after the first when a file of the run takes its place.
constexpr char KeptMark = '=';
constexpr char ReleasedMark = '!';
constexpr char LeftMark = '*';

std::string Line(char mark, const std::string& name) { return mark + name + '\n'; }

std::string ReadWhole(const std::string& path) {
    std::string text;
    const auto file = sys::FileReader::Open(path);
    if (!file) return text;
    char chunk[4096];
    for (std::ptrdiff_t got; (got = file->Read(chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(got));
    return text;
}

// The names started more often than settled, by their folded names.
std::map<std::string, std::string> UnsettledNames(std::string_view journal) {
    std::map<std::string, int> count;
    std::map<std::string, std::string> names;
    for (std::size_t end; (end = journal.find('\n')) != std::string_view::npos; journal.remove_prefix(end + 1)) {
        const std::string_view line = journal.substr(0, end);
        if (line.size() < 2 || (line[0] != StartingMark && line[0] != SettledMark)) continue;
        const std::string name(line.substr(1));
        const std::string key = LowerCase(name);
        count[key] += line[0] == StartingMark ? 1 : -1;
        names[key] = name;
    }
    std::erase_if(names, [&](const auto& entry) { return count[entry.first] <= 0; });
    return names;
}

// An entry kept aside and not released: its kept name, its name in the directory and what the
// run left in its place.
struct Waiting {
    std::string kept;
    std::string name;
    LeftInPlace left;
};

// A number in decimal digits, or nothing.
std::optional<std::uint64_t> Decimal(std::string_view text) {
    if (text.empty() || text.size() > 19) return std::nullopt;
    std::uint64_t value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    return value;
}

// "size stamp", both in decimal; none when they are not.
LeftInPlace ParseLeft(std::string_view details) {
    const auto blank = details.find(' ');
    const auto size = Decimal(details.substr(0, blank));
    const auto stamp = blank == std::string_view::npos ? std::nullopt : Decimal(details.substr(blank + 1));
    if (!size || !stamp || *stamp > UINT32_MAX) return {};
    return {*size, static_cast<std::uint32_t>(*stamp)};
}

// The entries kept aside and not released, in the order they were kept.
std::vector<Waiting> WaitingAside(std::string_view journal) {
    std::vector<Waiting> waiting;
    const auto entry = [&](std::string_view kept) {
        return std::find_if(waiting.begin(), waiting.end(), [&](const Waiting& each) { return each.kept == kept; });
    };
    for (std::size_t end; (end = journal.find('\n')) != std::string_view::npos; journal.remove_prefix(end + 1)) {
        const std::string_view line = journal.substr(0, end);
        const auto blank = line.find(' ');
        const std::string_view kept = line.substr(1, blank == std::string_view::npos ? line.npos : blank - 1);
        if (line.starts_with(KeptMark) && blank != std::string_view::npos) {
            waiting.push_back({std::string(kept), std::string(line.substr(blank + 1)), {}});
        } else if (line.starts_with(LeftMark) && blank != std::string_view::npos && entry(kept) != waiting.end()) {
            entry(kept)->left = ParseLeft(line.substr(blank + 1));
        } else if (line.starts_with(ReleasedMark) && entry(kept) != waiting.end()) {
            waiting.erase(entry(kept));
        }
    }
    return waiting;
}

// Names with a path in them were never written into this directory by us.
bool IsPlainName(const std::string& name) { return !name.empty() && name.find_first_of("\\/:") == std::string::npos; }

// An entry kept aside goes back under its name into an empty place, or over the file the killed
// run left there. A file that stands there otherwise is the user's now: it stays, and the kept one
// goes, as the finished run would have let it go. A tree waits on for a later run.
bool PutBack(const std::string& kept, const std::string& original, const LeftInPlace& left, bool goesAnyway) {
    if (sys::FileGetAttr(kept) == -1) return true;  // it went back before the kill
    if (goesAnyway) return sys::DeleteFileA(kept);
    if (sys::RenameFile(kept, original) == 0) return true;
    if (sys::FileGetAttr(original) == -1 || !IsPlainFile(kept)) return false;
    if (left.stamp != 0 && StandsAsLeft(original, left.size, left.stamp)) return sys::MoveFileReplacing(kept, original);
    return sys::DeleteFileA(kept);
}

}  // namespace

std::unique_ptr<CopyJournal> CopyJournal::Start(const std::string& scratchFolder) {
    bool nameTaken = false;
    auto file = sys::FileWriter::CreateNew(scratchFolder + FileName, nameTaken);
    if (!file || !file->Write(Signature.data(), Signature.size())) return nullptr;
    return std::make_unique<CopyJournal>(std::move(file));
}

CopyJournal::Repair CopyJournal::RepairAfterKill(const std::string& directory, const std::string& scratchFolder,
                                                 const std::string& leaving) {
    const std::string journal = ReadWhole(scratchFolder + FileName);
    if (!journal.starts_with(Signature)) return Repair::NotOurs;
    const std::string_view lines = std::string_view(journal).substr(Signature.size());
    for (const auto& [key, name] : UnsettledNames(lines)) {
        if (IsPlainName(name)) sys::DeleteFileA(directory + name);
    }
    // The newest first: a file replaced twice goes back to its first version last.
    bool allBack = true;
    const std::vector<Waiting> waiting = WaitingAside(lines);
    for (auto entry = waiting.rbegin(); entry != waiting.rend(); ++entry) {
        if (!IsPlainName(entry->kept) || !IsPlainName(entry->name)) continue;
        const bool goesAnyway = !leaving.empty() && SameText(directory + entry->name, leaving);
        allBack = PutBack(scratchFolder + entry->kept, directory + entry->name, entry->left, goesAnyway) && allBack;
    }
    return allBack ? Repair::Done : Repair::KeptStill;
}

CopyJournal::~CopyJournal() {
    if (!marks_.empty()) file_->Write(marks_.data(), marks_.size());
}

bool CopyJournal::Starting(const std::string& name) {
    const std::string lines = marks_ + Line(StartingMark, name);
    if (!file_->Write(lines.data(), lines.size())) return false;
    marks_.clear();
    unsettled_.insert(LowerCase(name));
    return true;
}

// The kept entry's line, and the line of what the run leaves in its place.
std::string CopyJournal::KeptLines(const std::string& keptName, const std::string& name, const LeftInPlace& left) {
    std::string lines = KeptMark + keptName + ' ' + name + '\n';
    if (left.stamp != 0)
        lines += LeftMark + keptName + ' ' + std::to_string(left.size) + ' ' + std::to_string(left.stamp) + '\n';
    return lines;
}

bool CopyJournal::KeptAside(const std::string& keptName, const std::string& name, const LeftInPlace& left) {
    const std::string lines = marks_ + KeptLines(keptName, name, left);
    if (!file_->Write(lines.data(), lines.size())) return false;
    marks_.clear();
    return true;
}

void CopyJournal::Released(const std::string& keptName) { marks_ += Line(ReleasedMark, keptName); }

// At once: a file the journal names unsettled goes at a killed run's repair, and once settled
// it may be the user's (saved in its place meanwhile, or edited since the run wrote it).
void CopyJournal::Settled(const std::string& name) {
    const auto entry = unsettled_.find(LowerCase(name));
    if (entry == unsettled_.end()) return;
    unsettled_.erase(entry);
    const std::string lines = marks_ + Line(SettledMark, name);
    if (file_->Write(lines.data(), lines.size())) marks_.clear();
}

}  // namespace orvo
