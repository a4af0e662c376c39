/*
 * Joins the console log and the optional install log before writing the first line, so that both
 * receive it.
 */
#include "shell/DryRun.h"

namespace orvo {

DryRun::DryRun(EventLog* file) {
    logs_.Add(console_);
    if (file) logs_.Add(*file);
    logs_.Write(
        "dry run: nothing on this machine is created, written, deleted or started; "
        "each line tells what the run would do");
}

DryRun::~DryRun() { logs_.Write("dry run ended: nothing was created, written, deleted or started"); }

}  // namespace orvo
