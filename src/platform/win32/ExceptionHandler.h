#pragma once
// The application's exception handler. No C++ exception may cross a Windows callback: every
// window procedure of ours catches what its handler throws and hands it to the handler
// installed here. A dialog may install its own handler while it is shown and put the
// previous one back afterwards.

#include <exception>
#include <functional>
#include <string>

namespace orvo::win32 {

using ExceptionHandler = std::function<void(std::exception_ptr)>;

// Installs handler (an empty one restores the default) and returns the one it replaces.
ExceptionHandler SetExceptionHandler(ExceptionHandler handler);
ExceptionHandler CurrentExceptionHandler();

// Passes the exception to the installed handler. Never throws: an exception of the
// handler itself is shown with ShowException.
void HandleException(std::exception_ptr error) noexcept;

// Runs call and gives back its result; an exception goes to the installed handler instead, and
// fallback is given back. Every callback that Windows calls runs inside it.
template <typename Call, typename Result>
Result Guarded(Call&& call, Result fallback) noexcept {
    try {
        return call();
    } catch (...) {
        HandleException(std::current_exception());
        return fallback;
    }
}

// The default handler: the exception's message in the application's error box, unless the
// box was shown already (ShownError).
void ShowException(std::exception_ptr error);

// The message of an exception; a fixed text for one that carries none.
std::string ExceptionMessage(std::exception_ptr error);

// The text the error box shows: message with a full stop appended when its last character
// has a code above 46 (the full stop's own code).
std::string WithFullStop(const std::string& message);

}  // namespace orvo::win32
