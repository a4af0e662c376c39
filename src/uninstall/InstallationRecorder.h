#pragma once
// Keeps the uninstall record of a run. It hears of everything the run creates from its first
// command; once "create uninstaller" names the installation's root directory it puts the
// uninstaller there, writes what it heard into the record and every later event as it
// happens, so that a run that breaks off leaves a record of what it did.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/Sys.h"
#include "script/RunEvents.h"
#include "script/UninstallerMaker.h"

namespace orvo::uninstall {

class InstallationRecorder final : public RunEventListener, public UninstallerMaker {
public:
    InstallationRecorder() = default;
    InstallationRecorder(const InstallationRecorder&) = delete;
    InstallationRecorder& operator=(const InstallationRecorder&) = delete;
    // Tells Windows the size the run's files came to.
    ~InstallationRecorder() override;

    void Happened(const RunEvent& event) override;
    std::string CreateUninstaller(const ProductDetails& product, const std::string& rootDirectory) override;

private:
    void Begin(const std::string& productName, const std::string& rootDirectory);
    void OpenRecord(const std::string& path, const std::string& earlierText);
    void Write(const std::string& text);
    std::uint32_t EstimatedKiB() const;

    std::vector<RunEvent> held_;  // what happened before the record was opened
    std::unique_ptr<sys::FileWriter> record_;
    // Chosen by the first "create uninstaller" of the run: where the uninstaller goes, in which
    // root, and the entry's key.
    std::string uninstaller_;
    std::string rootDirectory_;
    std::string key_;
    std::optional<ProductDetails> product_;  // the registered product
    std::uint64_t copiedBytes_ = 0;          // of every file the record names, earlier runs' too
};

}  // namespace orvo::uninstall
