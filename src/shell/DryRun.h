#pragma once
// A dry run (/dryrun): the script runs as an unattended run would, against this machine's own
// files, registry and dates, while a recording file system keeps every change from being made.
// The run's events, which tell what it would do, go to the console and to the install log when
// there is one; the first and the last line say that nothing is changed.

#include "platform/sys/RecordingFileSystem.h"
#include "script/EventLog.h"
#include "script/UninstallerMaker.h"
#include "shell/Console.h"
#include "uninstall/UninstallerFiles.h"

namespace orvo {

// The install log's events as lines on the console the installer was started from.
class ConsoleEventLog final : public EventLog {
public:
    void Write(const std::string& event) override { console_.Output(EventLine(event)); }

private:
    Console console_;
};

// "create uninstaller" in a dry run: tells where the uninstaller would go, and copies, records
// and registers nothing (the registry and the record are written outside the file system that
// keeps the dry run's changes).
class DryUninstallerMaker final : public UninstallerMaker {
public:
    std::string CreateUninstaller(const ProductDetails& product, const std::string& rootDirectory) override {
        return uninstall::ChooseUninstaller(rootDirectory, product.displayName);
    }
    std::vector<std::string> Withdraw() override { return {}; }
};

class DryRun {
public:
    // Chooses the recording file system for the process and writes the first line; file is
    // the install log asked for, or null.
    explicit DryRun(EventLog* file);
    // Writes the last line, however the run ended.
    ~DryRun();
    DryRun(const DryRun&) = delete;
    DryRun& operator=(const DryRun&) = delete;

    EventLog& Log() { return logs_; }
    UninstallerMaker& Uninstaller() { return uninstaller_; }

private:
    sys::RecordingFileSystem files_{sys::SystemFileSystem()};
    sys::FileSystemChoice choice_{files_};
    ConsoleEventLog console_;
    EventLogs logs_;
    DryUninstallerMaker uninstaller_;
};

}  // namespace orvo
