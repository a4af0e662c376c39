#include "shell/ScriptRun.h"

#include "platform/win32/ExceptionHandler.h"
#include "script/ExitCodes.h"
#include "shell/ScriptFileChoice.h"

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
    if (script.LoadScript(ScriptFileName, errorText) != 0) {
        app.ShowMessage("Error opening installation script file: \r\r" + ScriptFileName);
        return ExitScriptNotFound;
    }
    std::string abortText;
    const int exitCode = script.ExitCodeAfterRun(script.Run(abortText));
    if (!abortText.empty()) app.ShowMessage("Installation aborted: \r" + abortText);
    return exitCode;
}

int NoteRunError(TOrvoScript& script, std::exception_ptr error) {
    script.LogEvent("error: " + win32::ExceptionMessage(error));
    return ExitScriptError;
}

}  // namespace orvo
