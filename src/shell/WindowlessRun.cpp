#include "shell/WindowlessRun.h"

#include "platform/Errors.h"
#include "script/ExitCodes.h"
#include "shell/ScriptRun.h"

namespace orvo {

WindowlessRun::WindowlessRun(ui::Application& app, ui::DialogFactory& dialogs) : Script(app, dialogs), app_(app) {
    controls_.BindTo(Script);
}

int WindowlessRun::Run(const std::optional<std::string>& firstArgument) {
    if (!ChooseScript(app_, firstArgument)) return ExitScriptNotFound;
    try {
        return LoadAndRunScript(Script, app_);
    } catch (const DamagedSetupError&) {
        throw;  // the main routine tells it as it tells a setup found damaged at the start
    } catch (...) {
        return NoteRunError(Script, std::current_exception());
    }
}

}  // namespace orvo
