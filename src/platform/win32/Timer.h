#pragma once
// A timer that calls its handler on the GUI thread every interval while it is enabled. It has
// a message-only window of its own, so it needs no form.

#include "platform/win32/Window.h"

#include <functional>

namespace orvo::win32 {

class Timer : public Window {
public:
    Timer(unsigned interval, std::function<void()> onTimer);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    unsigned interval_;
    std::function<void()> onTimer_;
    bool enabled_ = false;
};

}  // namespace orvo::win32
