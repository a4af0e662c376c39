#pragma once
// The installer's exit codes: how a run ended, for the distributor's tests and the
// administrator's rollout scripts. The window behaves the same whatever the code.

namespace orvo {

constexpr int ExitDone = 0;            // the script ran to its end, or to "end"
constexpr int ExitCancelled = 1;       // the user stopped it: Quit, Cancel for the next disk, Abort
constexpr int ExitScriptError = 2;     // an error ended it (the error box), or the command line was wrong
constexpr int ExitCopyFailed = 3;      // unattended: a file could not be copied from any location
constexpr int ExitScriptNotFound = 4;  // the script file was not found

}  // namespace orvo
