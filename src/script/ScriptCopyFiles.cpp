// "copy files": copies each listed file that is newer than its target, expanding compressed
// ones. A file that cannot be copied opens the next-disk dialog, which retries it from the
// same or a new source directory, or cancels the installation.

#include "script/OrvoScript3.h"

#include "script/HourglassCursor.h"
#include "script/MessagePumpThrottle.h"

#include "util/OrvoFileAndShellUtil.h"
#include "util/OrvoStringUtil.h"

namespace orvo {

namespace {
// How long a large file is copied between two runs of the window's messages: the window
// repaints about 40 times a second.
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
    ReadLine(line, IsCommand, ReadResult);
    bool ended = false;  // cancelled, or no location left to try
    while (!IsCommand && ReadResult == ReadOk && !ended) {
        ended = !CopyWithRetries(GetField(1, line), base + GetField(2, line), ReadResult);
        if (!ended) ReadLine(line, IsCommand, ReadResult);
    }
}

// Copies one file, asking for the next disk after each failure; false when the user cancelled.
bool TOrvoScript::CopyWithRetries(const std::string& sourceName, const std::string& target, int& ReadResult) {
    std::size_t nextDisk = 0;  // an unattended run's next location to try
    for (;;) {
        App.SetHourglass(true);
        App.ProcessMessages();
        const std::string source = SourceDir + sourceName;
        // For the log and the listeners only: the copy asks again.
        const bool newer = (Log || Events) && IsNewer(source, target);
        const bool existed = Events && sys::FileGetAttr(target) != -1;
        MessagePumpThrottle pump(App, CopyPumpMilliseconds);
        CopyIfNewer(source, target, ReadResult, LastErrorText, [&pump] { pump(); });
        if (ReadResult == ReadOk) {
            if (Log) LogCopy(source, target, newer);
            if (newer) ReportCopy(target, existed);
            return true;
        }
        LogEvent("could not copy: " + LastErrorText);
        if (!(Unattended ? TakeNextDiskLocation(sourceName, nextDisk) : AskForNextDisk(sourceName))) return false;
    }
}

// What a copy that went well did: copied (expanded or as it is), or passed over.
void TOrvoScript::LogCopy(const std::string& source, const std::string& target, bool newer) {
    TFileInfo sourceInfo, targetInfo;
    GetFileInfo(source, sourceInfo);
    if (!sourceInfo.Found) return LogEvent("passed over, no source: " + source);
    if (!newer) return LogEvent("passed over, not newer: " + source + " -> " + target);
    GetFileInfo(target, targetInfo);
    LogEvent("copied: " + source + " -> " + target + " (" + std::to_string(targetInfo.Size) + " bytes, " +
             (IsCompressedFile(source) ? "expanded)" : "plain)"));
}

// The target as installed: a later change to it tells the uninstaller it is the user's now.
void TOrvoScript::ReportCopy(const std::string& target, bool existedBefore) {
    sys::FoundFile found;
    if (!sys::FindFile(target, found)) return;
    const auto stamp = static_cast<std::uint32_t>(found.dosDate) << 16 | found.dosTime;
    Report({RunEvent::Kind::FileCopied, target, found.size, stamp, existedBefore});
}

// Unattended, nobody answers the next-disk dialog: the locations of /disks= are tried in
// their order, each one that holds the needed file once; none left ends the run (exit code 3).
bool TOrvoScript::TakeNextDiskLocation(const std::string& sourceName, std::size_t& next) {
    while (next < DiskLocations.size()) {
        const std::string location = AddBackslash(DiskLocations[next++]);
        if (sys::FileGetAttr(location + sourceName) == -1) continue;
        SourceDir = location;
        LogEvent("next disk: " + location);
        return true;
    }
    LogEvent("no location holds " + sourceName);
    CopyGaveUp = true;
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
