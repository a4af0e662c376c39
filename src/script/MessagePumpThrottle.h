#pragma once
// Runs the window's messages from inside a long piece of work, such as copying a large file,
// at most once an interval: often enough for the window to repaint and take clicks, seldom
// enough that looking at the queue costs the work next to nothing. (Under Wine each look is a
// round trip to the window server; once per 256 KiB chunk it took a third of a large copy.)

#include "platform/sys/Sys.h"
#include "platform/ui/Application.h"

#include <cstdint>

namespace orvo {

class MessagePumpThrottle {
public:
    // The interval counts from now: the caller has just run the messages.
    MessagePumpThrottle(ui::Application& app, std::uint64_t intervalMilliseconds)
        : app_(app), interval_(intervalMilliseconds), last_(sys::Milliseconds()) {}

    void operator()() {
        if (Due()) app_.ProcessMessages();
    }

    // The interval has passed since the messages last ran: the caller runs them now.
    bool Due() {
        const std::uint64_t now = sys::Milliseconds();
        if (now - last_ < interval_) return false;
        last_ = now;
        return true;
    }

private:
    ui::Application& app_;
    std::uint64_t interval_;
    std::uint64_t last_;
};

}  // namespace orvo
