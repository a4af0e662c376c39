// "copy files": copies each listed file that is newer than its target, expanding compressed
// ones. A file that cannot be copied opens the next-disk dialog, which retries it from the
// same or a new source directory, or cancels the installation.

#include "script/OrvoScript3.h"

#include "script/CopyCommand.h"
#include "script/HourglassCursor.h"
#include "script/ScriptLines.h"

#include "platform/sys/FileSystem.h"

#include "util/DosStamp.h"
#include "util/OrvoFileAndShellUtil.h"
#include "util/OrvoStringUtil.h"

namespace orvo {

namespace {
// How long files are copied between two runs of the window's messages: the window repaints
// about 40 times a second, and many small files do not pay a look at the queue each.
constexpr std::uint64_t CopyPumpMilliseconds = 25;
}  // namespace

// The targets' base: the Windows directory with "-windir", else the system directory with
// "-systemdir", else TargetDir.
std::string TOrvoScript::CopyTargetBase(const std::string& commandLine) const {
    if (ContainsText("-windir", commandLine)) return WindowsDirectory();
    if (ContainsText("-systemdir", commandLine)) return SystemDirectory();
    return TargetDir;
}

void TOrvoScript::DoCopyFiles(std::string& line, bool& IsCommand, int& ReadResult) {
    const std::string base = CopyTargetBase(line);
    const HourglassCursor hourglass(App);
    // Only this command's failures are reported; an earlier command's text is not.
    LastErrorText.clear();
    CopyCommand command(App, ProgressView, CopyPumpMilliseconds);
    if (command.ShowsProgress()) command.Start(BytesToCopy(base, command.targets));
    ReadLine(line, IsCommand, ReadResult);
    bool ended = false;  // cancelled, stopped, or no location left to try
    while (!IsCommand && ReadResult == ReadOk && !ended) {
        ended = !CopyWithRetries(GetField(1, line), base + GetField(2, line), ReadResult, command);
        if (!ended) ReadLine(line, IsCommand, ReadResult);
    }
}

// The bytes this command's lines will read, read ahead over its parameter lines from one
// listing of each source and target directory: what the progress bar counts up to at first
// (a compressed file's share grows to its expanded size when it is opened for its copy).
std::uint64_t TOrvoScript::BytesToCopy(const std::string& base, CopyTargets& targets) const {
    std::uint64_t total = 0;
    for (std::size_t i = LineIndex; i < ScriptLines.size() && !IsCommandLine(ScriptLines[i]); ++i) {
        const std::string& fileLine = ScriptLines[i];
        if (!fileLine.empty()) total += SizeToCopy(SourceDir + GetField(1, fileLine), base + GetField(2, fileLine), targets);
    }
    return total;
}

// Copies one file, asking for the next disk after each failure; false when the user cancelled
// or quit, or, unattended, no location let it copy the file.
bool TOrvoScript::CopyWithRetries(const std::string& sourceName, const std::string& target, int& ReadResult,
                                  CopyCommand& command) {
    std::size_t nextDisk = 0;  // an unattended run's next location to try
    if (Unattended) FindMissingSourceOnDisks(sourceName, nextDisk);
    // Quit stops the copy at its next chunk, and the command before its next file.
    CopyOutcome outcome;
    const CopyProgress progress = [&](std::uint64_t written) {
        command.Pump(written, sourceName, outcome);
        return !StopRequested;
    };
    command.StartFile();
    for (;;) {
        if (!progress(0)) return false;
        const std::string source = SourceDir + sourceName;
        CopyIfNewer(source, target, ReadResult, LastErrorText, command.targets, outcome, progress);
        if (ReadResult == ReadOk) {
            command.Done(outcome);
            LogCopy(source, target, outcome);
            if (outcome.result == CopyOutcome::Result::Copied) ReportCopy(target, outcome);
            return true;
        }
        if (outcome.result == CopyOutcome::Result::Stopped) {
            LogEvent("stopped, left as it was: " + target);
            return false;
        }
        LogEvent("could not copy: " + LastErrorText);
        if (!Unattended) {
            command.SetPaused(true);
            const bool retry = AskForNextDisk(sourceName);
            command.SetPaused(false);
            if (!retry) return false;
            App.SetHourglass(true);
        } else if (outcome.result == CopyOutcome::Result::TargetFailed || !TakeNextDiskLocation(sourceName, nextDisk)) {
            // Another disk cannot help a target that cannot be written; the line above said why.
            CopyGaveUp = true;
            return false;
        }
    }
}

// What a copy that went well did: copied (expanded or as it is), or passed over.
void TOrvoScript::LogCopy(const std::string& source, const std::string& target, const CopyOutcome& outcome) {
    switch (outcome.result) {
        case CopyOutcome::Result::NoSource:
            return LogEvent("passed over, no source: " + source);
        case CopyOutcome::Result::NotNewer:
            return LogEvent("passed over, not newer: " + source + " -> " + target);
        default:
            return LogEvent("copied: " + source + " -> " + target + " (" + std::to_string(outcome.size) + " bytes, " +
                            (outcome.expanded ? "expanded)" : "plain)"));
    }
}

// Unattended, a source missing from the source directory is looked for on the /disks=
// locations, in their order, before it is passed over: the usual multi-disk installation
// names each disk's files in one list.
void TOrvoScript::FindMissingSourceOnDisks(const std::string& sourceName, std::size_t& next) {
    if (sys::SourceFileSystem().FileGetAttr(SourceDir + sourceName) == -1) MoveToDiskHolding(sourceName, next);
}

// The target as installed: a later change to it tells the uninstaller it is the user's now.
// The stamp is the source's time, which the copy gave the target: no lookup of the target,
// which under Wine costs a read of its directory.
void TOrvoScript::ReportCopy(const std::string& target, const CopyOutcome& outcome) {
    if (!Events) return;
    RunEvent copied{RunEvent::Kind::FileCopied, target, outcome.size, UtcDosStamp(outcome.lastWrite), outcome.targetStood};
    copied.keptAs = outcome.keptAs;
    Report(copied);
}

// Unattended, nobody answers the next-disk dialog: the locations of /disks= are tried in
// their order, each one that holds the needed file once; false when none is left.
bool TOrvoScript::TakeNextDiskLocation(const std::string& sourceName, std::size_t& next) {
    if (MoveToDiskHolding(sourceName, next)) return true;
    LogEvent("no location holds " + sourceName);
    return false;
}

// The next /disks= location that holds the file becomes the source directory, as Change in
// the next-disk dialog would make it; false when no location left holds it.
bool TOrvoScript::MoveToDiskHolding(const std::string& sourceName, std::size_t& next) {
    while (next < DiskLocations.size()) {
        const std::string location = AddBackslash(DiskLocations[next++]);
        if (sys::SourceFileSystem().FileGetAttr(location + sourceName) == -1) continue;
        SourceDir = location;
        LogEvent("next disk: " + location);
        return true;
    }
    return false;
}

// The next-disk dialog's answer: OK (the same location), Change (a new one), or Cancel.
void TOrvoScript::LogNextDiskAnswer(bool retry, const std::string& location) {
    if (!retry) return LogEvent("next disk: Cancel");
    LogEvent(location == SourceDir ? "next disk: OK, again from " + location : "next disk: Change, new location " + location);
}

// Shows the next-disk dialog; after OK, its location is the source directory from now on and,
// when Next is visible, the retry waits for it. False after Cancel, or a stop requested while
// waiting for Next.
bool TOrvoScript::AskForNextDisk(const std::string& sourceName) {
    bool retry = false;
    {
        const auto dialog = Dialogs.CreateDialogNextDisk();
        dialog->Location = SourceDir;
        dialog->NeededFile = sourceName;
        App.SetHourglass(false);
        retry = dialog->ShowModal() != ui::ModalResultCancel;
        Cancelled = !retry;
        LogNextDiskAnswer(retry, dialog->Location);
        if (retry) {
            SourceDir = dialog->Location;
            if (NextButton && NextButton->Visible()) WaitForNext("&Next >>");
        }
    }
    App.ProcessMessages();
    return retry && !StopRequested;
}

}  // namespace orvo
