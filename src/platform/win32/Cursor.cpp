/*
 * Remembers in one flag whether the hourglass is on, so that ApplyProgramCursor can set it again;
 * its false leaves the cursor to the caller.
 */
#include "platform/win32/Cursor.h"

#include <windows.h>

namespace orvo::win32 {

namespace {
bool busy = false;
}

void SetHourglass(bool on) {
    busy = on;
    ::SetCursor(::LoadCursorA(nullptr, on ? IDC_WAIT : IDC_ARROW));
}

bool HourglassShown() { return busy; }

bool ApplyProgramCursor() {
    if (!busy) return false;
    ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    return true;
}

}  // namespace orvo::win32
