/*
 * Turns a run's events into the steps that undo them, and looks through the script for changes
 * still to come. PlanUndo walks the events backwards and asks UndoOf for each one's step; files
 * and shortcuts the run wrote pass through UndoWritten. The results are plain data: nothing is
 * undone here.
 */
#include "script/UndoPlan.h"

#include "script/CommandTable.h"
#include "script/ScriptLines.h"
#include "util/OrvoStringUtil.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace orvo {

namespace {

using Kind = RunEvent::Kind;
using Action = UndoStep::Action;

// The commands that change the machine, as the command table names them.
constexpr std::array<std::string_view, 8> ChangingCommands{
    "create directory", "create subdirectory", "create program group", "create program items",
    "create uninstaller", "copy files", "delete files", "deltree",
};

bool ChangesMachine(const std::string& commandLine) {
    // Call this only for a line IsCommandLine accepts: the first and last characters are cut off
    // unseen, so that "< Copy Files >" is matched as "copy files".
    const std::string_view command = MatchCommand(LowerCase(Trim(commandLine.substr(1, commandLine.size() - 2))));
    return std::find(ChangingCommands.begin(), ChangingCommands.end(), command) != ChangingCommands.end();
}

// A replaced file or shortcut whose earlier bytes nobody kept stays as the run left it.
UndoStep UndoReplacement(const RunEvent& event) {
    if (!event.keptAs.empty()) return {Action::PutBack, event.path, event.keptAs};
    return {Action::CannotUndo, event.path, {}, "replaced, and its earlier version was not kept"};
}

// The undoing of a file the run wrote, which knows the file as the run left it.
UndoStep UndoWritten(const RunEvent& event, Action removal) {
    // Size and stamp are filled in whichever step is chosen, even a CannotUndo.
    UndoStep step = event.existedBefore ? UndoReplacement(event) : UndoStep{removal, event.path};
    step.size = event.size;
    step.stamp = event.stamp;
    return step;
}

UndoStep UndoOf(const RunEvent& event) {
    switch (event.kind) {
        case Kind::DirectoryCreated:
            return {Action::RemoveDirectory, event.path};
        case Kind::GroupCreated:
            return {Action::RemoveGroup, event.path};
        case Kind::FileCopied:
            return UndoWritten(event, Action::RemoveFile);
        case Kind::ShortcutWritten:
            return UndoWritten(event, Action::RemoveShortcut);
        case Kind::MovedAside:
            return {Action::PutBack, event.path, event.keptAs};
        case Kind::DeletedAtOnce:
            return {Action::CannotUndo, event.path, {}, "deleted, with no room to keep it aside"};
        case Kind::UninstallerCreated:
            return {Action::WithdrawUninstaller, event.path};
        case Kind::Started:
            break;
    }
    // Only Started gets here by its case.
    return {Action::CannotUndo, event.path, {}, "started or opened"};
}

}  // namespace

// Each event gives one step, CannotUndo included, so that what stays behind is listed too.
std::vector<UndoStep> PlanUndo(const std::vector<RunEvent>& events) {
    std::vector<UndoStep> steps;
    steps.reserve(events.size());
    for (auto event = events.rbegin(); event != events.rend(); ++event) steps.push_back(UndoOf(*event));
    return steps;
}

bool ChangedSomething(const std::vector<RunEvent>& events) {
    // A deletion with nothing kept counts as a change, though its step is CannotUndo; no events
    // give false.
    return std::any_of(events.begin(), events.end(), [](const RunEvent& event) { return event.kind != Kind::Started; });
}

bool ChangeStillAhead(const std::vector<std::string>& scriptLines, std::size_t commandIndex) {
    // The command the run stopped in counts, as it may be half done: a stop at index 5 on "<copy
    // files>" gives true, an index past the end false.
    for (std::size_t index = commandIndex; index < scriptLines.size(); ++index) {
        if (IsCommandLine(scriptLines[index]) && ChangesMachine(scriptLines[index])) return true;
    }
    return false;
}

}  // namespace orvo
