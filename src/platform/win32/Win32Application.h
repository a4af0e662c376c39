#pragma once
// The application services on Windows: message processing, sleeping, beeps, the standard
// message boxes with the application's title, and the screen cursor.

#include "platform/ui/Application.h"

namespace orvo::win32 {

class Win32Application : public ui::Application {
public:
    void ProcessMessages() override;
    void Sleep(unsigned milliseconds) override;
    void Beep(std::uint32_t type) override;
    void ShowMessage(const std::string& text) override;
    bool Confirm(const std::string& text) override;
    ui::ErrorAnswer AbortRetryIgnore(const std::string& text) override;
    void ShowError(const std::string& text) override;
    void SetHourglass(bool busy) override;
};

}  // namespace orvo::win32
