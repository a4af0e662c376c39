#pragma once
// A standard progress bar (class msctls_progress32) with a 32-bit range, made hidden.

#include "platform/win32/NativeControl.h"

namespace orvo::win32 {

class ProgressBar : public NativeControl {
public:
    ProgressBar(const Window& parent, const Rect& place);

    void SetRange(int maximum);
    void SetPosition(int position);
};

}  // namespace orvo::win32
