// "create uninstaller": the product's name, then its version and publisher (both optional).
// The uninstaller goes into the installation's root directory and removes what the run
// creates, before this command and after it.

#include "platform/Errors.h"
#include "script/OrvoScript3.h"
#include "util/OrvoStringUtil.h"

namespace orvo {

void TOrvoScript::DoCreateUninstaller(std::string& line, bool& IsCommand, int& ReadResult) {
    ProductDetails product;
    for (std::string* field : {&product.displayName, &product.version, &product.publisher}) {
        ReadLine(line, IsCommand, ReadResult);
        if (IsCommand || ReadResult != ReadOk) break;
        *field = line;
    }
    if (product.displayName.empty()) {
        throw ScriptError("Script error: <create uninstaller> needs the product's name on the line after it.");
    }
    if (TargetRootDir.empty()) {
        throw ScriptError("Script error: <create uninstaller> comes before the installation directory is set.");
    }
    if (!Uninstaller) throw ScriptError("Script error: <create uninstaller> cannot make an uninstaller here.");
    std::string uninstaller;
    try {
        uninstaller = Uninstaller->CreateUninstaller(product, TargetRootDir);
    } catch (const OrvoError&) {
        // What it made before it failed (the uninstaller, its record, part of the entry) goes
        // with the run's undoing too.
        Report({RunEvent::Kind::UninstallerCreated, TargetRootDir});
        throw;
    }
    LogEvent("uninstaller created: " + uninstaller);
    Report({RunEvent::Kind::UninstallerCreated, uninstaller});
}

}  // namespace orvo
