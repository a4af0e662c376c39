#pragma once
// The installer's run of its script, from choosing the file to the exit code: the same in the
// main window and in a run without one.

#include "platform/ui/Application.h"
#include "script/OrvoScript3.h"

#include <exception>
#include <optional>
#include <string>

namespace orvo {

// The path of the script to run; chosen by ChooseScript.
extern std::string ScriptFileName;

// Chooses the script file (the first argument, else a default name beside the exe) into
// ScriptFileName; false, after telling the user, when no default file is there.
bool ChooseScript(ui::Application& app, const std::optional<std::string>& firstArgument);

// Loads ScriptFileName and runs it, telling the user when the file cannot be opened or the
// script aborted the run. Returns the exit code (ExitCodes.h).
int LoadAndRunScript(TOrvoScript& script, ui::Application& app);

// Writes the error that ended the run to the install log; returns the exit code it ends with.
int NoteRunError(TOrvoScript& script, std::exception_ptr error);

}  // namespace orvo
