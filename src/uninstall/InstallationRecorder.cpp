#include "uninstall/InstallationRecorder.h"

#include <algorithm>

#include "platform/Errors.h"
#include "uninstall/Registration.h"
#include "uninstall/TemporaryCopies.h"
#include "uninstall/UninstallRecord.h"
#include "uninstall/UninstallerFiles.h"
#include "util/KeptAside.h"
#include "util/OrvoFileAndShellUtil.h"

namespace orvo::uninstall {

std::unique_ptr<sys::FileReader> OpenOwnExe() { return sys::FileReader::Open(sys::ModuleFileName()); }

InstallationRecorder::~InstallationRecorder() {
    if (product_) UpdateEstimatedSize(key_, EstimatedKiB());
}

void InstallationRecorder::Happened(const RunEvent& event) {
    if (!IsRecorded(event.kind)) return;
    if (!record_) return held_.push_back(event);
    WriteEntry(event);
}

std::string InstallationRecorder::CreateUninstaller(const ProductDetails& product, const std::string& rootDirectory) {
    if (!record_) Begin(product.displayName, rootDirectory);
    Write(FormatProduct(product, key_));
    for (const RunEvent& event : held_) WriteEntry(event);
    held_.clear();
    product_ = product;
    RegisterProduct({key_, product, root_, uninstaller_, EstimatedKiB(), sys::LocalDate()});
    RemoveEndedCopies();  // what earlier removals of this or another product left in %TEMP%
    return uninstaller_;
}

// Chooses the uninstaller's name and the entry's key, puts the uninstaller there and opens the
// record. A record of the product's earlier installation there is kept and added to: one
// removal takes both away, and the entry keeps its key. What stands before is noted before
// anything changes, so that Withdraw undoes a half-made uninstaller too.
void InstallationRecorder::Begin(const std::string& productName, const std::string& rootDirectory) {
    root_ = rootDirectory;
    uninstaller_ = ChooseUninstaller(rootDirectory, productName);
    const std::string recordPath = RecordBeside(uninstaller_);
    std::string error;  // even a record that lost its header keeps its entries
    earlierRecord_ = ReadRecordFile(recordPath);
    sys::FoundFile found;
    if (earlierRecord_ && sys::FindFile(recordPath, found)) earlierRecordTime_ = found.lastWrite;
    const UninstallRecord earlier = ParseRecord(earlierRecord_.value_or(""), root_, error);
    key_ = ChooseUninstallKey(productName, uninstaller_, earlier.key);
    earlierEntry_ = ReadEntryValues(key_);
    PutUninstaller();
    OpenRecord(recordPath, earlier);
}

// A copy of the installer, over an earlier one that waits aside until the run ends.
void InstallationRecorder::PutUninstaller() {
    uninstallerStood_ = sys::FileGetAttr(uninstaller_) != -1;
    int code = CopyDone;
    std::string text;
    CopyOutcome outcome;
    ExpandFile(program_(), sys::ModuleFileName(), uninstaller_, code, text, outcome);
    uninstallerWritten_ = code == CopyDone;
    uninstallerKeptAs_ = outcome.keptAs;
    if (code != CopyDone) throw InOutError(text, static_cast<std::uint32_t>(-code));
}

// What of an earlier record can be read is written anew (its lines below the root relative to
// it); a line that cannot, edited in by hand say, goes, and the log names it.
void InstallationRecorder::OpenRecord(const std::string& path, const UninstallRecord& earlier) {
    std::string errorText;
    record_ = sys::FileWriter::CreateReplacing(path, errorText);
    if (!record_) throw InOutError("Can not create file:\r" + path + "\r" + errorText, 0);
    Write(std::string(RecordHeader) + "\r\n");
    for (const std::string& line : earlier.unread) {
        if (log_) log_->Write("passed over in the record: " + line);
    }
    for (const RunEvent& entry : earlier.entries) WriteEntry(entry);
    earlierFiles_ = files_;
}

// The uninstaller, the record and the entry go back to what stood before the run (or go); the
// size Windows shows is the earlier one again. What cannot is told, a line each.
std::vector<std::string> InstallationRecorder::Withdraw() {
    std::vector<std::string> failed;
    if (uninstaller_.empty()) return failed;
    record_.reset();
    RestoreUninstaller(failed);
    RestoreRecord(failed);
    const bool entryUndone = earlierEntry_ ? RestoreEntryValues(key_, *earlierEntry_) : UnregisterProduct(key_);
    if (!entryUndone) failed.push_back("the uninstall entry could not be restored");
    files_ = earlierFiles_;
    product_.reset();
    uninstaller_.clear();
    return failed;
}

void InstallationRecorder::RestoreUninstaller(std::vector<std::string>& failed) const {
    if (!uninstallerStood_) {
        if (!sys::DeleteFileA(uninstaller_) && sys::FileGetAttr(uninstaller_) != -1)
            failed.push_back("the uninstaller could not be removed");
        return;
    }
    if (!uninstallerWritten_) return;
    KeptAside* keeper = KeptAside::OfRun();
    if (uninstallerKeptAs_.empty() || !keeper || !keeper->PutBack(uninstallerKeptAs_, uninstaller_)) {
        failed.push_back("the uninstaller stays the new one: its earlier version " +
                         (uninstallerKeptAs_.empty() ? "was not kept" : "waits in " + uninstallerKeptAs_));
    }
}

void InstallationRecorder::RestoreRecord(std::vector<std::string>& failed) const {
    const std::string recordPath = RecordBeside(uninstaller_);
    if (!earlierRecord_) {
        if (!sys::DeleteFileA(recordPath) && sys::FileGetAttr(recordPath) != -1)
            failed.push_back("the record could not be removed");
        return;
    }
    std::string errorText;
    const auto restored = sys::FileWriter::CreateReplacing(recordPath, errorText);
    if (!restored || !restored->Write(earlierRecord_->data(), earlierRecord_->size()) ||
        !restored->SetLastWriteTime(earlierRecordTime_) || !restored->Close()) {
        failed.push_back("the record could not be restored: " + errorText);
    }
}

// Each line goes to the system at once, like the install log's.
void InstallationRecorder::Write(const std::string& text) { record_->Write(text.data(), text.size()); }

// The record's files are counted in its order, the newest last.
void InstallationRecorder::WriteEntry(const RunEvent& entry) {
    if (entry.kind == RunEvent::Kind::FileCopied) files_.push_back(entry);
    Write(FormatEntry(entry, root_) + "\r\n");
}

// Each path counts once, at its newest size: an installation over an earlier one replaces its
// files rather than adding to them. (A plain list, as the removal's: no sort or map in the exe.)
std::uint32_t InstallationRecorder::EstimatedKiB() const {
    std::vector<std::string> counted;  // PathKey
    std::uint64_t bytes = 0;
    for (auto file = files_.rbegin(); file != files_.rend(); ++file) {  // the newest first
        std::string key = PathKey(file->path);
        if (std::find(counted.begin(), counted.end(), key) != counted.end()) continue;
        counted.push_back(std::move(key));
        bytes += file->size;
    }
    return static_cast<std::uint32_t>((bytes + 1023) / 1024);
}

}  // namespace orvo::uninstall
