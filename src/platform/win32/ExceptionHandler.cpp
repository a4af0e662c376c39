/*
 * Routes caught exceptions to one replaceable handler, held in a function-local static.
 * HandleException calls it, or ShowException when none is installed; ShowException turns the
 * exception into text and puts it in the error box.
 */
#include "platform/win32/ExceptionHandler.h"

#include "platform/Errors.h"
#include "platform/win32/ErrorBox.h"

#include <utility>

namespace orvo::win32 {

namespace {

ExceptionHandler& InstalledHandler() {
    static ExceptionHandler handler;
    return handler;
}

}  // namespace

ExceptionHandler SetExceptionHandler(ExceptionHandler handler) {
    return std::exchange(InstalledHandler(), std::move(handler));
}

ExceptionHandler CurrentExceptionHandler() { return InstalledHandler(); }

void HandleException(std::exception_ptr error) noexcept {
    try {
        // A copy, so that the handler may install another one while it runs.
        const ExceptionHandler handler = InstalledHandler();
        if (handler) {
            handler(error);
        } else {
            ShowException(error);
        }
    } catch (...) {
        // Showing the box can throw as well, and an exception leaving a noexcept function ends the
        // program.
        try {
            ShowException(std::current_exception());
        } catch (...) {
            // Nothing is left to report with; the window goes on.
        }
    }
}

void ShowException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ShownError&) {
        return;
    } catch (...) {
        ShowErrorBox(WithFullStop(ExceptionMessage(error)));
    }
}

std::string ExceptionMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

std::string WithFullStop(const std::string& message) {
    // "Disk full" gets a full stop; "Done!" stays as it is because ! is 33. The unsigned cast
    // makes codes from 128 up count as above 46.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + '.';
    return message;
}

}  // namespace orvo::win32
