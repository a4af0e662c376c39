#pragma once
// Keeps the uninstall record of a run. It hears of everything the run creates from its first
// command; once "create uninstaller" names the installation's root directory it puts the
// uninstaller there, writes what it heard into the record and every later event as it
// happens, so that a run that breaks off leaves a record of what it did.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/Sys.h"
#include "script/EventLog.h"
#include "script/RunEvents.h"
#include "script/UninstallerMaker.h"
#include "uninstall/Registration.h"
#include "uninstall/UninstallRecord.h"

namespace orvo::uninstall {

// Opens the program the uninstaller is a copy of; null when it cannot be opened.
using ProgramOpener = std::function<std::unique_ptr<sys::FileReader>()>;

// The installer's exe file as it is.
std::unique_ptr<sys::FileReader> OpenOwnExe();

class InstallationRecorder final : public RunEventListener, public UninstallerMaker {
public:
    // log: the run's log, or null; it hears of the lines of an earlier record passed over.
    // program: the installer's own program (a setup's stub without its archive).
    explicit InstallationRecorder(EventLog* log = nullptr, ProgramOpener program = OpenOwnExe)
        : log_(log), program_(std::move(program)) {}
    InstallationRecorder(const InstallationRecorder&) = delete;
    InstallationRecorder& operator=(const InstallationRecorder&) = delete;
    // Tells Windows the size the run's files came to.
    ~InstallationRecorder() override;

    void Happened(const RunEvent& event) override;
    std::string CreateUninstaller(const ProductDetails& product, const std::string& rootDirectory) override;
    std::vector<std::string> Withdraw() override;

private:
    void Begin(const std::string& productName, const std::string& rootDirectory);
    void PutUninstaller();
    void OpenRecord(const std::string& path, const UninstallRecord& earlier);
    void RestoreUninstaller(std::vector<std::string>& failed) const;
    void RestoreRecord(std::vector<std::string>& failed) const;
    void Write(const std::string& text);
    void WriteEntry(const RunEvent& entry);
    std::uint32_t EstimatedKiB() const;

    EventLog* log_;
    ProgramOpener program_;
    std::vector<RunEvent> held_;  // what happened before the record was opened
    std::unique_ptr<sys::FileWriter> record_;
    std::string root_;  // the record's root directory, with a trailing backslash
    // Chosen by the first "create uninstaller" of the run: the uninstaller and the entry's key.
    std::string uninstaller_;
    std::string key_;
    std::optional<ProductDetails> product_;  // the registered product
    // What stood before the run: the record's text and time, the entry's values (nullopt: none),
    // and the uninstaller: whether one stood, and where it waits since the run replaced it.
    std::optional<std::string> earlierRecord_;
    sys::FileTime earlierRecordTime_ = 0;
    std::optional<EntryValues> earlierEntry_;
    bool uninstallerStood_ = false;
    bool uninstallerWritten_ = false;
    std::string uninstallerKeptAs_;
    std::vector<RunEvent> earlierFiles_;  // the files the earlier record names
    std::vector<RunEvent> files_;  // every file the record names, earlier runs' too, in its order
};

}  // namespace orvo::uninstall
