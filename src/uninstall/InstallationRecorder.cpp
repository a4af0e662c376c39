#include "uninstall/InstallationRecorder.h"

#include "platform/Errors.h"
#include "uninstall/Registration.h"
#include "uninstall/TemporaryCopies.h"
#include "uninstall/UninstallRecord.h"
#include "uninstall/UninstallerFiles.h"
#include "util/OrvoFileAndShellUtil.h"

namespace orvo::uninstall {

namespace {

std::uint64_t BytesOfFiles(const std::vector<RunEvent>& entries) {
    std::uint64_t bytes = 0;
    for (const RunEvent& entry : entries) {
        if (entry.kind == RunEvent::Kind::FileCopied) bytes += entry.size;
    }
    return bytes;
}

}  // namespace

InstallationRecorder::~InstallationRecorder() {
    if (product_) UpdateEstimatedSize(key_, EstimatedKiB());
}

void InstallationRecorder::Happened(const RunEvent& event) {
    if (event.kind == RunEvent::Kind::FileCopied) copiedBytes_ += event.size;
    if (!record_) return held_.push_back(event);
    Write(FormatEntry(event) + "\r\n");
}

std::string InstallationRecorder::CreateUninstaller(const ProductDetails& product, const std::string& rootDirectory) {
    if (!record_) Begin(product.displayName, rootDirectory);
    Write(FormatProduct(product, key_));
    for (const RunEvent& event : held_) Write(FormatEntry(event) + "\r\n");
    held_.clear();
    product_ = product;
    RegisterProduct({key_, product, rootDirectory_, uninstaller_, EstimatedKiB(), sys::LocalDate()});
    RemoveEndedCopies();  // what earlier removals of this or another product left in %TEMP%
    return uninstaller_;
}

// Chooses the uninstaller's name and the entry's key, puts the uninstaller there and opens the
// record. A record of the product's earlier installation there is kept and added to: one
// removal takes both away, and the entry keeps its key.
void InstallationRecorder::Begin(const std::string& productName, const std::string& rootDirectory) {
    const std::string uninstaller = ChooseUninstaller(rootDirectory, productName);
    const std::string recordPath = RecordBeside(uninstaller);
    const std::optional<std::string> earlier = ReadRecordFile(recordPath);
    std::string error;
    const auto parsed = earlier ? ParseRecord(*earlier, error) : std::nullopt;
    key_ = ChooseUninstallKey(productName, uninstaller, parsed ? parsed->key : "");
    int code = CopyDone;
    std::string text;
    ExpandFile(sys::ModuleFileName(), uninstaller, code, text);
    if (code != CopyDone) throw InOutError(text, static_cast<std::uint32_t>(-code));
    if (parsed) copiedBytes_ += BytesOfFiles(parsed->entries);
    OpenRecord(recordPath, parsed ? *earlier : std::string(RecordHeader) + "\r\n");
    uninstaller_ = uninstaller;
    rootDirectory_ = rootDirectory;
}

void InstallationRecorder::OpenRecord(const std::string& path, const std::string& earlierText) {
    std::string errorText;
    record_ = sys::FileWriter::CreateReplacing(path, errorText);
    if (!record_) throw InOutError("Can not create file:\r" + path + "\r" + errorText, 0);
    Write(earlierText);
}

// Each line goes to the system at once, like the install log's.
void InstallationRecorder::Write(const std::string& text) { record_->Write(text.data(), text.size()); }

std::uint32_t InstallationRecorder::EstimatedKiB() const {
    return static_cast<std::uint32_t>((copiedBytes_ + 1023) / 1024);
}

}  // namespace orvo::uninstall
