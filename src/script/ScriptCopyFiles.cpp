// "copy files": copies each listed file that is newer than its target, expanding compressed
// ones. A file that cannot be copied opens the next-disk dialog, which retries it from the
// same or a new source directory, or cancels the installation.

#include "script/OrvoScript3.h"

#include "util/OrvoFileAndShellUtil.h"
#include "util/OrvoStringUtil.h"

namespace orvo {

namespace {

// The normal pointer comes back when the command ends, on every path.
class HourglassGuard {
public:
    explicit HourglassGuard(ui::Application& app) : app_(app) {}
    ~HourglassGuard() { app_.SetHourglass(false); }
    HourglassGuard(const HourglassGuard&) = delete;
    HourglassGuard& operator=(const HourglassGuard&) = delete;

private:
    ui::Application& app_;
};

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
    HourglassGuard hourglass(App);
    // Only this command's failures are reported; an earlier command's text is not.
    LastErrorText.clear();
    ReadLine(line, IsCommand, ReadResult);
    bool Cancelled = false;
    while (!IsCommand && ReadResult == ReadOk && !Cancelled) {
        Cancelled = !CopyWithRetries(GetField(1, line), base + GetField(2, line), ReadResult);
        if (!Cancelled) ReadLine(line, IsCommand, ReadResult);
    }
}

// Copies one file, asking for the next disk after each failure; false when the user cancelled.
bool TOrvoScript::CopyWithRetries(const std::string& sourceName, const std::string& target, int& ReadResult) {
    for (;;) {
        App.SetHourglass(true);
        App.ProcessMessages();
        CopyIfNewer(SourceDir + sourceName, target, ReadResult, LastErrorText, [this] { App.ProcessMessages(); });
        if (ReadResult == ReadOk) return true;
        if (!AskForNextDisk(sourceName)) return false;
    }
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
        if (retry) {
            SourceDir = dialog->Location;
            if (NextButton && NextButton->Visible()) WaitForNext("&Next >>");
        }
    }
    App.ProcessMessages();
    return retry && !StopRequested;
}

}  // namespace orvo
