#pragma once
// The one place that pumps window messages: pending messages during a wait, the program's
// message loop and the modal loops of dialogs. Tab, Shift+Tab and access keys work in every
// form of ours.

#include <functional>

namespace orvo::win32 {

// Lets all pending messages run, then returns. A quit request is left in the queue for the
// program's message loop.
void PumpPendingMessages();

// Runs until the program is told to quit; gives back the exit code.
int RunMessageLoop();

// Runs until done() is true after a message, or the program is told to quit.
void RunModalLoop(const std::function<bool()>& done);

}  // namespace orvo::win32
