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

}  // namespace

std::unique_ptr<CopyJournal> CopyJournal::Start(const std::string& scratchFolder) {
    bool nameTaken = false;
    auto file = sys::FileWriter::CreateNew(scratchFolder + FileName, nameTaken);
    if (!file || !file->Write(Signature.data(), Signature.size())) return nullptr;
    return std::make_unique<CopyJournal>(std::move(file));
}

bool CopyJournal::RemoveUnsettled(const std::string& directory, const std::string& scratchFolder) {
    const std::string journal = ReadWhole(scratchFolder + FileName);
    if (!journal.starts_with(Signature)) return false;
    for (const auto& [key, name] : UnsettledNames(std::string_view(journal).substr(Signature.size()))) {
        // A name with a path in it was never written by a copy into this directory.
        if (name.find_first_of("\\/:") == std::string::npos) sys::DeleteFileA(directory + name);
    }
    return true;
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

void CopyJournal::Settled(const std::string& name) {
    const auto entry = unsettled_.find(LowerCase(name));
    if (entry == unsettled_.end()) return;
    unsettled_.erase(entry);
    marks_ += Line(SettledMark, name);
}

}  // namespace orvo
