#pragma once
// A script source that fails after it was opened: a named pipe that hands out some text and
// then breaks, so that the reader's next read fails with the system's "broken pipe" error.

#include <string>

namespace orvo::driver {

// Creates \\.\pipe\<name> and returns at once; in the background it waits for the one
// client, writes the text, waits until the client has read it and closes the pipe.
void ServeBrokenPipe(const std::string& name, const std::string& text);

// FormatMessage's text for a system error code, without the line break at its end.
std::string SystemMessage(unsigned long code);

}  // namespace orvo::driver
