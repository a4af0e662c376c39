#pragma once
// The driver's state between commands: the program under test and the window whose
// controls the commands address.

#include "Windows.h"
#include "platform/win32/UniqueHandle.h"

#include <string>
#include <vector>

namespace orvo::driver {

using Words = std::vector<std::string>;

struct Session {
    Program program;
    HWND window = nullptr;  // the current window, chosen by wait-window
    std::vector<win32::UniqueFile> heldFiles;  // open as a running program holds its files

    HWND Window() const;
    // A control of the current window named by words[at...]: "0x1A2B" (a handle), or a class
    // and either a caption in quotes or "#n" (the n-th control of that class, from 0). A
    // caption picks the first visible control that carries it, else the first hidden one.
    // `at` moves past the words used.
    HWND Control(const Words& words, std::size_t& at) const;
};

}  // namespace orvo::driver
