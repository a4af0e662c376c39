#pragma once
// The application services of an unattended run: no window and nobody to answer. Every
// pause goes on at once, every message box is passed with OK, a question is answered No
// (the only questions ask whether to abort), and an Abort/Retry/Ignore box gets Abort, so
// that a missing file the script wanted to hear about stops the run instead of being
// skipped; no user stopped such a run, so it ends as an error (exit code 2), not as a
// cancel. What the boxes say reaches the install log through LoggingApplication.

#include "platform/ui/Application.h"

namespace orvo {

class UnattendedApplication final : public ui::Application {
public:
    void ProcessMessages() override {}
    void Sleep(unsigned) override {}
    void Beep(std::uint32_t) override {}
    void ShowMessage(const std::string&) override {}
    bool Confirm(const std::string&) override { return false; }
    ui::ErrorAnswer AbortRetryIgnore(const std::string&) override {
        answeredAbort_ = true;
        return ui::ErrorAnswer::Abort;
    }
    void ShowError(const std::string&) override {}
    void SetHourglass(bool) override {}

    // An error box was answered with Abort.
    bool AnsweredAbort() const { return answeredAbort_; }

private:
    bool answeredAbort_ = false;
};

}  // namespace orvo
