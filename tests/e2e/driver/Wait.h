#pragma once
// Waiting for a condition in the program under test, polled every 5 ms.

#include <chrono>
#include <functional>

namespace orvo::driver {

using Clock = std::chrono::steady_clock;

// True when the condition held before the time was up.
bool WaitUntil(std::chrono::milliseconds timeout, const std::function<bool()>& condition);

}  // namespace orvo::driver
