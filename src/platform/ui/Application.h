#pragma once
// The application services the engine and the dialogs call: message processing, sleeping,
// beeps, the standard message boxes and the screen cursor.

#include <cstdint>
#include <string>

namespace orvo::ui {

enum class ErrorAnswer { Abort, Retry, Ignore };

class Application {
public:
    virtual ~Application() = default;

    // Lets all pending window messages run, then returns.
    virtual void ProcessMessages() = 0;
    virtual void Sleep(unsigned milliseconds) = 0;
    // MessageBeep; 0xFFFFFFFF is the simple beep.
    virtual void Beep(std::uint32_t type) = 0;

    // Modal message box with an OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // Modal confirmation with Yes and No; true for Yes.
    virtual bool Confirm(const std::string& text) = 0;
    // Modal error box titled "Error" with Abort, Retry and Ignore.
    virtual ErrorAnswer AbortRetryIgnore(const std::string& text) = 0;
    // The application's error box: error icon, OK, the application's title as caption.
    virtual void ShowError(const std::string& text) = 0;

    // Shows the hourglass (true) or the normal cursor (false).
    virtual void SetHourglass(bool busy) = 0;
};

}  // namespace orvo::ui
