#pragma once
// The application's title and its standard message boxes, owned by the active window of the
// program so that they are modal to it.

#include <string>

#include <windows.h>

namespace orvo::win32 {

inline constexpr const char* ApplicationTitle = "Orvo-Install";

// MessageBoxA, with the application's title unless another caption is given; gives back the
// button pressed.
int ShowMessageBox(const std::string& text, UINT flags, const char* caption = ApplicationTitle);

// The application's error box: error icon, OK, the application's title as caption.
void ShowErrorBox(const std::string& text);

}  // namespace orvo::win32
