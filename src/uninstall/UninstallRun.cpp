#include "uninstall/UninstallRun.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/sys/Sys.h"
#include "script/ExitCodes.h"
#include "uninstall/Registration.h"
#include "uninstall/Removal.h"
#include "uninstall/TemporaryCopies.h"
#include "uninstall/UninstallRecord.h"
#include "uninstall/UninstallerFiles.h"
#include "util/OrvoFileAndShellUtil.h"
#include "util/OrvoStringUtil.h"

namespace orvo::uninstall {

namespace {

// How long the copy waits for the first step to end (it ends right after starting the copy),
// and tries to delete its exe after.
constexpr unsigned FirstStepTimeout = 60000;
constexpr int DeleteAttempts = 20;
constexpr unsigned DeleteRetryPause = 250;

std::string DirectoryOf(const std::string& path) { return path.substr(0, path.find_last_of('\\') + 1); }

void Log(const RemovalRun& run, const std::string& event) {
    if (run.log) run.log->Write(event);
}

// A directory that the uninstaller, its record and directories that go after them alone keep
// from going goes after them too (the root's parent, say, that the installation created).
bool GoesWithTheUninstaller(const std::string& directory, const std::string& uninstaller,
                            const std::vector<std::string>& goingToo) {
    for (const sys::FoundEntry& entry : sys::FindEntries(AddBackslash(directory) + "*.*")) {
        if (entry.name == "." || entry.name == "..") continue;
        const std::string path = AddBackslash(directory) + entry.name;
        const bool going = SameText(path, uninstaller) || SameText(path, RecordBeside(uninstaller)) ||
                           std::find(goingToo.begin(), goingToo.end(), PathKey(path)) != goingToo.end();
        if (!going) return false;
    }
    return true;
}

// What stays, told in the log and given back for the closing message; not a directory that
// goes after this run with the uninstaller. The kept directories come newest first, so one
// inside another is looked at before it.
std::string TellKept(const RemovalRun& run, const RemovalResult& result, const std::string& uninstaller) {
    std::string text;
    std::vector<std::string> goingToo;  // PathKey
    for (const KeptEntry& kept : result.kept) {
        if (!kept.failed && sys::DirectoryExists(kept.path) &&
            GoesWithTheUninstaller(kept.path, uninstaller, goingToo)) {
            goingToo.push_back(PathKey(kept.path));
            continue;
        }
        Log(run, "kept: " + kept.path + " (" + kept.reason + ")");
        text += "\r" + kept.path + ": " + kept.reason;
    }
    return text;
}

// Starts a copy of the uninstaller from a fresh folder under %TEMP%, which finishes the
// removal once this process has ended. The folders of earlier removals' copies go first.
bool HandOverToCopy(const std::string& uninstaller) {
    RemoveEndedCopies();
    const std::string folder = TemporaryCopyFolder(sys::CurrentProcessId());
    if (!sys::CreateDir(folder) && !sys::DirectoryExists(folder)) return false;
    const std::string copy = folder + "\\" + UninstallerFileName;
    int code = CopyDone;
    std::string text;
    ExpandFile(uninstaller, copy, code, text);
    if (code != CopyDone) return false;
    const std::string commandLine = "\"" + copy + "\" " + WaitSwitch + std::to_string(sys::CurrentProcessId()) + " \"" +
                                    FinishSwitch + uninstaller + "\"";
    return sys::StartProcess(copy, commandLine);
}

// The uninstaller and its record go once this process has ended, which it does right after
// starting the copy. A dry removal starts nothing and tells what would follow.
void HandOver(const RemovalRun& run, const std::string& uninstaller) {
    if (run.dryRun || HandOverToCopy(uninstaller)) {
        Log(run, "removed after this run: " + uninstaller + ", " + RecordBeside(uninstaller));
    } else {
        Log(run, "kept: " + uninstaller + " (no temporary copy could remove it)");
    }
}

// The record's entry goes while it starts this uninstaller, or one that is gone (the folder was
// moved since it was installed); an entry of the same key that another installation took over
// (the product installed again elsewhere) stays.
void Unregister(const RemovalRun& run, const UninstallRecord& record, const std::string& uninstaller) {
    const std::string key = RecordedKey(record.key, record.product.displayName);
    const std::string path = "HKEY_CURRENT_USER\\" + UninstallKeyPath(key);
    switch (OwnerOf(key, uninstaller)) {
        case EntryOwner::ThisInstallation:
        case EntryOwner::Abandoned:
            if (!run.dryRun) UnregisterProduct(key);
            return Log(run, "entry removed: " + path);
        case EntryOwner::Another:
            return Log(run, "entry kept: " + path + " (it lists another installation)");
        case EntryOwner::Nobody:
            return;
    }
}

bool DeleteWithRetries(const std::string& path) {
    for (int attempt = 0; attempt < DeleteAttempts; ++attempt) {
        if (sys::DeleteFileA(path) || sys::FileGetAttr(path) == -1) return true;
        sys::Pause(DeleteRetryPause);
    }
    return false;
}

}  // namespace

int RemoveInstallationOf(const std::string& uninstaller, const RemovalRun& run) {
    const std::string recordPath = RecordBeside(uninstaller);
    const std::optional<std::string> text = ReadRecordFile(recordPath);
    // A record that stands but cannot be read is held: an installation in the folder runs.
    if (!text && sys::FileGetAttr(recordPath) != -1) {
        run.app.ShowMessage("The uninstall record cannot be read now; an installation in its folder may be running:\r" +
                            recordPath + "\rNothing was removed. Try again when it has finished.");
        return ExitScriptError;
    }
    if (!text) {
        run.app.ShowMessage("There is no uninstall record:\r" + recordPath + "\rNothing was removed.");
        return ExitScriptNotFound;
    }
    const std::string root = DirectoryOf(uninstaller);
    std::string error;
    const UninstallRecord record = ParseRecord(*text, root, error);
    if (error.empty() && Trim(record.product.displayName).empty()) error = "it names no product";
    if (!error.empty()) {
        run.app.ShowMessage("The uninstall record\r" + recordPath + "\rcannot be read: " + error +
                            ".\rNothing was removed.");
        return ExitScriptError;
    }
    const std::string& name = record.product.displayName;
    if (!run.unattended &&
        !run.app.Confirm("Do you want to completely remove " + name + " and all of its components?")) {
        return ExitCancelled;
    }
    if (run.view) run.view->Begin(name);
    SharedFiles shared(uninstaller);
    const RemovalResult result = RemoveInstallation(
        record, root,
        [&run](const std::string& path) {
            Log(run, "removed: " + path);
            if (run.view) run.view->Removed(path);
        },
        uninstaller, &shared);
    if (!run.dryRun) shared.Save();
    // A line edited into the record names nothing the removal could be sure of: the log tells it.
    for (const std::string& line : record.unread) Log(run, "passed over in the record: " + line);
    const std::string keptText = TellKept(run, result, uninstaller);
    // The entry and the record are no files of the run's file system: a dry removal leaves them.
    if (result.Failed()) {
        // The entry and the uninstaller stay, and the record names what is left, for the next try.
        if (!run.dryRun) WriteRecordFile(recordPath, {record.product, result.left, {}, record.key});
        run.app.ShowMessage(name +
                            " could not be removed completely. Run the removal again when these are "
                            "free:" +
                            keptText);
        return ExitScriptError;
    }
    Unregister(run, record, uninstaller);
    // The copy removes the directories that only the uninstaller and the record keep.
    if (!run.dryRun) WriteRecordFile(recordPath, {record.product, result.left, {}, record.key});
    run.app.ShowMessage(name + " was removed." + (keptText.empty() ? "" : "\rThese were kept:" + keptText));
    HandOver(run, uninstaller);
    return ExitDone;
}

int FinishRemoval(const std::string& uninstaller, std::uint32_t firstStep) {
    // Nothing goes while the first step may still run (or nobody can tell): its folder stays for
    // the next removal, and the uninstaller for another try.
    if (!sys::WaitForProcessEnd(firstStep, FirstStepTimeout)) return ExitScriptError;
    if (!DeleteWithRetries(uninstaller)) return ExitScriptError;
    const std::string recordPath = RecordBeside(uninstaller);
    const std::string root = DirectoryOf(uninstaller);
    std::string error;
    const std::optional<std::string> text = ReadRecordFile(recordPath);
    const UninstallRecord record = ParseRecord(text.value_or(""), root, error);
    sys::DeleteFileA(recordPath);
    if (error.empty()) RemoveEmptiedDirectories(record.entries, root, {});
    // This copy and its folder go when the system next starts.
    const std::string self = sys::ModuleFileName();
    sys::DeleteAtNextBoot(self);
    sys::DeleteAtNextBoot(DirectoryOf(self));
    return ExitDone;
}

}  // namespace orvo::uninstall
