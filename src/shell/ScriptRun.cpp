/*
 * Carries a script from the choice of its file to an exit code. ChooseScript must come first, as
 * it leaves the path in ScriptFileName for LoadAndRunScript. However the run ends, by return or by
 * exception, UndoIfUnfinished gets its events and exit code before control goes back to the
 * caller.
 */
#include "shell/ScriptRun.h"

#include "platform/Errors.h"
#include "platform/win32/ExceptionHandler.h"
#include "script/ExitCodes.h"
#include "script/Rollback.h"
#include "shell/ScriptFileChoice.h"
#include "util/KeptAside.h"

namespace orvo {

std::string ScriptFileName = "install.script";

bool ChooseScript(ui::Application& app, const std::optional<std::string>& firstArgument) {
    const ScriptFileChoice choice = ChooseScriptFile(firstArgument);
    ScriptFileName = choice.path;
    if (!choice.found) app.ShowMessage(ScriptNotFoundMessage(ScriptFileName));
    return choice.found;
}

int LoadAndRunScript(TOrvoScript& script, ui::Application& app) {
    std::string errorText;
    // A failed load returns before the history and the keeper exist, as nothing has run that could
    // be undone.
    if (script.LoadScript(ScriptFileName, errorText) != 0) {
        app.ShowMessage("Error opening installation script file: \r\r" + ScriptFileName);
        return ExitScriptNotFound;
    }
    const RunHistory history(script);
    // What the run deletes and replaces, until it has ended.
    const KeptAside keeper([&script](const std::string& path, bool isDirectory) { script.LogRemoved(path, isDirectory); });
    std::string abortText;
    int exitCode = ExitScriptError;
    try {
        exitCode = script.ExitCodeAfterRun(script.Run(abortText));
    } catch (...) {
        // With no one to ask, or no undo to offer, the original exception goes on unchanged once
        // UndoIfUnfinished has returned.
        if (script.Unattended || !UndoOffered(script, history.Events(), ExitScriptError)) {
            UndoIfUnfinished(script, app, history.Events(), ExitScriptError);
            throw;
        }
        // In a window the user learns why the run ended before being asked whether to undo it.
        const std::string message = win32::ExceptionMessage(std::current_exception());
        app.ShowError(win32::WithFullStop(message));
        UndoIfUnfinished(script, app, history.Events(), ExitScriptError);
        // Still thrown after the message was shown, so that the caller records the failure through
        // NoteRunError.
        throw ShownError(message);
    }
    if (!abortText.empty()) app.ShowMessage("Installation aborted: \r" + abortText);
    UndoIfUnfinished(script, app, history.Events(), exitCode);
    return exitCode;
}

int NoteRunError(TOrvoScript& script, std::exception_ptr error) {
    script.LogEvent("error: " + win32::ExceptionMessage(error));
    return ExitScriptError;
}

}  // namespace orvo
