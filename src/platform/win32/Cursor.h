#pragma once
// The screen cursor of the whole program: the hourglass while the program is busy.

namespace orvo::win32 {

void SetHourglass(bool busy);
bool HourglassShown();
// Puts up the cursor for the window under the mouse; false when the window's own cursor
// applies.
bool ApplyProgramCursor();

}  // namespace orvo::win32
