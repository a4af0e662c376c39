#pragma once
// Finding the program's windows and their controls, and reading what the user sees of them.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace orvo::driver {

// The program under test: the top-level windows of processes of this image name.
struct Program {
    std::string imageName = "orvo-install.exe";

    bool Owns(HWND window) const;
    // Visible top-level windows of the program, in z-order.
    std::vector<HWND> Windows() const;
};

std::string ClassName(HWND window);
// WM_GETTEXT through SendMessageTimeout: a busy program delays the answer, never the driver.
std::string WindowText(HWND window);
// The caption of a top-level window, or nothing when the window closed meanwhile (a message
// box that is being answered, say).
std::optional<std::string> CaptionIfOpen(HWND window);
// The window's rectangle in the client coordinates of `reference`.
RECT RectIn(HWND window, HWND reference);
// All controls below the window, depth first in z-order (EnumChildWindows' order).
std::vector<HWND> Descendants(HWND window);

// True when the window's class matches `className` ("*" matches all), case-insensitively.
bool ClassMatches(HWND window, const std::string& className);

// A message box: class #32770 with the message in the static of id 0xFFFF.
HWND MessageText(HWND dialog);

// SendMessageTimeout: the answer, or DriverError when the window's thread does not answer
// within five seconds.
LRESULT Ask(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// The same through SendMessageTimeoutW, for messages whose text Wine passes between
// processes in UTF-16 only.
LRESULT AskWide(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// UTF-16 text in the ANSI code page.
std::string Narrow(const std::wstring& text);
// Throws DriverError unless the window's thread answers.
void RequireAnswering(HWND window);

}  // namespace orvo::driver
