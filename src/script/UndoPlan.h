#pragma once
// The undoing of a run that ended early: which of its changes go back, and in what order. Built
// from the run's events alone (RunEvents.h), so that what a rollback does follows from what the
// run told, and nothing outside it is touched.

#include "script/RunEvents.h"

#include <string>
#include <vector>

namespace orvo {

struct UndoStep {
    enum class Action {
        RemoveFile,       // path: a file the run created
        RemoveShortcut,   // path: a shortcut the run created
        PutBack,          // keptAs goes back to path: a file it replaced, a file or tree it deleted
        RemoveDirectory,  // path: a directory the run created, when it is empty
        RemoveGroup,      // path: a program group the run created, when it is empty
        WithdrawUninstaller,  // path: the uninstaller; it, its record and entry as before the run
        CannotUndo,       // path: a change with no way back; reason says which
    };
    Action action;
    std::string path;
    std::string keptAs = {};
    std::string reason = {};
    // The file the run left at path, for a step over a file it copied or a shortcut it wrote: its
    // size and stamp as told (RunEvents.h). NoStamp where the run left nothing there (a deletion).
    std::uint64_t size = 0;
    std::uint32_t stamp = NoStamp;
};

// The steps that undo the events, the newest change first: a file copied twice is put back to
// its first copy before that one goes, a directory is emptied before it is removed.
std::vector<UndoStep> PlanUndo(const std::vector<RunEvent>& events);

// Whether the events changed anything a rollback could undo.
bool ChangedSomething(const std::vector<RunEvent>& events);

// Whether the script from the command at commandIndex (0-based, the command the run stopped in)
// to its end still holds a command that changes the machine: a run that stopped before one did
// not finish. A stop after the last of them (a Quit at a closing message) ended a finished job.
bool ChangeStillAhead(const std::vector<std::string>& scriptLines, std::size_t commandIndex);

}  // namespace orvo
