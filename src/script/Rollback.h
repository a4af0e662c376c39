#pragma once
// The end of a run that did not finish: whether its changes are undone, and their undoing.
//
// A run ended early when it stopped before its script's end (Quit, Cancel for the next disk,
// an error, a copy that gave up). Its changes are offered for undoing only when it changed
// something and a command that changes the machine was still ahead (UndoPlan.h): a Quit at a
// closing message after the last one ends a finished job, as ever. In a window the user is
// asked; unattended, the run is undone unless /keep said otherwise.

#include "platform/ui/Application.h"
#include "script/OrvoScript3.h"
#include "script/RunEvents.h"
#include "script/UndoPlan.h"

#include <string>
#include <vector>

namespace orvo {

// The question a window asks.
inline constexpr const char* UndoQuestion = "The installation is not complete.\nUndo the changes it made so far?";

// Hears the run's events for its undoing and passes each on to the listener the script had.
class RunHistory final : public RunEventListener {
public:
    explicit RunHistory(TOrvoScript& script) : script_(script), next_(script.Events) { script.Events = this; }
    ~RunHistory() override { script_.Events = next_; }
    RunHistory(const RunHistory&) = delete;
    RunHistory& operator=(const RunHistory&) = delete;

    void Happened(const RunEvent& event) override {
        events_.push_back(event);
        if (next_) next_->Happened(event);
    }
    const std::vector<RunEvent>& Events() const { return events_; }

private:
    TOrvoScript& script_;
    RunEventListener* next_;
    std::vector<RunEvent> events_;
};

// Whether the run that ended with this exit code ended early before its last change, having
// changed something: its undoing is then asked for in a window, done unattended.
bool UndoOffered(const TOrvoScript& script, const std::vector<RunEvent>& events, int exitCode);

// Undoes the run that ended with this exit code when it ended early before its last change,
// and the user or the way of running wants that.
void UndoIfUnfinished(TOrvoScript& script, ui::Application& app, const std::vector<RunEvent>& events, int exitCode);

// Carries out the steps through the system's file services, each in the log ("undo: ..."),
// the progress bar (when there is one) moving; returns what could not be undone, a line each.
// The uninstaller's steps go to uninstaller, when there is one.
std::vector<std::string> CarryOutUndo(const std::vector<UndoStep>& steps, EventLog* log,
                                      ui::CopyProgressView* progress, ui::Application& app,
                                      UninstallerMaker* uninstaller);

}  // namespace orvo
