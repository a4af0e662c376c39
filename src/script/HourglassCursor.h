#pragma once
// The hourglass while a command works; the normal cursor again however the command ends,
// also when an error leaves it.

#include "platform/ui/Application.h"

namespace orvo {

class HourglassCursor {
public:
    explicit HourglassCursor(ui::Application& app) : app_(app) { app_.SetHourglass(true); }
    ~HourglassCursor() { app_.SetHourglass(false); }
    HourglassCursor(const HourglassCursor&) = delete;
    HourglassCursor& operator=(const HourglassCursor&) = delete;

private:
    ui::Application& app_;
};

}  // namespace orvo
