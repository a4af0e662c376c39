#include "script/Rollback.h"

#include "script/ExitCodes.h"
#include "script/HourglassCursor.h"
#include "util/CopyTargets.h"
#include "util/DosStamp.h"
#include "util/KeptAside.h"
#include "util/OrvoFileAndShellUtil.h"
#include "util/ProtectedFolders.h"

namespace orvo {

namespace {

using Action = UndoStep::Action;

// The window repaints and its bar moves every so many steps: each pass of the messages costs a
// read of the whole queue, and a rollback of thousands of files takes a second or two.
constexpr std::size_t StepsBetweenRepaints = 32;

// The parent of a path with or without its trailing backslash.
std::string ParentOf(const std::string& path) {
    const std::string trimmed = path.ends_with('\\') ? path.substr(0, path.size() - 1) : path;
    return DirectoryPart(trimmed);
}

class Undoing {
public:
    Undoing(EventLog* log, UninstallerMaker* uninstaller) : log_(log), uninstaller_(uninstaller) {}

    void Carry(const UndoStep& step) {
        switch (step.action) {
            case Action::RemoveFile:
            case Action::RemoveShortcut:
                return RemoveFile(step);
            case Action::PutBack:
                return PutBack(step);
            case Action::RemoveDirectory:
            case Action::RemoveGroup:
                return RemoveDirectory(step);
            case Action::WithdrawUninstaller:
                return WithdrawUninstaller(step);
            case Action::CannotUndo:
                return NotUndone(step.path, step.reason);
        }
    }
    std::vector<std::string> NotUndone() { return std::move(notUndone_); }

private:
    // A file the user saved over the run's since (the run's undoing never loses it) stays.
    void RemoveFile(const UndoStep& step) {
        if (sys::FileGetAttr(step.path) == -1) return;
        if (!StandsAsLeft(step.path, step.size, step.stamp))
            return Kept(step.path, "it changed since the run wrote it");
        if (!sys::DeleteFileA(step.path)) return NotUndone(step.path, "could not be removed (in use, or access denied)");
        Tell("undo: removed " + step.path);
        if (step.action == Action::RemoveShortcut) sys::NotifyDirectoryChanged(ParentOf(step.path));
    }

    // What stands at the path now goes only when it is what the run left there: a file the run
    // deleted comes back into an empty place, a file it replaced over its replacement as written.
    void PutBack(const UndoStep& step) {
        const bool leftByRun = step.stamp != NoStamp && StandsAsLeft(step.path, step.size, step.stamp);
        if (!leftByRun && sys::FileGetAttr(step.path) != -1) {
            return Kept(step.path, "it changed since the run left it; its earlier version is not restored");
        }
        KeptAside* keeper = KeptAside::OfRun();
        if (!keeper || !keeper->PutBack(step.keptAs, step.path)) {
            return NotUndone(step.path, "could not be restored; it waits in " + step.keptAs);
        }
        Tell("undo: restored " + step.path);
    }

    // Only an empty directory goes, and never a folder of the system or the user.
    void RemoveDirectory(const UndoStep& step) {
        if (IsProtectedFolder(step.path) || !sys::DirectoryExists(step.path)) return;
        if (KeptAside* keeper = KeptAside::OfRun()) keeper->Vacate(AddBackslash(sys::FullPathName(step.path)));
        std::uint32_t code = 0;
        if (!sys::RemoveDirectoryA(step.path, code)) {
            return NotUndone(step.path, code == ErrorDirectoryNotEmpty ? "stays: it holds files the run did not put there"
                                                                        : "could not be removed");
        }
        Tell("undo: removed " + step.path);
        if (step.action == Action::RemoveGroup) sys::NotifyDirectoryChanged(ParentOf(step.path));
    }

    void WithdrawUninstaller(const UndoStep& step) {
        if (!uninstaller_) return;
        const std::vector<std::string> failed = uninstaller_->Withdraw();
        for (const std::string& what : failed) NotUndone(step.path, what);
        if (failed.empty()) Tell("undo: restored the uninstall entry and record as before, " + step.path);
    }

    void Kept(const std::string& path, const std::string& reason) {
        Tell("undo: kept " + path + " (" + reason + ")");
        notUndone_.push_back(path + " (kept: " + reason + ")");
    }
    void NotUndone(const std::string& path, const std::string& reason) {
        Tell("undo: could not undo " + path + " (" + reason + ")");
        notUndone_.push_back(path + " (" + reason + ")");
    }
    void Tell(const std::string& line) {
        if (log_) log_->Write(line);
    }

    EventLog* log_;
    UninstallerMaker* uninstaller_;
    std::vector<std::string> notUndone_;
};

bool EndedEarly(int exitCode) { return exitCode != ExitDone; }

// Unattended, nobody answers: an Abort answered by nobody (exit code 1 here, reported as 2),
// an error and a copy that gave up are undone alike, unless /keep keeps them.
bool UndoWanted(TOrvoScript& script, ui::Application& app) {
    return script.Unattended ? !script.KeepWhenEndedEarly : app.Confirm(UndoQuestion);
}

std::string ClosingMessage(const std::vector<std::string>& notUndone) {
    std::string text = "The installation was undone, except for:";
    for (const std::string& line : notUndone) text += "\r" + line;
    return text;
}

}  // namespace

std::vector<std::string> CarryOutUndo(const std::vector<UndoStep>& steps, EventLog* log,
                                      ui::CopyProgressView* progress, ui::Application& app,
                                      UninstallerMaker* uninstaller) {
    Undoing undoing(log, uninstaller);
    if (progress) progress->Start(steps.size());
    for (std::size_t done = 0; done < steps.size(); ++done) {
        undoing.Carry(steps[done]);
        if (!progress || done % StepsBetweenRepaints != 0) continue;
        progress->Show(done + 1, steps[done].path);
        app.ProcessMessages();
    }
    if (progress) progress->Finish();
    return undoing.NotUndone();
}

bool UndoOffered(const TOrvoScript& script, const std::vector<RunEvent>& events, int exitCode) {
    return EndedEarly(exitCode) && ChangedSomething(events) && ChangeStillAhead(script.ScriptLines, script.CommandIndex);
}

void UndoIfUnfinished(TOrvoScript& script, ui::Application& app, const std::vector<RunEvent>& events, int exitCode) {
    if (!UndoOffered(script, events, exitCode)) return;
    if (!UndoWanted(script, app)) {
        return script.LogEvent(script.Unattended ? "the run ended early: /keep keeps what it did"
                                                 : "the run ended early: what it did stays");
    }
    script.LogEvent("the run ended early: undoing what it did");
    const HourglassCursor hourglass(app);
    const std::vector<std::string> notUndone = CarryOutUndo(PlanUndo(events), script.Log, script.ProgressView, app, script.Uninstaller);
    if (!notUndone.empty() && !script.Unattended) app.ShowMessage(ClosingMessage(notUndone));
}

}  // namespace orvo
