#pragma once
// The application services with every message written to the install log, together with
// the answer it got.

#include "platform/ui/Application.h"
#include "script/EventLog.h"

namespace orvo {

class LoggingApplication final : public ui::Application {
public:
    LoggingApplication(ui::Application& inner, EventLog& log) : inner_(inner), log_(log) {}

    void ProcessMessages() override { inner_.ProcessMessages(); }
    void Sleep(unsigned milliseconds) override { inner_.Sleep(milliseconds); }
    void Beep(std::uint32_t type) override { inner_.Beep(type); }
    void ShowMessage(const std::string& text) override;
    bool Confirm(const std::string& text) override;
    ui::ErrorAnswer AbortRetryIgnore(const std::string& text) override;
    void ShowError(const std::string& text) override;
    void SetHourglass(bool busy) override { inner_.SetHourglass(busy); }

private:
    ui::Application& inner_;
    EventLog& log_;
};

}  // namespace orvo
