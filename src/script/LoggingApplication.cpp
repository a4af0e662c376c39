/*
 * Passes each message box to the wrapped application first and writes the log entry after that
 * call returns, because the entry ends with the answer. While a box is still open, this class has
 * not logged it yet.
 */
#include "script/LoggingApplication.h"

namespace orvo {

namespace {

const char* AnswerName(ui::ErrorAnswer answer) {
    switch (answer) {
        case ui::ErrorAnswer::Abort: return "Abort";
        case ui::ErrorAnswer::Retry: return "Retry";
        case ui::ErrorAnswer::Ignore: return "Ignore";
    }
    // Reached only by a value outside the three cases; the log line then ends in "-> ?".
    return "?";
}

}  // namespace

void LoggingApplication::ShowMessage(const std::string& text) {
    inner_.ShowMessage(text);
    log_.Write("message: " + text + " -> OK");
}

bool LoggingApplication::Confirm(const std::string& text) {
    const bool yes = inner_.Confirm(text);
    log_.Write("question: " + text + (yes ? " -> Yes" : " -> No"));
    return yes;
}

ui::ErrorAnswer LoggingApplication::AbortRetryIgnore(const std::string& text) {
    const ui::ErrorAnswer answer = inner_.AbortRetryIgnore(text);
    log_.Write("error box: " + text + " -> " + AnswerName(answer));
    return answer;
}

void LoggingApplication::ShowError(const std::string& text) {
    inner_.ShowError(text);
    log_.Write("error: " + text + " -> OK");
}

}  // namespace orvo
