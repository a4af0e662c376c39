/*
 * Turns the WM_TIMER messages of its own window into calls of the handler.
 */
#include "platform/win32/Timer.h"

namespace orvo::win32 {

namespace {
constexpr UINT_PTR TimerId = 1;
}

Timer::Timer(unsigned interval, std::function<void()> onTimer) : interval_(interval), onTimer_(std::move(onTimer)) {
    Create(0, 0, "", {}, HWND_MESSAGE);
}

void Timer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    // Enabling a running timer again restarts its interval.
    if (enabled) {
        ::SetTimer(Handle(), TimerId, interval_, nullptr);
    } else {
        ::KillTimer(Handle(), TimerId);
    }
}

LRESULT Timer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // KillTimer leaves a WM_TIMER that is already queued, so enabled_ is checked too.
    if (message == WM_TIMER && wParam == TimerId && enabled_) {
        onTimer_();
        return 0;
    }
    return DefaultHandling(message, wParam, lParam);
}

}  // namespace orvo::win32
