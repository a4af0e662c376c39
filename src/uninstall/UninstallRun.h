#pragma once
// The uninstaller's run, in two steps. The uninstaller in the installation's root removes
// what its record names and the product's entry; a program cannot delete its own exe, so a
// copy of it in a fresh folder under %TEMP% then waits for it to end and removes the
// uninstaller, its record and the directories they kept from going.

#include <cstdint>
#include <string>

#include "platform/ui/Application.h"
#include "script/EventLog.h"

namespace orvo::uninstall {

// The switches between the two steps: the copy's wait for the first step's process, and the
// uninstaller it finishes removing.
inline constexpr const char* WaitSwitch = "/waitfor=";
inline constexpr const char* FinishSwitch = "/finish-uninstall=";

// Where an interactive removal shows what it removes.
class RemovalView {
public:
    virtual ~RemovalView() = default;
    // The user said Yes: the removal of the product begins.
    virtual void Begin(const std::string& productName) = 0;
    virtual void Removed(const std::string& path) = 0;
};

struct RemovalRun {
    ui::Application& app;     // asks and tells; answers nothing when unattended
    EventLog* log = nullptr;  // the log of /log=, or null
    bool unattended = false;
    RemovalView* view = nullptr;  // or null
    // Removes through the file system the run chose (a dry run's records instead), and leaves the
    // entry, the record and the uninstaller as they are: the log tells what would go.
    bool dryRun = false;
};

// The first step, in the uninstaller at uninstaller: asks (unless unattended), removes, says
// what was kept and why, and hands the rest to a temporary copy, started last. Returns the exit code: 0
// when everything went or was kept for its reason, 1 when the user said No, 2 when something
// could not be removed or the record cannot be read, 4 when there is no record.
int RemoveInstallationOf(const std::string& uninstaller, const RemovalRun& run);

// The second step, in the temporary copy: waits for the first step's process to end, then
// removes the uninstaller, its record and the directories left for it; removes nothing (exit
// code 2) when the first step has not ended within a minute.
int FinishRemoval(const std::string& uninstaller, std::uint32_t firstStep);

}  // namespace orvo::uninstall
