#include "util/CopyJournal.h"

#include "util/OrvoStringUtil.h"

#include <map>
#include <string_view>

namespace orvo {

namespace {

// One line a file: "+name" when it is about to be created, "-name" once it is settled. A line
// cut short by the kill has no line break and tells nothing: its file was not created yet.
constexpr char StartingMark = '+';
constexpr char SettledMark = '-';
// "=keptname name" when the entry moves aside, "!keptname" once it went back or for good.
constexpr char KeptMark = '=';
constexpr char ReleasedMark = '!';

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

// The entries kept aside and not released, as the kept name and the name in the directory.
std::map<std::string, std::string> WaitingAside(std::string_view journal) {
    std::map<std::string, std::string> waiting;
    for (std::size_t end; (end = journal.find('\n')) != std::string_view::npos; journal.remove_prefix(end + 1)) {
        const std::string_view line = journal.substr(0, end);
        const auto blank = line.find(' ');
        if (line.starts_with(KeptMark) && blank != std::string_view::npos) {
            waiting[std::string(line.substr(1, blank - 1))] = std::string(line.substr(blank + 1));
        } else if (line.starts_with(ReleasedMark)) {
            waiting.erase(std::string(line.substr(1)));
        }
    }
    return waiting;
}

// Names with a path in them were never written into this directory by us.
bool IsPlainName(const std::string& name) { return !name.empty() && name.find_first_of("\\/:") == std::string::npos; }

// An entry kept aside goes back under its name; what the killed run put there instead goes.
bool PutBack(const std::string& kept, const std::string& original) {
    if (sys::FileGetAttr(kept) == -1) return true;  // it went back before the kill
    if (sys::RenameFile(kept, original) == 0) return true;
    const int standing = sys::FileGetAttr(original);
    return standing != -1 && !(static_cast<std::uint32_t>(standing) & sys::AttributeDirectory) && sys::MoveFileReplacing(kept, original);
}

}  // namespace

std::unique_ptr<CopyJournal> CopyJournal::Start(const std::string& scratchFolder) {
    bool nameTaken = false;
    auto file = sys::FileWriter::CreateNew(scratchFolder + FileName, nameTaken);
    if (!file || !file->Write(Signature.data(), Signature.size())) return nullptr;
    return std::make_unique<CopyJournal>(std::move(file));
}

CopyJournal::Repair CopyJournal::RepairAfterKill(const std::string& directory, const std::string& scratchFolder) {
    const std::string journal = ReadWhole(scratchFolder + FileName);
    if (!journal.starts_with(Signature)) return Repair::NotOurs;
    const std::string_view lines = std::string_view(journal).substr(Signature.size());
    for (const auto& [key, name] : UnsettledNames(lines)) {
        if (IsPlainName(name)) sys::DeleteFileA(directory + name);
    }
    bool allBack = true;
    for (const auto& [kept, name] : WaitingAside(lines)) {
        if (IsPlainName(kept) && IsPlainName(name)) allBack = PutBack(scratchFolder + kept, directory + name) && allBack;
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

bool CopyJournal::KeptAside(const std::string& keptName, const std::string& name) {
    const std::string lines = marks_ + KeptMark + keptName + ' ' + name + '\n';
    if (!file_->Write(lines.data(), lines.size())) return false;
    marks_.clear();
    return true;
}

void CopyJournal::KeptLinked(const std::string& keptName, const std::string& name) {
    marks_ += KeptMark + keptName + ' ' + name + '\n';
}

void CopyJournal::Released(const std::string& keptName) { marks_ += Line(ReleasedMark, keptName); }

void CopyJournal::Settled(const std::string& name) {
    const auto entry = unsettled_.find(LowerCase(name));
    if (entry == unsettled_.end()) return;
    unsettled_.erase(entry);
    marks_ += Line(SettledMark, name);
}

}  // namespace orvo
