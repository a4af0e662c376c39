/*
 * Makes a STATIC control whose etched style lets Windows draw the line.
 */
#include "platform/win32/Bevel.h"

namespace orvo::win32 {

HorizontalBevel::HorizontalBevel(const Window& parent, const Rect& place)
    : NativeControl(parent, "STATIC", "", place, WS_VISIBLE | SS_ETCHEDHORZ) {}

}  // namespace orvo::win32
