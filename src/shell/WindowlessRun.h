#pragma once
// An unattended run or a dry run: the script runs at once and shows nothing, so it makes no
// window; a process without a display (a container, a CI job under Wine) can make none. The
// engine drives controls that no window backs and shows no copy progress.

#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "script/OrvoScript3.h"
#include "script/UnattendedControls.h"

#include <optional>
#include <string>

namespace orvo {

class WindowlessRun {
    UnattendedControls controls_;  // made before the engine that drives them, and gone after it

public:
    WindowlessRun(ui::Application& app, ui::DialogFactory& dialogs);

    // Runs the script the first argument names (or the default one); an error that ends the
    // run goes to the install log, but a damaged setup's (DamagedSetupError) passes on, for
    // the console too. Returns the exit code (ExitCodes.h).
    int Run(const std::optional<std::string>& firstArgument);

    TOrvoScript Script;

private:
    ui::Application& app_;
};

}  // namespace orvo
