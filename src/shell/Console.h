#pragma once
// Text for the console the installer was started from (a GUI program has none of its own):
// the script checker's report, the answer to a command-line mistake.

#include "platform/win32/UniqueHandle.h"

#include <windows.h>

#include <string>

namespace orvo {

// The standard output and error handed down by the starter (a pipe or a file; Wine hands
// down the Linux shell's), or else the console of the process that started the installer
// (cmd.exe, PowerShell), attached for the purpose.
class Console {
public:
    Console();
    // Writes the line and a line break; false when there is nowhere to write.
    bool Output(const std::string& line) { return Write(output_, line); }
    bool Error(const std::string& line) { return Write(error_, line); }

private:
    static bool Write(HANDLE handle, const std::string& line);

    win32::UniqueFile attached_;
    HANDLE output_;
    HANDLE error_;
};

// Tells the text on the console's error stream; without a console (started from Explorer)
// it is shown in a message box, unless nobody is there to see it: an unattended run, which a
// deployment tool may start with no console and no desktop anyone looks at, shows no box.
void ReportOnConsole(const std::string& text, bool unattended);

}  // namespace orvo
