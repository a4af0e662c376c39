#pragma once
// A bevel drawn as a horizontal etched line (class STATIC).

#include "platform/win32/NativeControl.h"

namespace orvo::win32 {

class HorizontalBevel : public NativeControl {
public:
    HorizontalBevel(const Window& parent, const Rect& place);
};

}  // namespace orvo::win32
