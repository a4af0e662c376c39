/*
 * Tests the condition before the clock, so even a zero timeout tests it once and the last sleep is
 * followed by another test.
 */
#include "Wait.h"

#include <thread>

namespace orvo::driver {

bool WaitUntil(std::chrono::milliseconds timeout, const std::function<bool()>& condition) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace orvo::driver
